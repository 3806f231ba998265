// The scan loops compiled for AVX2; ByteScanner calls them only on a processor that has it.
#include "reading/ByteScanLoops.h"

#if defined(__AVX2__)

namespace quillo::scan {

std::size_t Avx2First(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                      const Whole& whole) {
    return VectorFirst(bytes, limit, a, b, whole);
}

std::size_t Avx2Last(const std::uint8_t* bytes, std::size_t limit, const Anchor& a, const Anchor& b,
                     const Whole& whole) {
    return VectorLast(bytes, limit, a, b, whole);
}

}  // namespace quillo::scan

#endif
