/*
 * Computes message digests through OpenSSL, with one context per object holding the running state.
 * Create fetches the algorithm and starts the context, Update feeds it, and Finish and Clone both
 * work from a copy made by CopyContext. A missing algorithm is reported as null, but a failed copy
 * throws std::bad_alloc, which callers of Finish and Clone must handle.
 */
#include "engine/python/pycrypto/evp_digest.h"

#include <openssl/evp.h>

#include <new>

#include "engine/utils/crypto/crypto_library.h"

namespace zubo::pycrypto {

using crypto::CryptoLibrary;
namespace {

// The caller owns the returned context. Freeing a null context does nothing, so one branch covers
// both a failed allocation and a failed copy.
EVP_MD_CTX* CopyContext(const EVP_MD_CTX* context) {
    EVP_MD_CTX* copy = EVP_MD_CTX_new();
    if (copy == nullptr || EVP_MD_CTX_copy_ex(copy, context) != 1) {
        EVP_MD_CTX_free(copy);
        throw std::bad_alloc();
    }
    return copy;
}

}  // namespace

std::unique_ptr<EvpDigest> EvpDigest::Create(const char* name) {
    OSSL_LIB_CTX* library = CryptoLibrary();
    EVP_MD* method = library != nullptr ? EVP_MD_fetch(library, name, nullptr) : nullptr;
    EVP_MD_CTX* context = method != nullptr ? EVP_MD_CTX_new() : nullptr;
    const bool ready = context != nullptr && EVP_DigestInit_ex2(context, method, nullptr) == 1;
    // The started context keeps its own reference to the method, so this one can go whether or not
    // the start succeeded.
    EVP_MD_free(method);
    if (!ready) {
        EVP_MD_CTX_free(context);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. The new object takes over the
    // context.
    return std::unique_ptr<EvpDigest>(new EvpDigest(context));
}

EvpDigest::~EvpDigest() { EVP_MD_CTX_free(context); }

void EvpDigest::Update(const uint8_t* data, size_t size) {
    // Skips empty input, whose data pointer may be null.
    if (size > 0) {
        EVP_DigestUpdate(context, data, size);
    }
}

// Finishing ends an OpenSSL context, so a copy is finished instead.
void EvpDigest::Finish(uint8_t* out) const {
    EVP_MD_CTX* copy = CopyContext(context);
    EVP_DigestFinal_ex(copy, out, nullptr);
    EVP_MD_CTX_free(copy);
}

std::unique_ptr<Digest> EvpDigest::Clone() const {
    return std::unique_ptr<Digest>(new EvpDigest(CopyContext(context)));
}

}  // namespace zubo::pycrypto
