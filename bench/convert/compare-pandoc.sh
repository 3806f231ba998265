#!/usr/bin/env bash
# A 10 MB EPUB book (100 chapters of generated Russian prose, made by quillo_make_bench_books) to
# plain text, as a user runs it: the whole process of `quillo-convert auto` against
# `pandoc -f epub -t plain` on the same file in the same run. Prints the median wall time of each,
# their ratio, and the peak resident memory of each (GNU time), with quillo-convert's memory beyond
# the resident size of the bare program (`--version`) set against the largest XHTML document.
# Then the hostile archives: each refused, in how long, with how much memory, with which message.
#
#   bench/convert/compare-pandoc.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
tool=$build/tools/quillo-convert/quillo-convert
maker=$build/bench/convert/quillo_make_bench_books
runs=5
# pandoc takes minutes on this book; one run unless asked for more.
pandoc_runs=${PANDOC_RUNS:-1}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
read -r book_size largest < <("$maker" "$folder")
book=$folder/long.epub
cat "$book" >/dev/null  # warm the page cache

# One run of the command: its wall time in nanoseconds and its peak resident set in KiB (GNU
# time), on one line; the output is thrown away.
run() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$folder/rss" "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  # GNU time puts "Command exited with non-zero status N" before the figure.
  echo "$((end - start)) $(tail -1 "$folder/rss")"
}
median() { sort -n | sed -n "$((($1 + 1) / 2))p"; }

for ((i = 0; i < runs; i++)); do run "$tool" auto "$book" "$folder/quillo.txt"; done >"$folder/quillo.runs"
quillo_ns=$(cut -d' ' -f1 "$folder/quillo.runs" | median $runs)
quillo_rss=$(cut -d' ' -f2 "$folder/quillo.runs" | sort -n | tail -1)
bare_rss=$(run "$tool" --version | cut -d' ' -f2)
if command -v pandoc >/dev/null 2>&1; then
  for ((i = 0; i < pandoc_runs; i++)); do run pandoc -f epub -t plain "$book" -o "$folder/pandoc.txt"; done >"$folder/pandoc.runs"
  pandoc_ns=$(cut -d' ' -f1 "$folder/pandoc.runs" | median $pandoc_runs)
  pandoc_rss=$(cut -d' ' -f2 "$folder/pandoc.runs" | sort -n | tail -1)
else
  pandoc_ns=""
fi

printf 'book: %s bytes, 100 chapters, largest XHTML document %s bytes; text %s bytes\n' \
  "$book_size" "$largest" "$(stat -c %s "$folder/quillo.txt")"
printf '%-40s %10.1f ms  (median of %d)\n' "quillo-convert auto" "$(echo "$quillo_ns / 1000000" | bc -l)" $runs
if [ -n "$pandoc_ns" ]; then
  printf '%-40s %10.1f ms  (median of %d)\n' "pandoc -f epub -t plain" "$(echo "$pandoc_ns / 1000000" | bc -l)" $pandoc_runs
  printf 'quillo-convert takes 1/%.0f of pandoc'"'"'s time (figure: at most 1/100)\n' "$(echo "$pandoc_ns / $quillo_ns" | bc -l)"
fi
extra=$((quillo_rss - bare_rss))
printf 'peak memory: quillo-convert %s KiB (bare program %s KiB, so %s KiB for the book); pandoc %s KiB\n' \
  "$quillo_rss" "$bare_rss" "$extra" "${pandoc_rss:-n/a}"
printf 'memory for the book / largest document: %.2f (figure: at most 3)\n' "$(echo "$extra * 1024 / $largest" | bc -l)"

echo
echo "hostile archives (figure: refused or converted in at most 64 MB):"
for name in declares-4gb zeros-1gb lying-1gb entries-100000 dotdot; do
  start=$(date +%s%N)
  message=$(/usr/bin/time -f %M -o "$folder/rss" "$tool" auto "$folder/$name.epub" "$folder/$name.txt" 2>&1 || true)
  end=$(date +%s%N)
  printf '  %-16s %7.1f ms %7s KiB  %s\n' "$name" "$(echo "($end - $start) / 1000000" | bc -l)" "$(tail -1 "$folder/rss")" \
    "$(echo "$message" | head -1)"
done
