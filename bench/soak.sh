#!/usr/bin/env bash
# Soak: the whole reader (quillo-script on the headless device) pages forward through a large
# book to its end and back to its start, bound keys doing the turns (Down: Next page, Up:
# Previous page). Three legs, each on a fresh copy of the configuration:
#   release   the optimised build; the resident memory is sampled every few seconds, and the
#             peak after the first pages is compared with the peak of the whole round trip
#   asan      the AddressSanitizer build: any memory error or leak fails the leg
#   valgrind  the optimised build under valgrind memcheck: its error count must be 0
#   speech    reading aloud: Speak on a book of some 50 pages until the voice reaches its end,
#             with a dump every 10 s of the virtual clock to count the pages turned, once in the
#             AddressSanitizer build and once under valgrind memcheck
# Not part of the test run; it takes minutes (valgrind far longer).
#
# usage: bench/soak.sh [SIZE_MB] [LEGS]     (defaults: 100, "release asan valgrind speech")
#   environment: BUILD (build), ASAN_BUILD (build-asan), VALGRIND_MB (SIZE_MB) to give the
#   valgrind leg a smaller book.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-100}
legs=${2:-release asan valgrind speech}
build=${BUILD:-$root/build}
asan_build=${ASAN_BUILD:-$root/build-asan}
valgrind_mb=${VALGRIND_MB:-$size_mb}
export FONTCONFIG_FILE="$root/tests/fixtures/fonts.conf"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_book FILE MB: the samples repeated, real text throughout, cut to MB megabytes.
make_book() {
  local unit="$work/unit.txt"
  : >"$unit"
  for _ in $(seq 1 20); do cat "$root/samples/english.txt" "$root/samples/russian-cp1251.txt" >>"$unit"; done
  local target=$(($2 * 1024 * 1024))
  : >"$1"
  while [ "$(stat -c %s "$1")" -lt "$target" ]; do cat "$unit" >>"$1"; done
  truncate -s "$target" "$1"
}

# repeat N LINE: the line N times.
repeat() { awk -v n="$1" -v line="$2" 'BEGIN { for (i = 0; i < n; i++) print line }'; }

# make_script FILE BOOK_BYTES: enough turns to reach the end (a page holds some 700 bytes; the
# turns past the end do nothing), a dump, as many turns back, a dump.
make_script() {
  local turns=$(($2 / 500 + 10))
  {
    repeat "$turns" 'press Down'
    echo dump
    repeat "$turns" 'press Up'
    echo dump
  } >"$1"
}

# prepare_home DIR BOOK: a configuration that opens the book at its start with the turns bound.
prepare_home() {
  rm -rf "$1"
  mkdir -p "$1"
  rm -f "$2.trc"
  printf 'File=%s\r\nButtons=None,None,None,None,None,None,None,None,None,None,None,None,Previous page,Next page,None,None,None,\r\n' \
    "$2" >"$1/quillo.cfg"
}

# check_dumps OUT BOOK_BYTES: the first dump shows the book's end reached, the second its start.
check_dumps() {
  local starts
  starts=$(grep -o 'state pageStart=[0-9]*' "$1" | cut -d= -f2 | tr '\n' ' ')
  local lengths
  lengths=$(grep -o 'state pageLength=[0-9]*' "$1" | cut -d= -f2 | tr '\n' ' ')
  read -r endStart backStart <<<"$starts"
  read -r endLength _ <<<"$lengths"
  if [ "$((endStart + endLength))" -ne "$2" ] || [ "$backStart" -ne 0 ]; then
    echo "soak: the round trip did not reach both ends (pages at $starts, lengths $lengths)" >&2
    return 1
  fi
  echo "  reached the end (last page at $endStart) and came back to 0"
}

status=0

run_release() {
  local tool="$build/tools/quillo-script/quillo-script"
  local book="$work/book.txt"
  make_book "$book" "$size_mb"
  local bytes
  bytes=$(stat -c %s "$book")
  echo "== release: ${size_mb} MB book, $tool"
  # Peak memory after the first pages alone.
  prepare_home "$work/home" "$book"
  { repeat 10 'press Down'; echo dump; } >"$work/start.txt"
  "$tool" --home "$work/home" "$work/start.txt" >"$work/start.out" &
  local pid=$!
  local startPeak=0
  while kill -0 "$pid" 2>/dev/null; do
    local hwm
    hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$hwm" ] && startPeak=$hwm
    sleep 0.02
  done
  wait "$pid" || [ $? -eq 2 ]

  prepare_home "$work/home" "$book"
  make_script "$work/soak.txt" "$bytes"
  local began
  began=$(date +%s)
  "$tool" --home "$work/home" "$work/soak.txt" >"$work/soak.out" &
  pid=$!
  local samples=() peak=0
  sleep 2
  while kill -0 "$pid" 2>/dev/null; do
    local rss hwm
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && samples+=("$rss")
    [ -n "$hwm" ] && peak=$hwm
    sleep 2
  done
  wait "$pid" || [ $? -eq 2 ]
  local ended
  ended=$(date +%s)
  check_dumps "$work/soak.out" "$bytes" || status=1
  echo "  $((ended - began)) s; peak RSS after the first pages ${startPeak} kB, over the whole round trip ${peak} kB"
  if [ ${#samples[@]} -gt 0 ]; then
    echo "  RSS samples every 2 s: first ${samples[0]} kB, last ${samples[-1]} kB (${#samples[@]} samples)"
  fi
}

run_asan() {
  local tool="$asan_build/tools/quillo-script/quillo-script"
  local book="$work/book.txt"
  make_book "$book" "$size_mb"
  local bytes
  bytes=$(stat -c %s "$book")
  echo "== asan: ${size_mb} MB book, $tool"
  prepare_home "$work/home" "$book"
  make_script "$work/soak.txt" "$bytes"
  local began
  began=$(date +%s)
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    "$tool" --home "$work/home" "$work/soak.txt" >"$work/asan.out" 2>"$work/asan.err" || [ $? -eq 2 ]; then
    check_dumps "$work/asan.out" "$bytes" || status=1
    echo "  $(($(date +%s) - began)) s; no memory error, no leak"
  else
    echo "  the sanitizers found something:" >&2
    head -40 "$work/asan.err" >&2
    status=1
  fi
}

run_valgrind() {
  local tool="$build/tools/quillo-script/quillo-script"
  local book="$work/book-valgrind.txt"
  make_book "$book" "$valgrind_mb"
  local bytes
  bytes=$(stat -c %s "$book")
  echo "== valgrind memcheck: ${valgrind_mb} MB book, $tool"
  prepare_home "$work/home" "$book"
  make_script "$work/soak.txt" "$bytes"
  local began
  began=$(date +%s)
  valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
    --log-file="$work/valgrind.log" "$tool" --home "$work/home" "$work/soak.txt" >"$work/valgrind.out" || {
    local code=$?
    [ "$code" -eq 2 ] || { echo "  valgrind exit code $code" >&2; status=1; }
  }
  check_dumps "$work/valgrind.out" "$bytes" || status=1
  echo "  $(($(date +%s) - began)) s; $(grep 'ERROR SUMMARY' "$work/valgrind.log" | sed 's/^==[0-9]*== //')"
  grep -E 'definitely lost|indirectly lost' "$work/valgrind.log" | sed 's/^==[0-9]*== /  /' || true
}

# speak_book TOOL OUT [VALGRIND...]: reads the speech book aloud to its end; prints the pages turned.
speak_book() {
  local tool=$1 out=$2
  shift 2
  local book="$work/speech.txt"
  : >"$book"
  while [ "$(stat -c %s "$book")" -lt 36000 ]; do cat "$root/samples/russian-cp1251.txt" >>"$book"; done
  local bytes
  bytes=$(stat -c %s "$book")
  rm -rf "$work/speech-home" && mkdir -p "$work/speech-home" && rm -f "$book.trc"
  printf 'File=%s\r\nUseTTS=1\r\nVoice=Russian\r\n' "$book" >"$work/speech-home/quillo.cfg"
  { echo 'menu Speech/Speak'; repeat 600 'clock +10000\ndump'; echo wait-speech; echo dump; } >"$work/speech-script.txt"
  "$@" "$tool" --home "$work/speech-home" "$work/speech-script.txt" >"$out" || {
    local code=$?
    [ "$code" -eq 2 ] || { echo "  exit code $code" >&2; status=1; }
  }
  local pages position state
  pages=$(grep -o 'state pageStart=[0-9]*' "$out" | sort -u | wc -l)
  position=$(grep -o 'state speakPosition=[0-9]*' "$out" | tail -1 | cut -d= -f2)
  state=$(grep -o 'state speech=[a-z]*' "$out" | tail -1 | cut -d= -f2)
  echo "  read ${pages} pages aloud of a ${bytes}-byte book; speech=$state at $position"
  if [ "$position" != "$bytes" ] || [ "$state" != idle ] || [ "$pages" -lt 50 ]; then
    echo "soak: speech did not read 50 pages to the book's end" >&2
    status=1
  fi
}

run_speech() {
  echo "== speech, asan: $asan_build/tools/quillo-script/quillo-script"
  local began
  began=$(date +%s)
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    speak_book "$asan_build/tools/quillo-script/quillo-script" "$work/speech-asan.out" 2>"$work/speech-asan.err"
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error' "$work/speech-asan.err"; then
    head -40 "$work/speech-asan.err" >&2
    status=1
  else
    echo "  $(($(date +%s) - began)) s; no memory error, no leak"
  fi
  echo "== speech, valgrind memcheck: $build/tools/quillo-script/quillo-script"
  began=$(date +%s)
  speak_book "$build/tools/quillo-script/quillo-script" "$work/speech-valgrind.out" \
    valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
    --log-file="$work/speech-valgrind.log"
  echo "  $(($(date +%s) - began)) s; $(grep 'ERROR SUMMARY' "$work/speech-valgrind.log" | sed 's/^==[0-9]*== //')"
  grep -E 'definitely lost|indirectly lost' "$work/speech-valgrind.log" | sed 's/^==[0-9]*== /  /' || true
}

for leg in $legs; do
  case "$leg" in
    release) run_release ;;
    asan) run_asan ;;
    valgrind) run_valgrind ;;
    speech) run_speech ;;
    *) echo "soak: unknown leg $leg" >&2; exit 2 ;;
  esac
done
exit "$status"
