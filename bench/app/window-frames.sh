#!/usr/bin/env bash
# How fast the reader's desktop window answers, against FBReader in the same run, on the X display
# in $DISPLAY (an Xvfb of at least 1200x1600 will do: Xvfb :57 -screen 0 1600x1800x24):
#   - a page turn: Page Down pressed (through XTEST) until the window's last change before it
#     goes still (its DAMAGE), the frame the user sees;
#   - a resize of the window from 480x640 to 1200x1600 until the new frame is up, the same way.
# The two readers take turns run by run, so that a change of the machine's load falls on both.
# FBReader is optional; without it only the reader is measured.
# usage: bench/app/window-frames.sh [BUILD_DIR] [RUNS] [QUILLO]   (defaults: build, 5, BUILD_DIR's quillo)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
quillo=${3:-$build/tools/quillo/quillo}
timer="$build/bench/app/key-to-frame"
[ -x "$quillo" ] || { echo "no $quillo: build the quillo target first" >&2; exit 1; }
[ -x "$timer" ] || { echo "no $timer: it is built when the X11, Xdamage and Xtst libraries are installed" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: start an X server (Xvfb :57 -screen 0 1600x1800x24 &) and set DISPLAY" >&2; exit 1; }
export FONTCONFIG_FILE="$root/tests/fixtures/fonts.conf"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
cat "$root/samples/english.txt" "$root/samples/russian-cp1251.txt" >"$work/stories.txt"
for _ in $(seq 1 200); do cat "$work/stories.txt"; done >"$work/book.txt"
mkdir "$work/q"
cp "$quillo" "$work/q/quillo"

# start PROGRAM: starts the reader on the book at its first page in a 480x640 window; prints its pid.
start() {
  if [ "$1" = q ]; then
    printf 'File=%s\r\nCodePage=Win\r\nWindowSize=480x640\r\n' "$work/book.txt" >"$work/q/quillo.cfg"
    rm -f "$work/book.txt.trc"
    "$work/q/quillo" >/dev/null 2>&1 &
  else
    rm -rf "$work/fbhome"
    HOME="$work/fbhome" fbreader -geometry 480x640 "$work/book.txt" >/dev/null 2>&1 &
  fi
  echo $!
}

stop() { kill -TERM "$1" 2>/dev/null || true; sleep 0.3; kill -9 "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

programs=(q)
command -v fbreader >/dev/null && programs+=(f)
declare -A turns resizes
for ((i = 0; i < runs; i++)); do
  for program in "${programs[@]}"; do
    pid=$(start "$program")
    sleep 2
    turns[$program]+="$("$timer" "$pid" key Next 11 | grep -v median | tr '\n' ' ')"
    resizes[$program]+="$("$timer" "$pid" resize 1200x1600/480x640 3 | grep -v median | tr '\n' ' ')"
    stop "$pid"
  done
done
for program in "${programs[@]}"; do
  label=Quillo
  [ "$program" = f ] && label=FBReader
  t=$(printf '%s\n' ${turns[$program]} | median)
  r=$(printf '%s\n' ${resizes[$program]} | median)
  printf '  %-9s page turn %7.2f ms   resize to 1200x1600 %7.2f ms   (medians of %d and %d)\n' "$label" "$t" "$r" \
    "$(wc -w <<<"${turns[$program]}")" "$(wc -w <<<"${resizes[$program]}")"
done
