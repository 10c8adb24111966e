#pragma once

#include "engine/python/pycrypto/digest.h"

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace zubo::pycrypto {

// A digest that OpenSSL computes, fetched by its name from the modules' library context.
class EvpDigest final : public Digest {
public:
    // Null when the library has no such digest.
    static std::unique_ptr<EvpDigest> Create(const char* name);
    ~EvpDigest() override;

    void Update(const uint8_t* data, size_t size) override;
    void Finish(uint8_t* out) const override;
    std::unique_ptr<Digest> Clone() const override;

private:
    explicit EvpDigest(EVP_MD_CTX* context) : context(context) {}
    EVP_MD_CTX* context;
};

}  // namespace zubo::pycrypto
