#include "engine/python/binding/buffer_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace zubo::python {
namespace {

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// An ECB context without padding, its key schedule built from a local key copy that is wiped at once.
CipherContext MakeContext(const uint8_t key[kBufferKeySize], bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (context == nullptr) {
        return nullptr;
    }
    uint8_t copy[kBufferKeySize];
    std::memcpy(copy, key, sizeof copy);
    const int ready = EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, copy, nullptr, encrypt ? 1 : 0);
    OPENSSL_cleanse(copy, sizeof copy);
    if (ready != 1 || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        return nullptr;
    }
    return context;
}

// Whole blocks only, so that ECB without padding hands every block out at once.
bool Blocks(EVP_CIPHER_CTX* context, const uint8_t* in, size_t length, uint8_t* out) {
    if (length == 0) {
        return true;
    }
    int written = 0;
    return EVP_CipherUpdate(context, out, &written, in, static_cast<int>(length)) == 1 &&
           static_cast<size_t>(written) == length;
}

void StoreLength(uint8_t* at, uint32_t length) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(length >> (8 * i));
    }
}

uint32_t LoadLength(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

BufferCipherResult EncryptBuffer(const uint8_t key[kBufferKeySize], const void* plain, size_t length,
                                 std::string& out) {
    // One block less than 4 GiB keeps every EVP length inside an int as well.
    if (length > UINT32_MAX - kBufferBlockSize || length > static_cast<size_t>(INT32_MAX) - kBufferBlockSize) {
        return BufferCipherResult::kTooLong;
    }
    const size_t blocks = (length + kBufferBlockSize - 1) / kBufferBlockSize;
    CipherContext context = MakeContext(key, true);
    if (context == nullptr) {
        return BufferCipherResult::kCipherFailed;
    }
    // Straight into `out`: a working copy would cost a fill, a copy and a wipe per byte.
    out.resize(kBufferHeaderSize + blocks * kBufferBlockSize);
    auto* output = reinterpret_cast<uint8_t*>(out.data());
    StoreLength(output, static_cast<uint32_t>(length));
    const auto* in = static_cast<const uint8_t*>(plain);
    const size_t whole = length / kBufferBlockSize * kBufferBlockSize;
    uint8_t* body = output + kBufferHeaderSize;
    if (!Blocks(context.get(), in, whole, body)) {
        return BufferCipherResult::kCipherFailed;
    }
    if (whole < length) {
        uint8_t last[kBufferBlockSize] = {};
        std::memcpy(last, in + whole, length - whole);
        const bool done = Blocks(context.get(), last, sizeof last, body + whole);
        OPENSSL_cleanse(last, sizeof last);
        if (!done) {
            return BufferCipherResult::kCipherFailed;
        }
    }
    return BufferCipherResult::kOk;
}

BufferCipherResult DecryptBuffer(const uint8_t key[kBufferKeySize], const void* encrypted, size_t length,
                                 std::string& out) {
    if (length % kBufferBlockSize != kBufferHeaderSize || length > static_cast<size_t>(INT32_MAX)) {
        return BufferCipherResult::kBadLength;
    }
    const auto* in = static_cast<const uint8_t*>(encrypted);
    const uint32_t plainLength = LoadLength(in);
    const size_t bodyLength = length - kBufferHeaderSize;
    // A well-made buffer never claims more than it holds; such a claim would read past the data.
    if (plainLength > bodyLength) {
        return BufferCipherResult::kBadLength;
    }
    CipherContext context = MakeContext(key, false);
    if (context == nullptr) {
        return BufferCipherResult::kCipherFailed;
    }
    out.resize(bodyLength);
    auto* output = reinterpret_cast<uint8_t*>(out.data());
    if (!Blocks(context.get(), in + kBufferHeaderSize, bodyLength, output)) {
        OPENSSL_cleanse(output, bodyLength);
        out.clear();
        return BufferCipherResult::kCipherFailed;
    }
    // The padding past the plain text is wiped before the string lets it go.
    OPENSSL_cleanse(output + plainLength, bodyLength - plainLength);
    out.resize(plainLength);
    return BufferCipherResult::kOk;
}

bool IsValidBufferKey(const std::string& key) {
    if (key.size() != kBufferKeySize) {
        return false;
    }
    for (char c : key) {
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

}  // namespace zubo::python
