#pragma once

typedef struct ossl_lib_ctx_st OSSL_LIB_CTX;

namespace zubo::crypto {

// The engine's own OpenSSL library context with the legacy and default providers loaded (MD4 and
// the old ciphers live in the legacy one); made on first use, null when a provider cannot load.
OSSL_LIB_CTX* CryptoLibrary();

}  // namespace zubo::crypto
