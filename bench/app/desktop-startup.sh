#!/usr/bin/env bash
# The reader in its desktop window, against another reader of plain text (FBReader) in the same
# run, on the X display in $DISPLAY (an Xvfb will do):
#   - start to first page: from the start of the process until its window is shown. The reader
#     shows its window only with its first frame, which holds the laid-out first page, so for it
#     this is the time to the first page; FBReader maps its window before it has painted the
#     book, so its figure is if anything too small, never too large;
#   - the resident memory and the threads of the process two seconds after its window showed.
# Books: 1 MB and 1 GB, the sample stories repeated (the 1 GB one written once, in the temporary
# folder, and removed afterwards). FBReader is optional; without it only the reader is measured.
# usage: bench/app/desktop-startup.sh [BUILD_DIR] [RUNS]    (defaults: build, 11)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-11}
quillo="$build/tools/quillo/quillo"
[ -x "$quillo" ] || { echo "no $quillo: build the quillo target first" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: start an X server (Xvfb :99 &) and set DISPLAY" >&2; exit 1; }
command -v xwininfo >/dev/null || { echo "xwininfo (x11-utils) is needed to see windows appear" >&2; exit 1; }
export FONTCONFIG_FILE="$root/tests/fixtures/fonts.conf"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime folder of the run's own, for the single-instance lock: a reader started elsewhere by
# the same user must not turn these starts away.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"

make_book() {  # FILE SIZE
  cat "$root/samples/russian-cp1251.txt" "$root/samples/english.txt" >"$work/stories.txt"
  : >"$1"
  while [ "$(stat -c %s "$1")" -lt "$2" ]; do
    cat "$1" "$1" "$work/stories.txt" >"$1.new" 2>/dev/null || true
    mv "$1.new" "$1"
  done
  truncate -s "$2" "$1"
}
make_book "$work/book-1mb.txt" $((1 << 20))
make_book "$work/book-1gb.txt" $((1 << 30))

# The window of process PID, once it is shown ("IsViewable"), or nothing.
shown_window() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
    if [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')" = "$1" ] &&
       xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then
      echo "$id"
      return
    fi
  done
}

# run_once NAME COMMAND...: prints "microseconds rss_kb threads" of one start.
run_once() {
  local start end pid rss threads waited=0
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until [ -n "$(shown_window "$pid")" ]; do
    sleep 0.002
    waited=$((waited + 1))
    if [ "$waited" -gt 30000 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "timeout 0 0"
      kill -9 "$pid" 2>/dev/null || true
      local status=0
      wait "$pid" 2>/dev/null || status=$?
      echo "  ($* showed no window; exit status $status)" >&2
      return
    fi
  done
  end=$(date +%s%N)
  sleep 2
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid" 2>/dev/null || true
  sleep 0.3
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000 )) $rss $threads"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

quillo_home() {  # BOOK: a program folder whose configuration opens the book
  local home="$work/q-$(basename "$1")"
  mkdir -p "$home"
  cp "$quillo" "$home/quillo"
  printf 'File=%s\r\nCodePage=Win\r\n' "$1" >"$home/quillo.cfg"
  echo "$home"
}

# measure SIZE: the reader and FBReader take turns run by run, so that a change in the machine's
# load falls on both alike; prints one line per program and sets result[qSIZE] and result[fSIZE].
declare -A result
measure() {
  local size=$1 book="$work/book-$1.txt" home i line program
  home=$(quillo_home "$book")
  declare -A times rss threads
  local programs=(q)
  command -v fbreader >/dev/null && programs+=(f)
  for ((i = 0; i < runs; i++)); do
    for program in "${programs[@]}"; do
      if [ "$program" = q ]; then
        line=$(run_once "$home/quillo")
      else
        line=$(HOME="$work/fbhome-$size" run_once fbreader "$book")
      fi
      times[$program]+="${line%% *} "
      rss[$program]=$(echo "$line" | awk '{ print $2 }')
      threads[$program]=$(echo "$line" | awk '{ print $3 }')
    done
  done
  for program in "${programs[@]}"; do
    local label="Quillo, $size book"
    [ "$program" = f ] && label="FBReader, $size book"
    if [[ "${times[$program]}" == *timeout* ]]; then
      printf '  %-26s no window within 60 s (or the program ended first)\n' "$label"
      result[$program$size]=timeout
      continue
    fi
    result[$program$size]=$(printf '%s\n' ${times[$program]} | median | awk '{ printf "%.1f", $1 / 1000 }')
    printf '  %-26s %8s ms   %6d KB resident   %3d threads\n' "$label" "${result[$program$size]}" \
      "${rss[$program]}" "${threads[$program]}"
  done
}

echo "start to first page in a window, median of $runs runs (resident memory of the last run):"
measure 1mb
measure 1gb
for size in 1mb 1gb; do
  if [ -n "${result[f$size]:-}" ] && [ "${result[f$size]}" != timeout ] && [ "${result[q$size]}" != timeout ]; then
    awk -v q="${result[q$size]}" -v f="${result[f$size]}" -v s="$size" \
      'BEGIN { printf "  Quillo / FBReader, %s:   %.2f\n", s, q / f }'
  fi
done
