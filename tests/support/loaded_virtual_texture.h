#pragma once

#include <array>
#include <cstdint>

#include "engine/render/i_texture.h"
#include "engine/render/i_virtual_texture.h"

namespace zubo::testing {

// A virtual texture over a texture a test double loaded: its rectangle and kind as the test sets them,
// the projected sizes added up; it gives the texture back at its last release.
class LoadedVirtualTexture final : public render::IVirtualTexture {
public:
    // Takes over the caller's reference to the texture, which may be null.
    explicit LoadedVirtualTexture(render::ITexture* texture, std::array<float, 4> rect = {0.0f, 0.0f, 1.0f, 1.0f},
                                  uint32_t type = 0)
        : texture(texture), rect(rect), type(type) {}
    void Release() override {
        if (--references == 0)
            delete this;
    }
    void AddRef() override { ++references; }
    render::ITexture* GetTexture() override { return texture; }
    void GetRect(float* x, float* y, float* w, float* h) override {
        *x = rect[0];
        *y = rect[1];
        *w = rect[2];
        *h = rect[3];
    }
    uint32_t GetTextureId() override { return 0; }
    uint32_t GetVirtualType() override { return type; }
    bool HasSeparateAlpha() override { return texture != nullptr && texture->HasSeparateAlpha(); }
    void AddProjectedSize(double ratio) override { projected += ratio; }

    render::ITexture* texture;
    std::array<float, 4> rect;
    uint32_t type;
    double projected = 0.0;
    int references = 1;

private:
    ~LoadedVirtualTexture() override {
        if (texture != nullptr)
            texture->Release();
    }
};

}  // namespace zubo::testing
