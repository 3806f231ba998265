#!/usr/bin/env bash
# Runs the converter benchmarks and, in the same run and on the same 100 MB UTF-8 input,
# `iconv -f utf-8 -t cp1251`, then prints the median throughput of each and the ratio of the
# UTF-8 converter to iconv. Both write to /dev/null and read the input warm from the page cache;
# both run on one core (the same one, when taskset is available).
#
#   bench/convert/compare-iconv.sh [path/to/quillo_convert_bench]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$root/build/bench/convert/quillo_convert_bench}
runs=5

pin=()
if command -v taskset >/dev/null 2>&1; then pin=(taskset -c 1); fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

QUILLO_CONVERT_BENCH_DIR=$folder "${pin[@]}" "$bench" --benchmark_repetitions=$runs \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$folder/bench.csv" 2>"$folder/bench.err" ||
  { cat "$folder/bench.err" >&2; exit 1; }

input=$folder/utf8.txt
size=$(stat -c %s "$input")
cat "$input" >/dev/null  # warm the page cache

times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "${pin[@]}" iconv -f utf-8 -t cp1251 "$input" >/dev/null
  end=$(date +%s%N)
  times+=($((end - start)))
done
iconv_ns=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")

# Median rows of the CSV: name,iterations,real_time,cpu_time,time_unit,bytes_per_second,...
median_mbps() {
  awk -F, -v name="\"$1/repeats:$runs/real_time_median\"" \
    '$1 == name { printf "%.0f", $6 / 1e6 }' "$folder/bench.csv"
}

utf8=$(median_mbps BM_Utf8ToCp1251)
html=$(median_mbps BM_HtmlToText)
fb2=$(median_mbps BM_Fb2ToText)
iconv_mbps=$(awk -v s="$size" -v t="$iconv_ns" 'BEGIN { printf "%.0f", s / (t / 1e9) / 1e6 }')

printf 'input: %s bytes of UTF-8 Russian text; medians of %d runs, MB = 10^6 bytes\n' "$size" "$runs"
printf '%-34s %6s MB/s\n' "UTF-8 -> cp1251 (Utf8Converter)" "$utf8" \
  "HTML -> text (XmlHtmlConverter)" "$html" "FB2 -> text (Fb2Converter)" "$fb2" \
  "iconv -f utf-8 -t cp1251" "$iconv_mbps"
awk -v a="$utf8" -v b="$iconv_mbps" 'BEGIN { printf "Utf8Converter / iconv = %.2f\n", a / b }'
