#!/usr/bin/env bash
# Whole-process figures of the reader on the headless device, through quillo-script:
#   - start-up to the first page painted: the time of a run whose script is one dump (the dump
#     comes after the first paint; the exit sequence follows), median of N runs;
#   - a book of 10 KB against a book of 1 GB (a sparse file in the temporary folder, removed
#     afterwards) with the same first 10 KB: the same median, and their ratio;
#   - the peak memory (maximum resident set) of a run with the 1 GB book open.
# usage: bench/app/startup.sh [BUILD_DIR] [RUNS]    (defaults: build, 30)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-30}
tool="$build/tools/quillo-script/quillo-script"
[ -x "$tool" ] || { echo "no $tool: build the quillo-script target first" >&2; exit 1; }
export FONTCONFIG_FILE="$root/tests/fixtures/fonts.conf"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A book: the first 10 KB of the samples, then as many spaces as make it SIZE bytes, unwritten.
make_book() {
  cat "$root/samples/english.txt" "$root/samples/russian-cp1251.txt" "$root/samples/english.txt" >"$1"
  truncate -s 10240 "$1"
  truncate -s "$2" "$1"
}

# run_us HOME: the wall time of one run, in microseconds.
run_us() {
  local start end
  start=$(date +%s%N)
  echo dump | "$tool" --home "$1" >/dev/null || [ $? -eq 2 ]
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

# median_ms: the median of the numbers (microseconds) on standard input, in milliseconds.
median_ms() {
  sort -n | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.2f", m / 1000 }'
}

# medians HOME...: the median time of each home, taking turns run by run so that a change in the
# machine's load falls on all of them alike.
medians() {
  local homes=("$@") i h
  declare -A times
  for ((i = 0; i < runs; i++)); do
    for h in "${homes[@]}"; do times[$h]+="$(run_us "$h") "; done
  done
  for h in "${homes[@]}"; do printf '%s\n' ${times[$h]} | median_ms; echo; done
}

setup_home() {  # HOME BOOK
  mkdir -p "$1"
  if [ -n "$2" ]; then printf 'File=%s\r\n' "$2" >"$1/quillo.cfg"; fi
}

setup_home "$work/empty" ""
setup_home "$work/sample" "$work/sample.txt"
cp "$root/samples/russian-cp1251.txt" "$work/sample.txt"
make_book "$work/small.txt" 10240
make_book "$work/large.txt" 1073741824
setup_home "$work/small" "$work/small.txt"
setup_home "$work/large" "$work/large.txt"

echo "quillo-script, $runs runs each, median wall time from start to exit after the first page:"
mapfile -t result < <(medians "$work/empty" "$work/sample" "$work/small" "$work/large")
printf '  no book            %8s ms\n' "${result[0]}"
printf '  sample book        %8s ms\n' "${result[1]}"
printf '  10 KB book         %8s ms\n' "${result[2]}"
printf '  1 GB book          %8s ms\n' "${result[3]}"
awk -v s="${result[2]}" -v l="${result[3]}" 'BEGIN { printf "  1 GB / 10 KB       %8.2f\n", l / s }'
if [ -x /usr/bin/time ]; then
  # The run ends with the reader's exit code 2 (closed at the end of the script).
  rss=$( { echo dump | /usr/bin/time -f '%M' "$tool" --home "$work/large" >/dev/null || true; } 2>&1 | tail -1)
  echo "peak memory with the 1 GB book open: $((rss / 1024)) MB ($rss KB maximum resident set)"
fi
