#pragma once

#include "engine/zbimage/converter.h"

namespace zubo::image {

// Converters that move whole bytes or bit fields around without changing their values.

// Three bytes in, four out: an opaque alpha byte on top.
class ConverterMSBAlpha : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// Four bytes in, three out: the top byte dropped.
class ConverterStripMSBAlpha : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// Exchanges two 8-bit channels, counted from the most significant (0).
class ConverterSwapChannel : public Converter {
public:
    ConverterSwapChannel(int bytesPerPixel, int channelA, int channelB);
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;

private:
    int bytesPerPixel;
    int channelA;
    int channelB;
};

// The four bytes of each pixel in reverse order.
class ConverterRevert8888 : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// The four nibbles of each 16-bit pixel in reverse order.
class ConverterRevert4444 : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// Rotates each pixel: left for a positive shift, right for a negative one.
template <typename T>
class ConverterShift : public Converter {
public:
    explicit ConverterShift(int shift);
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;

private:
    int shift;
};

}  // namespace zubo::image
