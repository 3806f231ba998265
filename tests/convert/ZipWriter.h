// Small ZIP archives made by the tests themselves: entries stored or deflated, with the sizes and
// flags an archive declares under the test's control, so that damaged and hostile archives (a size
// that lies, an encrypted entry, a huge run of zeros, a hundred thousand entries) are made in a few
// lines, and honest ones (EPUB books, a zipped FB2) too.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillo::testing {

struct ZipEntrySpec {
    ZipEntrySpec(std::string name = {}, std::string data = {}, bool deflate = true)
        : name(std::move(name)), data(std::move(data)), deflate(deflate) {}

    std::string name;
    std::string data;  // the entry's bytes (ignored when `raw` is set)
    bool deflate = true;
    // Already compressed bytes with their true size and CRC, for entries too big to hold.
    struct Raw {
        std::string compressed;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
    };
    std::optional<Raw> raw;
    std::optional<std::uint32_t> declaredSize;  // a lie about the uncompressed size
    bool encryptedFlag = false;                 // general-purpose bit 0 set
};

inline std::string RawDeflate(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// `megabytes` MiB of zero bytes, deflated without ever holding them: one MiB compressed with a
// full flush (so the piece refers to nothing before it) is repeated, then an empty final block.
inline ZipEntrySpec::Raw DeflatedZeros(std::uint32_t megabytes) {
    const std::string zeros(1 << 20, '\0');
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string piece(deflateBound(&z, zeros.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = static_cast<uInt>(piece.size());
    deflate(&z, Z_FULL_FLUSH);
    piece.resize(z.total_out);
    deflateEnd(&z);
    ZipEntrySpec::Raw raw;
    const uLong pieceCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    uLong crc = 0;
    for (std::uint32_t i = 0; i < megabytes; ++i) {
        raw.compressed += piece;
        crc = crc32_combine(crc, pieceCrc, static_cast<z_off_t>(zeros.size()));
    }
    raw.compressed += std::string("\x03\x00", 2);
    raw.size = std::uint64_t(megabytes) << 20;
    raw.crc = static_cast<std::uint32_t>(crc);
    return raw;
}

inline void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void Put64(std::string& out, std::uint64_t v) {
    Put32(out, static_cast<std::uint32_t>(v));
    Put32(out, static_cast<std::uint32_t>(v >> 32));
}

// The archive's bytes. More than 65,535 entries get the ZIP64 end records.
inline std::string MakeZip(const std::vector<ZipEntrySpec>& entries) {
    std::string out;
    std::string central;
    for (const ZipEntrySpec& entry : entries) {
        std::string compressed;
        std::uint64_t size;
        std::uint32_t crc;
        std::uint16_t method;
        if (entry.raw) {
            compressed = entry.raw->compressed;
            size = entry.raw->size;
            crc = entry.raw->crc;
            method = 8;
        } else {
            size = entry.data.size();
            crc = static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
            compressed = entry.deflate ? RawDeflate(entry.data) : entry.data;
            method = entry.deflate ? 8 : 0;
        }
        const std::uint32_t declared = entry.declaredSize ? *entry.declaredSize : static_cast<std::uint32_t>(size);
        const std::uint16_t flags = entry.encryptedFlag ? 1 : 0;
        const auto offset = static_cast<std::uint32_t>(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20);
        Put16(out, flags);
        Put16(out, method);
        Put32(out, 0);  // time and date
        Put32(out, crc);
        Put32(out, static_cast<std::uint32_t>(compressed.size()));
        Put32(out, declared);
        Put16(out, static_cast<std::uint32_t>(entry.name.size()));
        Put16(out, 0);
        out += entry.name;
        out += compressed;

        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, flags);
        Put16(central, method);
        Put32(central, 0);
        Put32(central, crc);
        Put32(central, static_cast<std::uint32_t>(compressed.size()));
        Put32(central, declared);
        Put16(central, static_cast<std::uint32_t>(entry.name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, offset);
        central += entry.name;
    }
    const std::uint64_t centralOffset = out.size();
    out += central;
    const std::uint64_t count = entries.size();
    if (count > 0xFFFF) {
        const std::uint64_t zip64End = out.size();
        Put32(out, 0x06064b50);
        Put64(out, 44);
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, count);
        Put64(out, count);
        Put64(out, central.size());
        Put64(out, centralOffset);
        Put32(out, 0x07064b50);
        Put32(out, 0);
        Put64(out, zip64End);
        Put32(out, 1);
    }
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count > 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
    Put16(out, count > 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
    Put32(out, static_cast<std::uint32_t>(central.size()));
    Put32(out, static_cast<std::uint32_t>(centralOffset));
    Put16(out, 0);
    return out;
}

}  // namespace quillo::testing
