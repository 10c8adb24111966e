#pragma once

// The providers of one 32-bit picture that is kept elsewhere (a player's frame buffer, a map view's
// page) and may change size on another thread at any time. Every answer comes from one read of the
// picture under its keeper's lock, and a copy writes only into texture memory made for the picture's own
// size: a picture that changed size since the texture made its memory is skipped, and the texture's next
// update makes its memory again at the new size.

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::dyntex {

// The pictures' 32-bit pixels, bytes blue, green, red and alpha (the GL path) or unused (Direct3D 9).
inline constexpr image::PixelFormat kFramePixelFormatPBO{0x0810203080820500ull};
inline constexpr image::PixelFormat kFramePixelFormatDX9{0x0810203080820100ull};
inline constexpr uint32_t kFrameBytesPerPixel = 4;
inline constexpr int kProviderTypePBO = 0;
inline constexpr int kProviderTypeDX9 = 3;

// One picture in rows of width x 4 bytes without gaps; null pixels: no picture.
struct PixelFrame {
    const uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

// A picture read under its keeper's lock, which this holds: the picture stays as it is while it lives.
// keep holds the keeper (one the provider only points at) until the lock has been given back.
struct LockedFrame {
    std::shared_ptr<void> keep;
    std::unique_lock<std::mutex> lock;
    PixelFrame frame;
};

// The picture's bytes, 0 without one; a size that does not fit 32 bits counts as none.
uint32_t FrameDataSize(const PixelFrame& frame);

// Copies the picture into memory made for width x height pixels: rows rowPitch bytes apart (the bytes
// between them untouched), or packed into a buffer of size bytes. False, with nothing written, when there
// is no picture or it is not of that size or does not fit.
bool CopyFrameRows(const PixelFrame& frame, void* pixels, uint32_t rowPitch, uint32_t width, uint32_t height);
bool CopyFrameBlock(const PixelFrame& frame, void* buffer, uint32_t size, uint32_t width, uint32_t height);

DataProviderTransform IdentityTransform();

template <typename Refinement>
class FrameProvider : public Refinement {
public:
    DataProviderTransform GetTransform() final { return IdentityTransform(); }
    uint32_t GetWidth() final { return LockFrame().frame.width; }
    uint32_t GetHeight() final { return LockFrame().frame.height; }
    bool IsDirty() final { return LockFrame().frame.pixels != nullptr; }

protected:
    // The current picture under its keeper's lock; an empty frame when there is none, or no keeper.
    virtual LockedFrame LockFrame() = 0;
};

class FrameProviderDX9 : public FrameProvider<IDataProviderDX9> {
public:
    image::PixelFormat GetPixelFormat() final { return kFramePixelFormatDX9; }
    int GetProviderType() final { return kProviderTypeDX9; }
    void Fill(void* pixels, uint32_t rowPitch, uint32_t width, uint32_t height) final;
};

class FrameProviderPBO : public FrameProvider<IDataProviderPBO> {
public:
    image::PixelFormat GetPixelFormat() final { return kFramePixelFormatPBO; }
    int GetProviderType() final { return kProviderTypePBO; }
    uint32_t GetDataSize() final { return FrameDataSize(LockFrame().frame); }
    void Fill(void* buffer, uint32_t size, uint32_t width, uint32_t height) final;
};

}  // namespace zubo::dyntex
