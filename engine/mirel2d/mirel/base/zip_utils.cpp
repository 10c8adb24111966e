/*
 * Unpacks CCZ containers and zlib or gzip streams into malloc'd buffers, and deflates memory into
 * a zlib stream. A CCZ header states the unpacked length, so that path makes one uncompress call
 * into a buffer of exactly that size. A bare stream states no length this code relies on, so it
 * goes through Inflate, which grows its buffer as it runs. Enciphered containers first pass
 * through a copy that is deciphered with a key stream, the one piece of mutable state shared
 * between calls, built under a lock and kept. Work buffers are freed here, while a successful
 * result passes to the caller.
 */
#include "engine/mirel2d/mirel/base/zip_utils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "engine/filesystem/ccz_format.h"
#include "engine/filesystem/ccz_support.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/utils/zubo_config_item.h"

namespace mirel2d {
namespace {

namespace ccz = zubo::filesystem::ccz;

constexpr size_t kDefaultHint = 256 * 1024;
// zlib or gzip, told apart by the header.
constexpr int kAutoHeaderWindowBits = 15 + 32;
// Room added to the input length for the whole deflated output, because deflateMemory makes a
// single deflate call and never grows its buffer.
constexpr size_t kDeflateSlack = 2048;
constexpr size_t kKeyDigits = 32;

zubo::utils::ZuboConfigItem<std::string> g_cczKey(
    "mirelui", "CCZKey", "00000000000000000000000000000000",
    "key of the UI toolkit's enciphered CCZ containers: 32 hexadecimal digits, its four 32-bit words in order");

// The lock covers both ready and words. Once ready is true the words are not written again, so
// readers may use them after the lock is released.
struct KeyStream {
    std::mutex lock;
    bool ready = false;
    uint32_t words[ccz::kKeyStreamWords];
};

// Reads eight digits per word, the first digit being the most significant: "0000001F" gives 1 * 16
// + 15 = 31. On a bad digit it returns false with the earlier words already written, so key is
// usable only after true.
bool ParseKey(const std::string& text, uint32_t key[4]) {
    if (text.size() != kKeyDigits) {
        return false;
    }
    for (size_t word = 0; word < 4; ++word) {
        uint32_t value = 0;
        for (size_t digit = 0; digit < 8; ++digit) {
            const char c = text[word * 8 + digit];
            const int nibble = c >= '0' && c <= '9'   ? c - '0'
                               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
            if (nibble < 0) {
                return false;
            }
            value = value << 4 | static_cast<uint32_t>(nibble);
        }
        key[word] = value;
    }
    return true;
}

// Computed once, on the first enciphered container; null while the key setting is malformed.
const uint32_t* CczKeyStream() {
    // Never deleted, so the returned pointer stays valid for the life of the process.
    static KeyStream* stream = new KeyStream();
    std::lock_guard<std::mutex> guard(stream->lock);
    if (!stream->ready) {
        uint32_t key[4];
        // A malformed key leaves ready false, so the next enciphered container parses the setting
        // again and logs again.
        if (!ParseKey(g_cczKey.value, key)) {
            logWithLevel(0, "mirel2d: CCZ: the key setting mirelui/CCZKey must be 32 hexadecimal digits");
            return nullptr;
        }
        zubo::filesystem::MakeCczKeyStream(key, stream->words);
        stream->ready = true;
    }
    return stream->words;
}

// A stream that would inflate past the caller's limit.
constexpr int kPastLimit = -100;

// Takes the negative codes Inflate returns. kPastLimit lies outside zlib's own codes, which run
// from -1 to -6, so the two cannot be confused. Z_BUF_ERROR, returned for truncated input, has no
// case and gets the default message.
void LogInflateFailure(int code, size_t limit) {
    switch (code) {
        case kPastLimit:
            logWithLevel(0, "mirel2d: ZipUtils: data inflates past the %zu bytes asked for", limit);
            break;
        case Z_MEM_ERROR:
            logWithLevel(0, "mirel2d: ZipUtils: Out of memory while decompressing map data!");
            break;
        case Z_VERSION_ERROR:
            logWithLevel(0, "mirel2d: ZipUtils: Incompatible zlib version!");
            break;
        case Z_DATA_ERROR:
            logWithLevel(0, "mirel2d: ZipUtils: Incorrect zlib compressed data!");
            break;
        default:
            logWithLevel(0, "mirel2d: ZipUtils: Unknown error while decompressing map data!");
            break;
    }
}

// Releases only zlib's internal state: the z_stream itself is a local of Inflate and must not be
// deleted.
struct StreamEnd {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// Inflates into *buffer (allocated here); answers the length or a zlib error code below 0.
int64_t Inflate(const unsigned char* in, size_t inLength, size_t hint, size_t limit, unsigned char** buffer) {
    // zlib counts available input in a 32-bit uInt, so a longer input would be cut by the casts
    // below.
    if (inLength > UINT_MAX) {
        return Z_BUF_ERROR;
    }
    // The buffer never grows past what this much input can make, nor a byte past the limit, which
    // tells a stream that ends there from one that goes on.
    const uint64_t expansion = zubo::filesystem::ExpansionBound(static_cast<uint32_t>(inLength));
    // With a limit of 1000 and a larger expansion, the bound is 1001. A stream of exactly 1000
    // bytes still has room to reach its end, while one that fills byte 1001 is known to be too
    // long.
    const bool limited = limit < expansion;
    const uint64_t bound = limited ? uint64_t{limit} + 1 : expansion;
    // A hint of 0 becomes 1, since doubling an empty buffer would never grow it. The UINT_MAX cap
    // keeps the first avail_out within a uInt.
    size_t size = static_cast<size_t>(std::min<uint64_t>(std::clamp<uint64_t>(hint, 1, bound), UINT_MAX));
    *buffer = static_cast<unsigned char*>(std::malloc(size));
    // From here on, error returns leave *buffer allocated, and the caller has to free it.
    if (*buffer == nullptr) {
        return Z_MEM_ERROR;
    }
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = *buffer;
    stream.avail_out = static_cast<uInt>(size);
    const int init = inflateInit2(&stream, kAutoHeaderWindowBits);
    if (init != Z_OK) {
        return init;
    }
    // Created only after inflateInit2 succeeds, so that every later return ends the stream exactly
    // once.
    std::unique_ptr<z_stream, StreamEnd> ender(&stream);
    for (;;) {
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // The spare byte of the bound may have been filled by a stream that also ended there,
            // so the total is compared with the limit itself.
            return limited && stream.total_out > limit ? kPastLimit : static_cast<int64_t>(stream.total_out);
        }
        // No preset dictionary is available here, so a stream that asks for one cannot be read.
        if (result == Z_NEED_DICT) {
            return Z_DATA_ERROR;
        }
        if (result == Z_DATA_ERROR || result == Z_MEM_ERROR) {
            return result;
        }
        // Room left means the input ran out before the stream ended: it is truncated.
        if (stream.avail_out > 0) {
            return Z_BUF_ERROR;
        }
        // A stream that wants more than the bound is corrupt, or past what the caller takes.
        if (size >= bound) {
            return limited ? kPastLimit : Z_DATA_ERROR;
        }
        // Doubles, but stops at the bound, and adds at most UINT_MAX bytes so that the new room
        // fits avail_out. For example, 256 KiB becomes 512 KiB, or 300 KiB if that is the bound.
        const size_t grown =
            static_cast<size_t>(std::min<uint64_t>({uint64_t{size} * 2, bound, uint64_t{size} + UINT_MAX}));
        // realloc leaves the old block alive on failure, so *buffer is replaced only after the
        // null check and the caller can still free it.
        auto* larger = static_cast<unsigned char*>(std::realloc(*buffer, grown));
        if (larger == nullptr) {
            logWithLevel(0, "mirel2d: ZipUtils: realloc failed");
            return Z_MEM_ERROR;
        }
        *buffer = larger;
        // The block may have moved, so the write position is rebuilt from the new base plus the
        // bytes already filled.
        stream.next_out = larger + size;
        stream.avail_out = static_cast<uInt>(grown - size);
        size = grown;
    }
}

}  // namespace

// Both variants share the first three magic bytes and differ in the fourth. Requiring a full
// header's length lets inflateCCZBuffer read the header straight after this test.
bool ZipUtils::isCCZBuffer(const unsigned char* buffer, size_t length) {
    return buffer != nullptr && length >= ccz::kHeaderSize && std::memcmp(buffer, ccz::kPlainMagic, 3) == 0 &&
           (buffer[3] == ccz::kPlainMagic[3] || buffer[3] == ccz::kCipheredMagic[3]);
}

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, size_t length) {
    return buffer != nullptr && length >= 2 && buffer[0] == 0x1F && buffer[1] == 0x8B;
}

ptrdiff_t ZipUtils::inflateCCZBuffer(const unsigned char* buffer, size_t length, unsigned char** out) {
    *out = nullptr;
    // The length test makes the later casts to uint32_t exact.
    if (!isCCZBuffer(buffer, length) || length > UINT_MAX) {
        logWithLevel(0, "mirel2d: Invalid CCZ file");
        return -1;
    }
    const bool ciphered = buffer[3] == ccz::kCipheredMagic[3];
    ccz::Header header;
    ccz::ReadHeader(buffer, ccz::kHeaderSize, header);
    // Each variant has its own highest version; lower versions are accepted too.
    if (header.version > (ciphered ? ccz::kCipheredVersion : ccz::kPlainVersion)) {
        logWithLevel(0, "mirel2d: Unsupported CCZ header format");
        return -1;
    }
    if (header.compressionType != ccz::kZlib) {
        logWithLevel(0, "mirel2d: CCZ Unsupported compression method");
        return -1;
    }
    // The caller's bytes stay as they are: an enciphered container is deciphered in a copy.
    std::unique_ptr<unsigned char, decltype(&std::free)> deciphered(nullptr, &std::free);
    const unsigned char* packed = buffer;
    if (ciphered) {
        const uint32_t* keyStream = CczKeyStream();
        deciphered.reset(static_cast<unsigned char*>(std::malloc(length)));
        if (keyStream == nullptr || !deciphered) {
            return -1;
        }
        std::memcpy(deciphered.get(), buffer, length);
        zubo::filesystem::ApplyCczKeyStream(deciphered.get(), static_cast<uint32_t>(length), keyStream);
        // The header is read again because the length used from here on must come from the
        // deciphered copy.
        ccz::ReadHeader(deciphered.get(), ccz::kHeaderSize, header);
        packed = deciphered.get();
    }
    const uint32_t packedLength = static_cast<uint32_t>(length - ccz::kHeaderSize);
    // Checked before allocating: a 16-byte file may claim 4 GiB.
    if (!zubo::filesystem::PlausibleExpansion(packedLength, header.length)) {
        logWithLevel(0, "mirel2d: CCZ: length %u is more than %u packed bytes can hold", header.length, packedLength);
        return -1;
    }
    // An empty payload still gets one byte, so that null can only mean a failed allocation.
    auto* unpacked = static_cast<unsigned char*>(std::malloc(std::max<size_t>(header.length, 1)));
    if (unpacked == nullptr) {
        logWithLevel(0, "mirel2d: CCZ: Failed to allocate memory for texture");
        return -1;
    }
    // Passed in as the buffer's capacity and returned as the bytes written. A stream longer than
    // header.length makes uncompress fail instead of writing past the end.
    uLongf produced = header.length;
    const int result = uncompress(unpacked, &produced, packed + ccz::kHeaderSize, packedLength);
    // A stream that ends short of the length would hand out unwritten bytes.
    if (result != Z_OK || produced != header.length) {
        logWithLevel(0, "mirel2d: CCZ: Failed to uncompress data");
        std::free(unpacked);
        return -1;
    }
    *out = unpacked;
    return static_cast<ptrdiff_t>(header.length);
}

size_t ZipUtils::inflateMemory(const unsigned char* in, size_t inLength, unsigned char** out) {
    return inflateMemoryWithHint(in, inLength, out, kDefaultHint);
}

// A valid stream that unpacks to nothing also returns 0, but with a non-null *out that the caller
// must still free; null is what marks a failure.
size_t ZipUtils::inflateMemoryWithHint(const unsigned char* in, size_t inLength, unsigned char** out,
                                       size_t outLengthHint, size_t outLengthLimit) {
    unsigned char* buffer = nullptr;
    const int64_t result = Inflate(in, inLength, outLengthHint, outLengthLimit, &buffer);
    if (result < 0) {
        LogInflateFailure(static_cast<int>(result), outLengthLimit);
        // Inflate may fail before or after allocating; free accepts the null of the first case.
        std::free(buffer);
        *out = nullptr;
        return 0;
    }
    *out = buffer;
    return static_cast<size_t>(result);
}

size_t ZipUtils::deflateMemory(const unsigned char* in, size_t inLength, unsigned char** out) {
    *out = nullptr;
    // This sum can wrap for a huge inLength, which is why the check below tests inLength as well
    // as capacity.
    const size_t capacity = inLength + kDeflateSlack;
    if (inLength > UINT_MAX || capacity > UINT_MAX) {
        logWithLevel(0, "mirel2d: ZipUtils: deflateMemory error %d", Z_BUF_ERROR);
        return 0;
    }
    std::unique_ptr<unsigned char, decltype(&std::free)> large(static_cast<unsigned char*>(std::malloc(capacity)),
                                                               &std::free);
    if (!large) {
        logWithLevel(0, "mirel2d: ZipUtils: deflateMemory error %d", Z_MEM_ERROR);
        return 0;
    }
    z_stream stream{};
    int result = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    if (result == Z_OK) {
        stream.next_in = const_cast<Bytef*>(in);
        stream.avail_in = static_cast<uInt>(inLength);
        stream.next_out = large.get();
        stream.avail_out = static_cast<uInt>(capacity);
        // With Z_FINISH in a single call, Z_STREAM_END means the whole output fitted; any other
        // code is treated as failure below.
        result = deflate(&stream, Z_FINISH);
        deflateEnd(&stream);
    }
    if (result != Z_STREAM_END) {
        logWithLevel(0, "mirel2d: ZipUtils: deflateMemory error %d", result);
        return 0;
    }
    // For 1000 input bytes the capacity is 3048; if 2900 remain unused, 148 were produced.
    const size_t produced = capacity - stream.avail_out;
    // The result is copied to a block of its own size, so the caller does not hold on to the
    // input-sized work buffer.
    auto* exact = static_cast<unsigned char*>(std::malloc(std::max<size_t>(produced, 1)));
    if (exact == nullptr) {
        logWithLevel(0, "mirel2d: ZipUtils: deflateMemory error %d", Z_MEM_ERROR);
        return 0;
    }
    std::memcpy(exact, large.get(), produced);
    *out = exact;
    return produced;
}

}  // namespace mirel2d
