#pragma once

#include <cstdint>

namespace zubo::render {

class ITexture;

// A texture as the effects see it: a texture and the normalised rectangle of it that is used.
class IVirtualTexture {
public:
    virtual void Release() = 0;
    virtual void AddRef() = 0;
    virtual ITexture* GetTexture() = 0;
    virtual void GetRect(float* x, float* y, float* w, float* h) = 0;
    // The texture's cache-key hash; 0 without texture.
    virtual uint32_t GetTextureId() = 0;
    // Direct 0, level of detail 1, thumbnail 2.
    virtual uint32_t GetVirtualType() = 0;
    virtual bool HasSeparateAlpha() = 0;
    // An effect's projected size ratio this frame: a thumbnail (type 2) weighs it; other kinds ignore it.
    virtual void AddProjectedSize(double) {}

protected:
    virtual ~IVirtualTexture() = default;
};

}  // namespace zubo::render
