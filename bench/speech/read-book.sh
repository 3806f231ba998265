#!/usr/bin/env bash
# Reads a whole book aloud headless, as a user's Speak would, and reports the figures:
#   - the book: the Russian sample five times over (about 24 KB, far more than 20 pages);
#   - run 1 (timed): Speak, wait-speech, dump, with --wav: the wall time, the seconds of audio in
#     the WAV and audio seconds per wall second; the last page is shown with speakPosition equal
#     to the book size;
#   - run 2 (checked): the same with a dump after every second of the virtual clock, so that every
#     page shown can be listed: each must follow the one before (start = start + length before),
#     none skipped and none twice, up to the end of the book.
# Usage: bench/speech/read-book.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
tool="$build/tools/quillo-script/quillo-script"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy FONTCONFIG_FILE="$PWD/tests/fixtures/fonts.conf"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book="$work/book.txt"
for i in 1 2 3 4 5; do cat samples/russian-cp1251.txt; done >"$book"
size=$(stat -c %s "$book")
# quillo-script ends with the reader's exit code: 2 after the close at the end of a script.
script() {
  local status=0
  "$tool" "$@" || status=$?
  [ "$status" = 2 ] || { echo "read-book: quillo-script ended with $status" >&2; exit 1; }
}
config() { printf 'File=%s\r\nUseTTS=1\r\nVoice=Russian\r\n' "$book" >"$work/quillo.cfg"; rm -f "$book.trc"; }

config
printf 'menu Speech/Speak\nwait-speech\ndump\n' >"$work/timed"
start=$(date +%s.%N)
script --home "$work" --wav "$work/book.wav" "$work/timed" >"$work/timed.dump"
end=$(date +%s.%N)
wall=$(echo "$end - $start" | bc -l)
audio=$(python3 -c "import wave; w = wave.open('$work/book.wav'); print(w.getnframes() / w.getframerate())")
last_start=$(grep -o 'state pageStart=[0-9]*' "$work/timed.dump" | tail -1 | cut -d= -f2)
last_length=$(grep -o 'state pageLength=[0-9]*' "$work/timed.dump" | tail -1 | cut -d= -f2)
position=$(grep -o 'state speakPosition=[0-9]*' "$work/timed.dump" | tail -1 | cut -d= -f2)
state=$(grep -o 'state speech=[a-z]*' "$work/timed.dump" | tail -1 | cut -d= -f2)
printf 'book %d bytes; wall %.2f s; audio %.1f s; %.0f audio seconds per wall second\n' \
  "$size" "$wall" "$audio" "$(echo "$audio / $wall" | bc -l)"
echo "end: speech=$state speakPosition=$position, last page $last_start+$last_length"
[ "$position" = "$size" ] && [ "$state" = idle ] && [ $((last_start + last_length)) = "$size" ] || {
  echo "read-book: the book was not read to its end" >&2
  exit 1
}

config
{
  echo 'menu Speech/Speak'
  seconds=$(python3 -c "print(int($audio) + 60)")
  for _ in $(seq "$seconds"); do printf 'clock +1000\ndump\n'; done
  printf 'wait-speech\ndump\n'
} >"$work/checked"
script --home "$work" "$work/checked" >"$work/checked.dump"
paste -d' ' <(grep -o 'state pageStart=[0-9]*' "$work/checked.dump" | cut -d= -f2) \
            <(grep -o 'state pageLength=[0-9]*' "$work/checked.dump" | cut -d= -f2) | uniq >"$work/pages"
python3 - "$work/pages" "$size" <<'PY'
import sys
pages = [tuple(map(int, line.split())) for line in open(sys.argv[1])]
size = int(sys.argv[2])
ok = pages[0][0] == 0 and pages[-1][0] + pages[-1][1] == size
for (a, la), (b, _) in zip(pages, pages[1:]):
    if b != a + la:
        ok = False
        print(f"read-book: page {b} follows page {a}+{la}", file=sys.stderr)
print(f"pages shown: {len(pages)}, each once and in order: {'yes' if ok else 'NO'}")
sys.exit(0 if ok else 1)
PY
