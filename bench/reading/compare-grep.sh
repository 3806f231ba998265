#!/usr/bin/env bash
# Find through the dialog against grep, whole processes, in the same run. The reader runs headless
# under quillo-script: it starts on the book, Book > Find > Start is chosen, a word the book does
# not hold is typed and "Find" pressed; the reader looks through the whole book and says "not
# found"; the script ends and the reader exits. Against it `LC_ALL=C grep -c -i -F` for the same
# word (in the book's code page) over the same file. Each is timed from its start to its exit; for
# the reader also to the moment its screen with the "not found" message reached the script (the
# answer), since its exit then saves the settings and the book's place, each put on disk before it
# is renamed into place, which takes from a few ms to a tenth of a second on a busy disk. Runs
# alternate (reader, grep, reader, grep, ...), so that a change in the machine's load falls on both
# alike; the script prints the medians, their ratios, the medians of the paired ratios, the
# reader's start and exit alone (the same run without the find) and the load around the runs.
# Books: 100 MB and 1 GB of cp1251 Russian text (bench/BenchFiles.sh), warm in the page cache.
# Nothing is pinned: the reader shares a large book out among threads, grep reads on one.
#
#   bench/reading/compare-grep.sh [BUILD_DIR] [RUNS]      (defaults: build, 11)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-11}
script_tool="$build/tools/quillo-script/quillo-script"
[ -x "$script_tool" ] || { echo "no $script_tool: build the quillo-script target first" >&2; exit 1; }
export FONTCONFIG_FILE="$root/tests/fixtures/fonts.conf"

source "$root/bench/BenchFiles.sh"
bench_start

word=пароход
needle=$(printf '%s' "$word" | iconv -f UTF-8 -t CP1251)
printf 'menu Book/Find/Start\ntype %s\npress F1\ndump\n' "$word" >"$work/find.script"
printf 'dump\n' >"$work/start.script"

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1 /proc/loadavg; }

# reader SCRIPT BOOK: runs the reader with a fresh configuration naming the book; prints the
# microseconds to its exit and to the line of its dump that holds "not found" (0 without one); the
# dump goes to $work/dump.
reader() {
  rm -rf "$work/home"
  mkdir "$work/home"
  printf 'File=%s\r\nCodePage=Win\r\n' "$2" >"$work/home/quillo.cfg"
  local start end answer=0 line dump=
  start=${EPOCHREALTIME/./}
  while IFS= read -r line; do
    [[ $answer = 0 && $line = *"not found"* ]] && answer=${EPOCHREALTIME/./}
    dump+=$line$'\n'
  done < <("$script_tool" --home "$work/home" "$1" 2>&1 || true)
  end=${EPOCHREALTIME/./}
  printf '%s' "$dump" >"$work/dump"
  echo "$((end - start)) $((answer > 0 ? answer - start : 0))"
}

measure() {  # SIZE LABEL
  local book label=$2 i q g s
  book=$(bench_book "$1")
  cat "$book" >/dev/null  # into the page cache
  local quillo=() answers=() grep_times=() start_times=() ratios=() answer_ratios=()
  local load_before load_after
  load_before=$(load)
  for ((i = 0; i < runs; i++)); do
    read -r q a < <(reader "$work/find.script" "$book")
    [ "$a" -gt 0 ] || { echo "compare-grep: the reader did not report the word as not found:" >&2; cat "$work/dump" >&2; exit 1; }
    local start end count
    start=${EPOCHREALTIME/./}
    count=$(LC_ALL=C grep -c -i -F -- "$needle" "$book" || true)
    end=${EPOCHREALTIME/./}
    [ "$count" = 0 ] || { echo "compare-grep: grep found the word $count times" >&2; exit 1; }
    g=$((end - start))
    read -r s _ < <(reader "$work/start.script" "$book")
    quillo+=("$q")
    answers+=("$a")
    grep_times+=("$g")
    start_times+=("$s")
    ratios+=("$(awk -v q="$q" -v g="$g" 'BEGIN { printf "%.4f", q / g }')")
    answer_ratios+=("$(awk -v q="$a" -v g="$g" 'BEGIN { printf "%.4f", q / g }')")
  done
  load_after=$(load)
  local qm am gm sm rm arm
  qm=$(printf '%s\n' "${quillo[@]}" | median)
  am=$(printf '%s\n' "${answers[@]}" | median)
  gm=$(printf '%s\n' "${grep_times[@]}" | median)
  sm=$(printf '%s\n' "${start_times[@]}" | median)
  rm=$(printf '%s\n' "${ratios[@]}" | median)
  arm=$(printf '%s\n' "${answer_ratios[@]}" | median)
  awk -v label="$label" -v q="$qm" -v a="$am" -v g="$gm" -v s="$sm" -v r="$rm" -v ar="$arm" \
    -v lb="$load_before" -v la="$load_after" 'BEGIN {
    printf "%s book, medians of %d paired runs (load %s -> %s):\n", label, '"$runs"', lb, la
    printf "  %-52s %8.1f ms\n", "Quillo, find through the dialog, whole process", q / 1e3
    printf "  %-52s %8.1f ms\n", "Quillo, the same, until the answer is on the screen", a / 1e3
    printf "  %-52s %8.1f ms\n", "LC_ALL=C grep -c -i -F, whole process", g / 1e3
    printf "  %-52s %8.1f ms\n", "Quillo, the same start and exit without find", s / 1e3
    printf "  Quillo / grep, whole process:  %.2f (ratio of medians), %.2f (median of paired ratios)\n", q / g, r
    printf "  Quillo / grep, to the answer:  %.2f (ratio of medians), %.2f (median of paired ratios)\n", a / g, ar
  }'
}

echo "$(nproc) processors; word \"$word\", absent from the books"
measure 100000000 "100 MB"
measure 1000000000 "1 GB"
