#!/usr/bin/env bash
# quillo-speak against espeak-ng on the same book, in the same run. The book is the Russian sample
# repeated to SIZE bytes (cp1251); espeak-ng reads the same text as UTF-8:
#   espeak-ng -v ru -w out.wav -f book.utf8.txt
# Each round times espeak-ng and then quillo-speak with 1, 2, 4 and all workers (WAV, the format
# espeak-ng writes), and, with all workers, to Opus, the default format; the whole process, start to
# exit. Prints the median wall time of each over the rounds and its ratio to espeak-ng's, the peak
# memory of quillo-speak's whole process tree (all workers) and the sizes of the WAV and the Opus.
#
#   bench/export/compare-espeak.sh [BUILD_DIR] [SIZE] [ROUNDS]   (default: build 1000000 3)
# OPUS=0 in the environment leaves the Opus runs out (Opus encodes at some 30 to 90 times real
# time on one core, so a 1 MB book takes half an hour).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
size=${2:-1000000}
rounds=${3:-3}
speak=$build/tools/quillo-speak/quillo-speak
cores=$(nproc)
command -v espeak-ng >/dev/null || { echo "compare-espeak: espeak-ng is not installed (scripts/setup)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book=$work/book.txt
while [ "$(stat -c %s "$book" 2>/dev/null || echo 0)" -lt "$size" ]; do cat "$root/samples/russian-cp1251.txt" >>"$book"; done
head -c "$size" "$book" >"$work/cut" && mv "$work/cut" "$book"
iconv -f CP1251 -t UTF-8 "$book" >"$work/book.utf8.txt"
export XDG_CONFIG_HOME=$work/config

now() { date +%s.%N; }
declare -A times
run() {  # name command...
  local name=$1
  shift
  local start end
  start=$(now)
  "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  end=$(now)
  times[$name]+="$(echo "$end - $start" | bc -l) "
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

jobs=(1 2 4 "$cores")
for ((r = 1; r <= rounds; r++)); do
  run espeak espeak-ng -v ru -w "$work/espeak.wav" -f "$work/book.utf8.txt"
  for j in "${jobs[@]}"; do run "j$j" "$speak" -j "$j" "$book" -o "$work/j$j.wav"; done
  if [ "${OPUS:-1}" != 0 ]; then run "opus" "$speak" -j "$cores" "$book" -o "$work/book.opus"; fi
  cmp -s "$work/j1.wav" "$work/j$cores.wav" || { echo "compare-espeak: -j 1 and -j $cores differ" >&2; exit 1; }
done

espeak=$(median "${times[espeak]}")
audio=$(python3 -c "import wave; w = wave.open('$work/j1.wav'); print(w.getnframes() / w.getframerate())")
printf 'book: %d bytes of Russian (cp1251; %d bytes as UTF-8), %.0f s of audio; %d cores; medians of %d rounds\n' \
  "$size" "$(stat -c %s "$work/book.utf8.txt")" "$audio" "$cores" "$rounds"
printf '%-34s %9.2f s  %7.0fx real time\n' "espeak-ng -v ru -w out.wav" "$espeak" "$(echo "$audio / $espeak" | bc -l)"
for j in "${jobs[@]}"; do
  t=$(median "${times[j$j]}")
  printf '%-34s %9.2f s  %7.0fx real time  %5.2f of espeak-ng'"'"'s time\n' "quillo-speak -j $j (WAV)" "$t" \
    "$(echo "$audio / $t" | bc -l)" "$(echo "$t / $espeak" | bc -l)"
done
if [ "${OPUS:-1}" != 0 ]; then
  t=$(median "${times[opus]}")
  printf '%-34s %9.2f s  %7.0fx real time  %5.2f of espeak-ng'"'"'s time\n' "quillo-speak -j $cores (Opus)" "$t" \
    "$(echo "$audio / $t" | bc -l)" "$(echo "$t / $espeak" | bc -l)"
  wav=$(stat -c %s "$work/j1.wav")
  opus=$(stat -c %s "$work/book.opus")
  printf 'sizes: WAV %d bytes, Opus %d bytes: Opus = 1/%.1f of the WAV\n' "$wav" "$opus" "$(echo "$wav / $opus" | bc -l)"
fi
python3 "$root/bench/export/treemem.py" -- "$speak" -j "$cores" "$book" -o "$work/mem.wav" 2>&1 >/dev/null |
  sed "s/^/memory, -j $cores, WAV: /"
