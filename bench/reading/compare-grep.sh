#!/usr/bin/env bash
# Runs the find benchmark and, in the same run and on the same 100 MB cp1251 Cyrillic book,
# `LC_ALL=C grep -c -i -F` for the same absent word, then prints the median throughput of each and
# their ratio. Both read the book warm from the page cache, on one core (the same one, when taskset
# is available). The reader reads the book in 1000-byte windows, each read afresh at its offset;
# grep reads it in large blocks, and in the C locale folds only Latin capitals.
#
#   bench/reading/compare-grep.sh [path/to/quillo_reading_bench]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$root/build/bench/reading/quillo_reading_bench}
runs=5

pin=()
if command -v taskset >/dev/null 2>&1; then pin=(taskset -c 1); fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

QUILLO_READING_BENCH_DIR=$folder "${pin[@]}" "$bench" --benchmark_filter=BM_SearchStepNoMatch \
  --benchmark_repetitions=$runs --benchmark_report_aggregates_only=true --benchmark_format=csv \
  >"$folder/bench.csv" 2>"$folder/bench.err" || { cat "$folder/bench.err" >&2; exit 1; }

book=$folder/cyrillic-100mb.txt
size=$(stat -c %s "$book")
# The benchmark's word, in the book's code page.
needle=$(printf '%s' 'пароход' | iconv -f UTF-8 -t CP1251)
cat "$book" >/dev/null  # warm the page cache

times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  count=$(LC_ALL=C "${pin[@]}" grep -c -i -F -- "$needle" "$book" || true)
  end=$(date +%s%N)
  [ "$count" = 0 ] || { echo "compare-grep: grep found the word $count times" >&2; exit 1; }
  times+=($((end - start)))
done
grep_ns=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")

# The median row of the CSV: name,iterations,real_time,cpu_time,time_unit,bytes_per_second,...
search_mbps=$(awk -F, -v name="\"BM_SearchStepNoMatch/real_time_median\"" \
  '$1 == name { printf "%.0f", $6 / 1e6 }' "$folder/bench.csv")
grep_mbps=$(awk -v s="$size" -v t="$grep_ns" 'BEGIN { printf "%.0f", s / (t / 1e9) / 1e6 }')

printf 'book: %s bytes of cp1251 Russian text, no match; medians of %d runs, MB = 10^6 bytes\n' "$size" "$runs"
printf '%-36s %6s MB/s\n' "SearchStep, capitals ignored" "$search_mbps" "LC_ALL=C grep -c -i -F" "$grep_mbps"
awk -v a="$search_mbps" -v b="$grep_mbps" 'BEGIN { printf "SearchStep / grep = %.2f\n", a / b }'
