#pragma once

#include <cstdint>

namespace zubo::render {

class ITexture;

// A texture group: named textures and named clips (rectangles of those textures that draw as textures of their
// own). Lookups give no new reference; a name or index the group does not have gives null.
class ITextureGroup {
public:
    virtual void Release() = 0;
    virtual void AddRef() = 0;
    virtual int32_t GetTextureCount() = 0;
    virtual ITexture* GetTexture(const char* name) = 0;
    virtual ITexture* GetTexture(int32_t index) = 0;
    virtual int32_t GetClipCount() = 0;
    virtual ITexture* GetClip(const char* name) = 0;
    virtual ITexture* GetClip(int32_t index) = 0;

protected:
    virtual ~ITextureGroup() = default;
};

}  // namespace zubo::render
