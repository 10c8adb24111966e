/*
 * Runs OpenSSL ciphers behind a small owning object. Create fetches the cipher and has Configure
 * key a new context, and a failure at any step frees what was made and yields null. SetIv and Run
 * then work on that one context, whose chaining or stream state carries over from call to call, so
 * their order affects the output.
 */
#include "engine/utils/crypto/evp_cipher.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <climits>

#include "engine/utils/crypto/crypto_library.h"

namespace zubo::crypto {
namespace {

bool Configure(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, const CipherKey& key, bool encrypt) {
    const int direction = encrypt ? 1 : 0;
    // The cipher is chosen without a key first, because the key length can only be changed on a
    // context that has a cipher and must be settled before the key is read.
    if (EVP_CipherInit_ex2(context, cipher, nullptr, nullptr, direction, nullptr) != 1) {
        return false;
    }
    // Ciphers with a variable key length, such as RC4, accept another size; one with a fixed
    // length refuses, and Create returns null.
    if (static_cast<size_t>(EVP_CIPHER_CTX_get_key_length(context)) != key.size &&
        EVP_CIPHER_CTX_set_key_length(context, static_cast<int>(key.size)) != 1) {
        return false;
    }
    // The schedule reads the effective bits when the key arrives, so they are set first.
    if (key.effectiveBits != 0) {
        size_t bits = static_cast<size_t>(key.effectiveBits);
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_RC2_KEYBITS, &bits),
                                     OSSL_PARAM_construct_end()};
        if (EVP_CIPHER_CTX_set_params(context, params) != 1) {
            return false;
        }
    }
    // The null cipher keeps the one chosen above. With padding off, output is as long as the input
    // and no final call is needed.
    return EVP_CipherInit_ex2(context, nullptr, key.bytes, nullptr, direction, nullptr) == 1 &&
           EVP_CIPHER_CTX_set_padding(context, 0) == 1;
}

}  // namespace

std::unique_ptr<EvpCipher> EvpCipher::Create(const char* name, const CipherKey& key, bool encrypt) {
    OSSL_LIB_CTX* library = CryptoLibrary();
    EVP_CIPHER* cipher = library != nullptr ? EVP_CIPHER_fetch(library, name, nullptr) : nullptr;
    EVP_CIPHER_CTX* context = cipher != nullptr ? EVP_CIPHER_CTX_new() : nullptr;
    const bool ready = context != nullptr && Configure(context, cipher, key, encrypt);
    // The context holds its own reference to the cipher, so this one can go on success too; null
    // is accepted.
    EVP_CIPHER_free(cipher);
    if (!ready) {
        EVP_CIPHER_CTX_free(context);
        return nullptr;
    }
    return std::unique_ptr<EvpCipher>(new EvpCipher(context));
}

EvpCipher::~EvpCipher() { EVP_CIPHER_CTX_free(context); }

void EvpCipher::Run(const uint8_t* in, uint8_t* out, size_t size) {
    // OpenSSL counts in int; the step is a multiple of every block size.
    constexpr size_t kStep = size_t{1} << 30;
    // Chaining state lives in the context, so the split does not show: 2.5 GiB runs as 1, 1 and
    // 0.5 GiB.
    while (size > 0) {
        const size_t step = std::min(size, kStep);
        int written = 0;
        EVP_CipherUpdate(context, out, &written, in, static_cast<int>(step));
        in += step;
        out += step;
        size -= step;
    }
}

// Null cipher and key with direction -1 leave those settings alone and replace only the IV.
void EvpCipher::SetIv(const uint8_t* iv) { EVP_CipherInit_ex2(context, nullptr, nullptr, iv, -1, nullptr); }

}  // namespace zubo::crypto
