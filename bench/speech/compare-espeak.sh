#!/usr/bin/env bash
# Reading aloud against espeak-ng on the same text, in the same run: the whole reader, headless
# (quillo-script: Speak, wait-speech, with --wav recording what it says), reading a book made of the
# Russian sample repeated to SIZE bytes (cp1251) from its first page to its end, and espeak-ng
# speaking the same text as UTF-8 into a WAV:
#   espeak-ng -v ru -w out.wav -f book.utf8.txt
# Both whole processes, start to exit, alternating over ROUNDS rounds. Prints the medians: the wall
# time, the seconds of audio each wrote, the wall time per audio second and the reader's ratio to
# espeak-ng's (the aim: 1.1 at most).
#
#   bench/speech/compare-espeak.sh [BUILD_DIR] [SIZE] [ROUNDS]   (default: build 100000 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
size=${2:-100000}
rounds=${3:-5}
tool=$build/tools/quillo-script/quillo-script
command -v espeak-ng >/dev/null || { echo "compare-espeak: espeak-ng is not installed (scripts/setup)" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy FONTCONFIG_FILE="$root/tests/fixtures/fonts.conf"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book=$work/book.txt
while [ "$(stat -c %s "$book" 2>/dev/null || echo 0)" -lt "$size" ]; do cat "$root/samples/russian-cp1251.txt" >>"$book"; done
head -c "$size" "$book" >"$work/cut" && mv "$work/cut" "$book"
iconv -f CP1251 -t UTF-8 "$book" >"$work/book.utf8.txt"
printf 'menu Speech/Speak\nwait-speech\ndump\n' >"$work/script"

now() { date +%s.%N; }
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
seconds() { python3 -c "import wave; w = wave.open('$1'); print(w.getnframes() / w.getframerate())"; }
espeak_times=""
reader_times=""
for ((r = 1; r <= rounds; r++)); do
  start=$(now)
  espeak-ng -v ru -w "$work/espeak.wav" -f "$work/book.utf8.txt"
  end=$(now)
  espeak_times+="$(echo "$end - $start" | bc -l) "

  printf 'File=%s\r\nUseTTS=1\r\nVoice=Russian\r\n' "$book" >"$work/quillo.cfg"
  rm -f "$book.trc"
  start=$(now)
  status=0
  "$tool" --home "$work" --wav "$work/reader.wav" "$work/script" >"$work/dump" || status=$?
  end=$(now)
  # quillo-script ends with the reader's exit code: 2 after the close at the end of a script.
  [ "$status" = 2 ] || { echo "compare-espeak: quillo-script ended with $status" >&2; exit 1; }
  grep -q "state speakPosition=$size" "$work/dump" || { echo "compare-espeak: the book was not read to its end" >&2; exit 1; }
  reader_times+="$(echo "$end - $start" | bc -l) "
done

espeak=$(median "$espeak_times")
reader=$(median "$reader_times")
espeak_audio=$(seconds "$work/espeak.wav")
reader_audio=$(seconds "$work/reader.wav")
espeak_per=$(echo "$espeak * 1000 / $espeak_audio" | bc -l)
reader_per=$(echo "$reader * 1000 / $reader_audio" | bc -l)
printf 'book: %d bytes of Russian (cp1251); %d cores, load %s; medians of %d rounds\n' "$size" "$(nproc)" \
  "$(cut -d' ' -f1 /proc/loadavg)" "$rounds"
printf '%-40s %7.2f s wall  %8.1f s audio  %6.3f ms per audio second\n' "espeak-ng -v ru -w out.wav" "$espeak" \
  "$espeak_audio" "$espeak_per"
printf '%-40s %7.2f s wall  %8.1f s audio  %6.3f ms per audio second  %5.2f of espeak-ng'"'"'s\n' \
  "quillo-script Speak, wait-speech --wav" "$reader" "$reader_audio" "$reader_per" "$(echo "$reader_per / $espeak_per" | bc -l)"
