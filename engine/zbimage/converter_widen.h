#pragma once

#include "engine/zbimage/converter.h"

namespace zubo::image {

// Converters that widen narrow channels to bytes.

// Each 4-bit channel n becomes the byte n << 4 in the same place (0xF gives 0xF0).
class Converter4444To8888 : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// 5:6:5 to three bytes by shifting, without bit replication.
class Converter565To888 : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// One byte to all four bytes of the pixel.
class Converter8To8888 : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// One bit a pixel, most significant bit first: set gives 0xFF, clear 0x00. The output is a packed block.
class Converter1To8 : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// One bit a pixel: set gives opaque white, clear opaque black. The output is a packed block.
class Converter1To8888 : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

}  // namespace zubo::image
