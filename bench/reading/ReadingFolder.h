// The reading benchmarks' one folder: QUILLO_READING_BENCH_DIR when set, so that compare-grep.sh
// can run grep on the very book the search benchmark wrote.
#pragma once

#include "bench/BenchFolder.h"

namespace quillo::bench {

inline BenchFolder& Folder() {
    static BenchFolder folder("reading", "QUILLO_READING_BENCH_DIR");
    return folder;
}

}  // namespace quillo::bench
