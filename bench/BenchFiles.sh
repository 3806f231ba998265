# Sourced by the benchmark scripts that run whole programs: a work folder, and books of a given size,
# the cp1251 Russian sample story over and over, cut to the size. The books are written into
# $QUILLO_BENCH_BOOKS when that is set, and kept there for later runs (a 1 GB book takes a few
# seconds to write), or else into a temporary folder that goes at the end with the work folder. A
# book already there with the right size is used as it is.
#
#   source "$root/bench/BenchFiles.sh"; bench_start; book=$(bench_book 100000000)

bench_books_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -n "${QUILLO_BENCH_BOOKS:-}" ]; then
  bench_books_folder=$QUILLO_BENCH_BOOKS
  bench_books_kept=1
  mkdir -p "$bench_books_folder"
else
  bench_books_folder=$(mktemp -d)
  bench_books_kept=0
fi

# bench_start: the work folder in $work, removed at the end (with the books when they are not kept).
# It holds a runtime folder of its own, XDG_RUNTIME_DIR, for the single-instance lock: a reader
# started elsewhere by the same user must not turn the benchmark's starts away.
bench_start() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"; [ "$bench_books_kept" = 1 ] || rm -rf "$bench_books_folder"' EXIT
  mkdir -m 700 "$work/run"
  export XDG_RUNTIME_DIR="$work/run"
}

# bench_book SIZE: prints the book's path, writing the book first when needed.
bench_book() {
  local size=$1 file="$bench_books_folder/cp1251-$1.txt"
  if [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" != "$size" ]; then
    cp "$bench_books_root/samples/russian-cp1251.txt" "$file.part"
    # Doubling reaches any size in a few dozen steps.
    while [ "$(stat -c %s "$file.part")" -lt "$size" ]; do
      cat "$file.part" "$file.part" >"$file.next"
      mv "$file.next" "$file.part"
    done
    truncate -s "$size" "$file.part"
    mv "$file.part" "$file"
  fi
  echo "$file"
}
