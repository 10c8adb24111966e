#pragma once

#include <string>

#include "engine/terrain/chunk_texture.h"
#include "tests/support/null_texture.h"

namespace zubo::terrain::testing {

// Chunk textures while a test runs: every name loads, except those starting with "missing".
class NamedTexture final : public zubo::testing::NullTexture {
public:
    explicit NamedTexture(const char* name) : name(name) {}
    const char* GetName() override { return name.c_str(); }
    void AddRef() override { ++references; }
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
