#include "convert/Utf8Converter.h"

#include <cstring>

#include "text/CodePage.h"

namespace quillo {

namespace {

// The cp1251 byte of every 16-bit code unit, as WideToWorking gives it: the working encoding's
// byte, or a space where it has none (U+0000 included).
struct WorkingByteTable {
    std::uint8_t byte[0x10000];
    WorkingByteTable() {
        for (std::uint32_t u = 0; u < 0x10000; ++u) {
            const std::uint8_t r = EncodeWorking(static_cast<char16_t>(u));
            byte[u] = r != 0 ? r : kReplacementByte;
        }
    }
};

// The cp1251 byte of the character that begins with byte c followed by byte d, for an ASCII c or
// the lead of a two-byte sequence, indexed by c | d << 8 (two bytes read as a little-endian
// number). The second byte is not checked, as the decoder does not check it.
struct PairByteTable {
    std::uint8_t byte[0x10000];
    explicit PairByteTable(const WorkingByteTable& working) : byte() {
        for (std::uint32_t x = 0; x < 0x10000; ++x) {
            const std::uint32_t c = x & 0xFF;
            const std::uint32_t d = x >> 8;
            if (c < 0x80) byte[x] = working.byte[c];
            if ((c & 0xE0) == 0xC0) byte[x] = working.byte[((c & 0x1Fu) << 6) | (d & 0x3Fu)];
        }
    }
};

const WorkingByteTable& WorkingBytes() {
    static const WorkingByteTable table;
    return table;
}

const PairByteTable& PairBytes() {
    static const PairByteTable table(WorkingBytes());
    return table;
}

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

inline std::uint32_t Load16(const std::uint8_t* p) {
    std::uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

// One character at b[i] by the decoder's rules, for whatever the fast loop leaves: sequences of
// three and four bytes, broken sequences and the last bytes of the block. Writes its byte to out
// and gives the position of the next character.
inline std::size_t DecodeOne(const std::uint8_t* b, std::size_t n, std::size_t i, const std::uint8_t* table,
                             std::uint8_t* out) {
    const std::uint8_t c = b[i];
    if (c < 0x80) {
        *out = table[c];
        return i + 1;
    }
    if ((c & 0xE0) == 0xC0 && i + 1 < n) {
        *out = table[((c & 0x1Fu) << 6) | (b[i + 1] & 0x3Fu)];
        return i + 2;
    }
    if ((c & 0xF0) == 0xE0 && i + 2 < n) {
        *out = table[((c & 0x0Fu) << 12) | ((b[i + 1] & 0x3Fu) << 6) | (b[i + 2] & 0x3Fu)];
        return i + 3;
    }
    if ((c & 0xF8) == 0xF0 && i + 3 < n) {
        const std::uint32_t cp = ((c & 0x07u) << 18) | ((b[i + 1] & 0x3Fu) << 12) |
                                 ((b[i + 2] & 0x3Fu) << 6) | (b[i + 3] & 0x3Fu);
        // Beyond 16 bits the decoder gives its replacement, a space.
        *out = cp <= 0xFFFF ? table[cp] : kReplacementByte;
        return i + 4;
    }
    // A stray continuation byte, a lead byte too near the end, or 0xF8-0xFF.
    *out = kReplacementByte;
    return i + 1;
}

// One byte of a group of eight: its character's cp1251 byte goes to out[o], and o moves on only
// when the byte starts a character, so a continuation byte's write is overwritten by the next.
template <int k>
inline void DecodeInGroup(const std::uint8_t* p, const std::uint8_t* pairs, std::uint64_t starts,
                          std::uint8_t* out, std::size_t& o) {
    out[o] = pairs[Load16(p + k)];
    o += (starts >> (8 * k + 7)) & 1;
}

}  // namespace

// The same result as WideToWorking(DecodeUtf8(bytes, n, u' ')), in one pass with no string in
// between; this loop is the converter's whole cost. Writes one byte per decoded character into
// out (room for n bytes) and gives the count.
//
// Most of a Russian UTF-8 book is ASCII and two-byte letters, mixed too irregularly for branches
// to guess. So the loop looks at eight bytes at a time: when every continuation byte among them
// follows a two-byte lead and every such lead is followed by one, each byte is decoded on its own
// through the pair table, and the output position moves on at every byte that starts a character.
// Nothing then depends on a guess. Any other group of eight goes one character at a time.
std::size_t Utf8ToWorking(const std::uint8_t* b, std::size_t n, std::uint8_t* out) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;  // bit 7 of each byte
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint8_t* table = WorkingBytes().byte;
    const std::uint8_t* pairs = PairBytes().byte;
    std::size_t i = 0;
    std::size_t o = 0;
    // Eight bytes and the one after them (the second byte of a pair that starts at the eighth).
    while (i + 9 <= n) {
        const std::uint64_t w = Load64(b + i);
        const std::uint64_t high = w & kHigh;
        if (high == 0 && ((w - kOnes) & ~w & kHigh) == 0) {
            std::memcpy(out + o, &w, 8);  // plain ASCII without NUL passes as it is
            i += 8;
            o += 8;
            continue;
        }
        // Bit 7 of each byte of these masks: 10xxxxxx, 110xxxxx, 111xxxxx.
        const std::uint64_t bit6 = (w << 1) & kHigh;
        const std::uint64_t bit5 = (w << 2) & kHigh;
        const std::uint64_t continuation = high & ~bit6;
        const std::uint64_t lead2 = high & bit6 & ~bit5;
        const std::uint64_t longer = high & bit6 & bit5;
        if (longer != 0 || continuation != (lead2 << 8)) {
            i = DecodeOne(b, n, i, table, out + o++);
            continue;
        }
        // A pair that starts at the eighth byte is left for the next turn.
        const std::uint64_t lastLead = lead2 >> 63;
        const std::uint64_t starts = ~continuation & kHigh & ~(lastLead << 63);
        const std::uint8_t* p = b + i;
        DecodeInGroup<0>(p, pairs, starts, out, o);
        DecodeInGroup<1>(p, pairs, starts, out, o);
        DecodeInGroup<2>(p, pairs, starts, out, o);
        DecodeInGroup<3>(p, pairs, starts, out, o);
        DecodeInGroup<4>(p, pairs, starts, out, o);
        DecodeInGroup<5>(p, pairs, starts, out, o);
        DecodeInGroup<6>(p, pairs, starts, out, o);
        DecodeInGroup<7>(p, pairs, starts, out, o);
        i += 8 - lastLead;
    }
    while (i < n) i = DecodeOne(b, n, i, table, out + o++);
    return o;
}

BlockOutcome Utf8Converter::ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                                         std::vector<std::uint8_t>& output) {
    // Cut the block before its last sequence start, so a character the block end cuts in two is
    // read whole with the next block (the character at the cut is read again even when it is
    // complete). A block whose only sequence start is its first byte, or that has none, is kept
    // whole: cutting it there would read the same block again for ever.
    std::size_t used = n;
    if (!lastBlock) {
        std::size_t k = n;
        while (k > 0 && !IsUtf8SequenceStart(block[k - 1])) --k;
        if (k > 1) used = k - 1;
    }
    const std::size_t before = output.size();
    output.resize(before + used);
    output.resize(before + Utf8ToWorking(block, used, output.data() + before));
    return {n - used, false};
}

}  // namespace quillo
