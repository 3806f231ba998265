#!/usr/bin/env bash
# The memory of quillo-speak's whole process tree (the export and its workers) against the book's
# size: the Russian sample repeated to 100 KB, 1 MB and 100 MB, each spoken to Opus with all cores
# (the default), the tree sampled every 20 ms. A book too long to wait for is stopped after SECONDS
# (default 60): its memory has long reached its level by then, and the stop itself is tested, since
# it must leave no file. Prints the peak RSS (shared pages counted in every process) and PSS (each
# shared page divided among its users) of each, and the budget 40 MB + 15 MB per worker.
#
#   bench/export/memory.sh [BUILD_DIR] [SECONDS] [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
seconds=${2:-60}
jobs=${3:-$(nproc)}
speak=$build/tools/quillo-speak/quillo-speak
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
printf 'budget for %d workers: %d MB\n' "$jobs" $((40 + 15 * jobs))
for size in 100000 1000000 100000000; do
  book=$work/book-$size.txt
  while [ "$(stat -c %s "$book" 2>/dev/null || echo 0)" -lt "$size" ]; do cat "$root/samples/russian-cp1251.txt" >>"$book"; done
  line=$(python3 "$root/bench/export/treemem.py" --stop-after "$seconds" -- "$speak" -j "$jobs" "$book" -o "$work/out.opus" 2>&1 >/dev/null | grep peak_rss || true)
  leftover=$(find "$work" -name '*.part' | wc -l)
  printf 'book %9d bytes: %s (files left: %d)\n' "$size" "$line" "$leftover"
  rm -f "$work/out.opus" "$book"
done
