/*
 * Recognises CCZ containers among opened files and replaces them with their inflated contents.
 * Unpack reads the header, brings the file into memory, deciphers it if its magic and version say
 * so, and hands it to Inflate. The key and the key stream derived from it are shared by the whole
 * process under one mutex; the stream is built on first use after SetKey and then reused. Only the
 * enabled flag is read without that lock.
 */
#include "engine/filesystem/ccz_support.h"

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/ccz_format.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_memory_file.h"

namespace zubo::filesystem {
namespace {

struct CczState {
    std::mutex lock;
    uint32_t key[4] = {0, 0, 0, 0};
    uint32_t keyStream[ccz::kKeyStreamWords] = {};
    bool keyStreamValid = false;
    std::atomic<bool> enabled{false};
};

// The state is never deleted, so calls made while the process shuts down still find a live mutex
// and key.
CczState& State() {
    static CczState* state = new CczState();
    return *state;
}

// Gives a buffer that can be changed in place. A stream is copied whole from its start, and a
// short read gives null. A file that is not a stream is used as it is, so deciphering changes that
// file's own bytes.
std::shared_ptr<ZBMemoryFile> AsMemoryFile(const std::shared_ptr<ZBFile>& file) {
    if (!file->IsStream()) {
        return std::dynamic_pointer_cast<ZBMemoryFile>(file);
    }
    std::shared_ptr<ZBMemoryFile> copy = ZBMemoryFile::Create(file->GetSize());
    if (!copy || file->Seek(0, 0) != 0 || file->Read(copy->GetBuffer(), copy->GetSize()) != copy->GetSize()) {
        return nullptr;
    }
    copy->SetName(file->GetName());
    return copy;
}

// Deciphers in place; false when the checksum does not match.
bool Decipher(uint8_t* bytes, uint32_t size, uint32_t checksum) {
    CczState& state = State();
    // Held until the words are deciphered and summed, so SetKey cannot replace the stream halfway
    // through.
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.keyStreamValid) {
        MakeCczKeyStream(state.key, state.keyStream);
        state.keyStreamValid = true;
    }
    ApplyCczKeyStream(bytes, size, state.keyStream);
    const uint8_t* words = bytes + ccz::kCipheredFrom;
    // Needs a size of at least 12, or the subtraction wraps; Unpack has already turned away
    // anything below 16 bytes.
    const uint32_t count = (size - ccz::kCipheredFrom) / 4;
    uint32_t sum = 0;
    // The checksum is the xor of the deciphered words, at most the first 128, starting with the
    // length field. A 100-byte container has (100 - 12) / 4 = 22 words, all of them summed.
    for (uint32_t w = 0; w < count && w < ccz::kChecksumWords; ++w) {
        sum ^= common::LoadU32LE(words + 4 * w);
    }
    return sum == checksum;
}

std::shared_ptr<ZBFile> Inflate(const std::shared_ptr<ZBMemoryFile>& packed) {
    ccz::Header header;
    // The header is read again because the length field of a ciphered container only became
    // readable after Decipher.
    ccz::ReadHeader(packed->GetBuffer(), packed->GetSize(), header);
    const std::string name = packed->GetName();
    // A large length is only logged; the plausibility check below decides whether to go on.
    if (header.length > ccz::kLargeLength) {
        FsWarning("ZBDiscreteFileLoader file %s, uncompressed_length %d may be too large?", name.c_str(),
                  static_cast<int>(header.length));
    }
    const uint32_t packedLength = packed->GetSize() - ccz::kHeaderSize;
    // a length that no zlib stream of this size can reach is refused before it allocates
    if (!PlausibleExpansion(packedLength, header.length)) {
        return nullptr;
    }
    std::shared_ptr<ZBMemoryFile> unpacked = ZBMemoryFile::Create(header.length);
    if (!unpacked) {
        return nullptr;
    }
    uLongf produced = header.length;
    const int result =
        uncompress(unpacked->GetBuffer(), &produced, packed->GetBuffer() + ccz::kHeaderSize, packedLength);
    // A stream that ends early is refused too, so the result never carries an unfilled tail.
    if (result != Z_OK || produced != header.length) {
        return nullptr;
    }
    unpacked->SetName(name);
    return unpacked;
}

}  // namespace

void XxteaEncipher(uint32_t* v, uint32_t n, const uint32_t key[4]) {
    constexpr uint32_t kDelta = 0x9E3779B9u;
    // Each word is mixed with both neighbours, so a single word cannot be enciphered, and zero
    // would divide by zero below.
    if (n < 2) {
        return;
    }
    // Short blocks get more rounds: 2 words take 32, while the 1,024-word key stream takes 6.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    uint32_t y;
    // Captures by reference, so each call sees the current sum, y and z; the assignments to y
    // before each call matter.
    auto mx = [&](uint32_t p, uint32_t e) {
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    };
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(p, e);
        }
        y = v[0];
        // The last word wraps round to the first as its neighbour. p has left the loop as n - 1,
        // which picks the key word for this position.
        z = v[n - 1] += mx(p, e);
    } while (--rounds != 0);
}

void MakeCczKeyStream(const uint32_t key[4], uint32_t* keyStream) {
    std::memset(keyStream, 0, ccz::kKeyStreamWords * sizeof(uint32_t));
    XxteaEncipher(keyStream, ccz::kKeyStreamWords, key);
}

// Xor is its own inverse, so the same call also enciphers. One to three bytes after the last whole
// word stay untouched.
void ApplyCczKeyStream(uint8_t* bytes, uint32_t size, const uint32_t* keyStream) {
    if (size <= ccz::kCipheredFrom) {
        return;
    }
    uint8_t* words = bytes + ccz::kCipheredFrom;
    const uint32_t count = (size - ccz::kCipheredFrom) / 4;
    uint32_t k = 0;
    auto decipherWord = [&](uint32_t i) {
        common::StoreU32LE(words + 4 * i, common::LoadU32LE(words + 4 * i) ^ keyStream[k]);
        // The stream advances per word treated, not per position: word 512 uses stream word 512,
        // but the next one treated, word 576, uses stream word 513.
        k = (k + 1) % ccz::kKeyStreamWords;
    };
    uint32_t i = 0;
    for (; i < count && i < ccz::kFullyCipheredWords; ++i) {
        decipherWord(i);
    }
    // Continues from where the first loop stopped. For 5,000 bytes there are 1,247 words: 512 in
    // the first loop, then 12 more from 512 to 1,216.
    for (; i < count; i += ccz::kCipherStride) {
        decipherWord(i);
    }
}

void CczSupport::SetKey(const uint32_t key[4]) {
    CczState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::memcpy(state.key, key, sizeof(state.key));
    std::memset(state.keyStream, 0, sizeof(state.keyStream));
    // The next ciphered container rebuilds the stream; without this it would be deciphered with
    // the cleared words.
    state.keyStreamValid = false;
    state.enabled = true;
}

bool CczSupport::IsEnabled() { return State().enabled.load(); }

// Does not consult the enabled flag itself, so callers that depend on it must ask IsEnabled first.
std::shared_ptr<ZBFile> CczSupport::Unpack(std::shared_ptr<ZBFile> file) {
    if (!file || file->GetSize() < ccz::kHeaderSize) {
        return file;
    }
    uint8_t head[ccz::kHeaderSize];
    if (file->Seek(0, 0) != 0 || file->Read(head, sizeof(head)) != sizeof(head)) {
        file->Seek(0, 0);
        return file;
    }
    // Rewinds after the peek, so a file returned unchanged is read from its beginning.
    file->Seek(0, 0);
    ccz::Header header;
    ccz::ReadHeader(head, sizeof(head), header);
    const bool plain = std::memcmp(header.magic, ccz::kPlainMagic, 4) == 0 && header.compressionType == ccz::kZlib &&
                       header.version == ccz::kPlainVersion;
    const bool ciphered = std::memcmp(header.magic, ccz::kCipheredMagic, 4) == 0 &&
                          header.compressionType == ccz::kZlib && header.version == ccz::kCipheredVersion;
    // Magic, compression type and version must all match; a known magic with another version is
    // passed through as an ordinary file.
    if (!plain && !ciphered) {
        return file;
    }
    std::shared_ptr<ZBMemoryFile> packed = AsMemoryFile(file);
    if (!packed || packed->IsClosed()) {
        return nullptr;
    }
    if (ciphered && !Decipher(packed->GetBuffer(), packed->GetSize(), header.checksum)) {
        return nullptr;
    }
    return Inflate(packed);
}

}  // namespace zubo::filesystem
