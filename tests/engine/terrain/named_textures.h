#pragma once

#include <cstdint>
#include <string>

#include "engine/terrain/chunk_texture.h"
#include "tests/support/null_texture.h"

namespace zubo::terrain::testing {

// Chunk textures while a test runs: every name loads, except those starting with "missing".
class NamedTexture final : public zubo::testing::NullTexture {
public:
    explicit NamedTexture(const char* name) : name(name) {}
    const char* GetName() override { return name.c_str(); }
    void GetSize(uint32_t* outWidth, uint32_t* outHeight) override {
        *outWidth = width;
        *outHeight = height;
    }
    void AddRef() override { ++references; }
    // What GetSize answers; a test sets it.
    uint32_t width = 0;
    uint32_t height = 0;
    void Release() override {
        if (--references == 0)
            delete this;
    }

private:
    std::string name;
    int references = 1;
};

inline render::ITexture* LoadNamedTexture(const char* name) {
    if (std::string(name).rfind("missing", 0) == 0)
        return nullptr;
    return new NamedTexture(name);
}

struct NamedTextureScope {
    NamedTextureScope() { SetChunkTextureLoader(LoadNamedTexture); }
    ~NamedTextureScope() { SetChunkTextureLoader(nullptr); }
};

}  // namespace zubo::terrain::testing
