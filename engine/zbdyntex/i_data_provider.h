#pragma once

#include <cstdint>

#include "engine/zbimage/pixel_format.h"

namespace zubo::dyntex {

struct DataProviderTransform {
    float m[16];
};

// A source of pictures for a dynamic texture, frame after frame.
class IDataProvider {
public:
    virtual ~IDataProvider() = default;
    virtual DataProviderTransform GetTransform() = 0;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual image::PixelFormat GetPixelFormat() = 0;
    virtual int GetProviderType() = 0;
    // A new picture is ready.
    virtual bool IsDirty() = 0;
};

// Writes a picture into a locked Direct3D 9 texture level.
class IDataProviderDX9 : public IDataProvider {
public:
    virtual void Fill(void* pixels, uint32_t rowPitch) = 0;
};

// Writes a picture, rows packed, into a mapped GL pixel buffer of GetDataSize bytes.
class IDataProviderPBO : public IDataProvider {
public:
    virtual void Fill(void* buffer) = 0;
    virtual uint32_t GetDataSize() = 0;
};

}  // namespace zubo::dyntex
