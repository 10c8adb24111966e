#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace zubo::crypto {

// A key as the ciphers take it; ARC2 also limits the effective bits of its schedule.
struct CipherKey {
    const uint8_t* bytes;
    size_t size;
    int effectiveBits;  // 0 for ciphers without the setting
};

// One OpenSSL cipher context ("AES-128-ECB", "DES-EDE3-CBC", "RC4") in the engine's library
// context, keyed once, encrypting or decrypting, without padding.
class EvpCipher {
public:
    // Null when the library has no such cipher or refuses the key.
    static std::unique_ptr<EvpCipher> Create(const char* name, const CipherKey& key, bool encrypt);
    ~EvpCipher();
    EvpCipher(const EvpCipher&) = delete;
    EvpCipher& operator=(const EvpCipher&) = delete;

    // Whole blocks for block ciphers; a chaining mode goes on from the IV last set.
    void Run(const uint8_t* in, uint8_t* out, size_t size);
    void SetIv(const uint8_t* iv);

private:
    explicit EvpCipher(EVP_CIPHER_CTX* context) : context(context) {}
    EVP_CIPHER_CTX* context;
};

}  // namespace zubo::crypto
