#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zubo::python {

// The engine's buffer cipher: a 4-byte little-endian plain length, then AES-128 ECB blocks of the
// plain text, the last one padded with zero bytes.
inline constexpr size_t kBufferKeySize = 16;
inline constexpr size_t kBufferHeaderSize = 4;
inline constexpr size_t kBufferBlockSize = 16;

enum class BufferCipherResult {
    kOk,
    // Not 4 more than a multiple of 16, or a stored length past the decrypted bytes.
    kBadLength,
    // The plain text is too long for the 32-bit length field.
    kTooLong,
    kCipherFailed,
};

// The key is copied and the copy wiped once the key schedule is built. Both write into `out`
// directly, so no working copy of the plain text is left; decrypting wipes the padding it drops.
BufferCipherResult EncryptBuffer(const uint8_t key[kBufferKeySize], const void* plain, size_t length, std::string& out);
BufferCipherResult DecryptBuffer(const uint8_t key[kBufferKeySize], const void* encrypted, size_t length,
                                 std::string& out);

// 16 printable ASCII characters.
bool IsValidBufferKey(const std::string& key);

}  // namespace zubo::python
