#pragma once

#include <cstdint>

namespace zubo::render {

class ITexture;

// A texture-group resource: named sub-textures (clips) of one picture, each a texture of its own.
class ITextureGroup {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual int32_t GetClipCount() = 0;
    // The clip without a new reference, or null.
    virtual ITexture* GetClipByName(const char* name) = 0;
    virtual ITexture* GetClipByIndex(int32_t index) = 0;

protected:
    virtual ~ITextureGroup() = default;
};

}  // namespace zubo::render
