#include "engine/utils/crypto/crypto_library.h"

#include <openssl/crypto.h>
#include <openssl/provider.h>

#include <initializer_list>

#include "engine/utils/log_front.h"

namespace zubo::crypto {
namespace {

OSSL_LIB_CTX* MakeLibrary() {
    OSSL_LIB_CTX* library = OSSL_LIB_CTX_new();
    if (library == nullptr) {
        return nullptr;
    }
    for (const char* provider : {"legacy", "default"}) {
        if (OSSL_PROVIDER_load(library, provider) == nullptr) {
            common::LogError("crypto: the OpenSSL provider \"%s\" does not load", provider);
            OSSL_LIB_CTX_free(library);
            return nullptr;
        }
    }
    return library;
}

}  // namespace

// Lives as long as the process: hash and cipher objects use it until the end.
OSSL_LIB_CTX* CryptoLibrary() {
    static OSSL_LIB_CTX* library = MakeLibrary();
    return library;
}

}  // namespace zubo::crypto
