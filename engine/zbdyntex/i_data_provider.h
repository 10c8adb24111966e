#pragma once

#include <cstdint>

#include "engine/zbimage/pixel_format.h"

namespace zubo::dyntex {

struct DataProviderTransform {
    float m[16];
};

// A source of pictures for a dynamic texture, frame after frame. The picture's size may change at any
// time on another thread: a texture reads the size, makes its memory for it and tells Fill the size it
// made, and Fill writes nothing that the memory was not made for.
class IDataProvider {
public:
    virtual ~IDataProvider() = default;
    virtual DataProviderTransform GetTransform() = 0;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual image::PixelFormat GetPixelFormat() = 0;
    virtual int GetProviderType() = 0;
    // A picture is there to copy.
    virtual bool IsDirty() = 0;
};

// Writes a picture into a locked Direct3D 9 texture level made for width x height pixels, rows rowPitch
// bytes apart.
class IDataProviderDX9 : public IDataProvider {
public:
    virtual void Fill(void* pixels, uint32_t rowPitch, uint32_t width, uint32_t height) = 0;
};

// Writes a picture, rows packed, into a mapped GL pixel buffer of size bytes that the texture uploads
// as width x height pixels.
class IDataProviderPBO : public IDataProvider {
public:
    virtual void Fill(void* buffer, uint32_t size, uint32_t width, uint32_t height) = 0;
    virtual uint32_t GetDataSize() = 0;
};

}  // namespace zubo::dyntex
