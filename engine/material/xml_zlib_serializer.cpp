/*
 * Reads and writes an XML document as a zlib stream behind a twelve-byte header. Opening checks
 * the header's two sizes, inflates the stream and hands the plain text to the base class, which
 * parses it. Going the other way, Pack prints the document, compresses it and keeps the result in
 * packedBytes, which GetDataSize, GetData and Save share. The packed flag says whether those bytes
 * still match the document; a change or a Close drops it, and the next request packs again.
 */
#include "engine/material/xml_zlib_serializer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/material/zxml_format.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/paths.h"

namespace zubo::render {
namespace {

// The first output step: the claimed size is only a bound, so memory follows what the stream gives.
constexpr size_t kFirstInflateStep = 64 * 1024;

// Inflates one whole zlib stream of at most limit bytes into out; a stream that runs past the limit,
// or does not end, fails.
bool InflateBounded(const uint8_t* packed, uint32_t packedSize, uint32_t limit, std::vector<uint8_t>* out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(packed);
    stream.avail_in = packedSize;
    // One byte past the limit shows a stream longer than claimed.
    const size_t largest = size_t{limit} + 1;
    // Output grows by doubling up to largest: a limit of 100000 gives 65536 bytes, then 100001.
    // When even the extra byte is used and the stream has not ended, the loop leaves with Z_OK,
    // which counts as failure below. Truncated input makes inflate return an error code, so the
    // loop cannot spin.
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.total_out == out->size()) {
            if (out->size() == largest) {
                break;
            }
            out->resize(std::min(largest, std::max(kFirstInflateStep, out->size() * 2)));
        }
        // Set again on each pass because resize may have moved the buffer.
        stream.next_out = out->data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out->size() - stream.total_out);
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const size_t inflated = stream.total_out;
    inflateEnd(&stream);
    // The size test catches a stream that ends exactly on the extra byte. A stream shorter than
    // the limit is accepted.
    if (result != Z_STREAM_END || inflated > limit) {
        return false;
    }
    out->resize(inflated);
    return true;
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool ReadWholeFile(FILE* file, std::vector<uint8_t>* bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    // The length must fit the 32-bit size that Open takes. An empty file succeeds here and is
    // turned down by Open as shorter than a header.
    const long length = std::ftell(file);
    if (length < 0 || static_cast<unsigned long>(length) > std::numeric_limits<uint32_t>::max() ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    bytes->resize(static_cast<size_t>(length));
    return std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
}

}  // namespace

XmlZLibSerializer::XmlZLibSerializer() = default;

XmlZLibSerializer::~XmlZLibSerializer() = default;

// Brings packedBytes and plainSize up to date, at no cost while packed is set. On failure the
// bytes are emptied and packed stays false, so the next call tries again.
bool XmlZLibSerializer::Pack() {
    if (packed) {
        return true;
    }
    const std::string* plain = PrintDocument();
    if (plain == nullptr) {
        packedBytes.clear();
        return false;
    }
    // compressBound gives the worst case, so compress has enough room; it then writes the real
    // length into packedSize.
    uLongf packedSize = compressBound(static_cast<uLong>(plain->size()));
    packedBytes.resize(packedSize);
    if (compress(packedBytes.data(), &packedSize, reinterpret_cast<const Bytef*>(plain->data()),
                 static_cast<uLong>(plain->size())) != Z_OK) {
        packedBytes.clear();
        return false;
    }
    packedBytes.resize(packedSize);
    plainSize = static_cast<uint32_t>(plain->size());
    packed = true;
    return true;
}

uint32_t XmlZLibSerializer::GetDataSize() { return Pack() ? static_cast<uint32_t>(packedBytes.size()) : 0; }

// The pointer leads into packedBytes and holds only until the next repacking or Close. Open
// expects the header in front, so these bytes alone cannot be passed back to it.
const void* XmlZLibSerializer::GetData() { return Pack() ? packedBytes.data() : nullptr; }

int32_t XmlZLibSerializer::Save(const char* path) {
    // Packing comes before fopen, since "wb" empties an existing file; a document that cannot be
    // packed leaves that file alone.
    if (path == nullptr || !Pack()) {
        return -1;
    }
    File file(std::fopen(common::ToSystemPath(common::MakeBackslashPath(path)).c_str(), "wb"));
    if (file == nullptr) {
        return -1;
    }
    uint8_t header[zxml::kHeaderSize];
    std::memcpy(header, zxml::kMagic, sizeof(zxml::kMagic));
    common::StoreU32LE(header + zxml::kPlainSizeOffset, plainSize);
    common::StoreU32LE(header + zxml::kPackedSizeOffset, static_cast<uint32_t>(packedBytes.size()));
    const bool written = std::fwrite(header, 1, sizeof(header), file.get()) == sizeof(header) &&
                         std::fwrite(packedBytes.data(), 1, packedBytes.size(), file.get()) == packedBytes.size();
    // Buffered data may reach the disk only at fclose, so its result counts too. release keeps
    // FileCloser from closing the file a second time.
    const bool closed = std::fclose(file.release()) == 0;
    return written && closed ? 0 : -1;
}

bool XmlZLibSerializer::Open(const void* data, uint32_t size) {
    // The old document goes first, so a failed open leaves none behind.
    Close();
    if (data == nullptr || size < zxml::kHeaderSize) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint32_t plainLength = common::LoadU32LE(bytes + zxml::kPlainSizeOffset);
    const uint32_t packedSize = common::LoadU32LE(bytes + zxml::kPackedSizeOffset);
    // The size test above keeps this subtraction from wrapping. Ten packed bytes can claim at most
    // 10320 plain ones; a larger claim is refused before anything is inflated.
    if (packedSize > size - zxml::kHeaderSize ||
        static_cast<uint64_t>(plainLength) > static_cast<uint64_t>(packedSize) * zxml::kLargestInflateRatio) {
        return false;
    }
    std::vector<uint8_t> plain;
    if (!InflateBounded(bytes + zxml::kHeaderSize, packedSize, plainLength, &plain)) {
        return false;
    }
    return XmlSerializer::Open(plain.data(), static_cast<uint32_t>(plain.size()));
}

bool XmlZLibSerializer::OpenFile(const char* path) {
    Close();
    if (path == nullptr) {
        return false;
    }
    File file(std::fopen(common::ToSystemPath(common::MakeBackslashPath(path)).c_str(), "rb"));
    std::vector<uint8_t> bytes;
    if (file == nullptr || !ReadWholeFile(file.get(), &bytes)) {
        return false;
    }
    file.reset();
    return Open(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void XmlZLibSerializer::Close() {
    XmlSerializer::Close();
    packedBytes.clear();
    packed = false;
}

}  // namespace zubo::render
