#!/usr/bin/env bash
# The reader in its desktop window against another reader of plain text (FBReader) in the same
# run, on the X display in $DISPLAY (an Xvfb will do): from the start of the process to the last
# change on the screen before the program goes idle, which is when its first page is on the
# screen. screen-settle (built here from screen-settle.c) asks the X server for every drawing
# into the screen, reads the drawn part back and counts it only when its pixels changed; the
# program is idle once nothing changed for a second and it used no processor time meanwhile. The
# time its first window was mapped is shown beside it: a window can be mapped long before its page
# is drawn (a busy mark first, or an empty frame). Also the resident memory and the threads of the
# process once idle.
#
# Books: 1 MB, 100 MB and 1 GB of cp1251 Russian text (bench/BenchFiles.sh). The runs of the two
# readers alternate, so that a change in the machine's load falls on both alike; the 1 GB book
# gets at most 3 runs (FBReader takes seconds on it). FBReader is optional; without it only the
# reader is measured.
#
#   bench/app/desktop-startup.sh [BUILD_DIR] [RUNS] [TIMEOUT_S]    (defaults: build, 7, 180)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-7}
timeout_ms=$((${3:-180} * 1000))
quillo="$build/tools/quillo/quillo"
[ -x "$quillo" ] || { echo "no $quillo: build the quillo target first" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: start an X server (Xvfb :99 &) and set DISPLAY" >&2; exit 1; }
export FONTCONFIG_FILE="$root/tests/fixtures/fonts.conf"

source "$root/bench/BenchFiles.sh"
bench_start

cc -O2 -o "$work/screen-settle" "$root/bench/app/screen-settle.c" -lXdamage -lX11 ||
  { echo "screen-settle needs a C compiler and libx11-dev, libxdamage-dev (scripts/setup)" >&2; exit 1; }

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1 /proc/loadavg; }

# run_once COMMAND...: "settled LAST_CHANGE_US FIRST_MAP_US CHANGES RSS_KB THREADS" of one start.
run_once() { "$work/screen-settle" 1000 "$timeout_ms" "$@" 2>/dev/null; }

quillo_home() {  # BOOK: a program folder whose configuration opens the book
  local home="$work/q-$(basename "$1")"
  rm -rf "$home"
  mkdir -p "$home"
  cp "$quillo" "$home/quillo"
  printf 'File=%s\r\nCodePage=Win\r\n' "$1" >"$home/quillo.cfg"
  echo "$home"
}

programs=(q)
if command -v fbreader >/dev/null; then programs+=(f); else echo "(no fbreader: only the reader is measured)"; fi
declare -A result

measure() {  # SIZE LABEL
  local size=$1 label=$2 book home i program line n=$runs
  book=$(bench_book "$size")
  cat "$book" >/dev/null  # into the page cache
  [ "$size" -ge 1000000000 ] && [ "$n" -gt 3 ] && n=3
  declare -A last map memory threads failed
  local load_before
  load_before=$(load)
  for ((i = 0; i < n; i++)); do
    for program in "${programs[@]}"; do
      if [ "$program" = q ]; then
        home=$(quillo_home "$book")
        line=$(run_once "$home/quillo")
      else
        line=$(HOME="$work/fbhome-$size" run_once fbreader "$book")
      fi
      set -- $line
      if [ "$1" != settled ]; then
        failed[$program]="$1"
        continue
      fi
      last[$program]+="$2 "
      map[$program]+="$3 "
      memory[$program]=$5
      threads[$program]=$6
    done
  done
  echo "$label book, medians of $n runs (load $load_before -> $(load)):"
  for program in "${programs[@]}"; do
    local name=Quillo
    [ "$program" = f ] && name=FBReader
    if [ -n "${failed[$program]:-}" ] || [ -z "${last[$program]:-}" ]; then
      printf '  %-9s did not settle within %d s (%s)\n' "$name" $((timeout_ms / 1000)) "${failed[$program]:-no run}"
      result[$program$size]=
      continue
    fi
    local first mapped
    first=$(printf '%s\n' ${last[$program]} | median)
    mapped=$(printf '%s\n' ${map[$program]} | median)
    result[$program$size]=$first
    awk -v n="$name" -v f="$first" -v m="$mapped" -v r="${memory[$program]}" -v t="${threads[$program]}" \
      'BEGIN { printf "  %-9s first page %9.1f ms   (window mapped %8.1f ms)   %7d KB resident  %3d threads\n", n, f / 1000, m / 1000, r, t }'
  done
  if [ -n "${result[q$size]:-}" ] && [ -n "${result[f$size]:-}" ]; then
    awk -v q="${result[q$size]}" -v f="${result[f$size]}" 'BEGIN { printf "  Quillo / FBReader, first page: %.3f\n", q / f }'
  fi
}

echo "start to first page in a window, $(nproc) processors"
measure 1000000 "1 MB"
measure 100000000 "100 MB"
measure 1000000000 "1 GB"
