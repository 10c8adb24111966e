#pragma once

#include "engine/zbimage/converter.h"

namespace zubo::image {

// Converters that narrow 16-bit channels to bytes: the high byte, or for signed values the high byte after moving
// -32768 to 0.

class ConverterShortToUbyte : public Converter {
public:
    explicit ConverterShortToUbyte(bool isSigned);
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;

private:
    bool isSigned;
};

// Four 16-bit channels to four bytes, order kept.
class Converter4ShortTo4Byte : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// Three 16-bit channels to three bytes, order kept.
class Converter3ShortTo3Byte : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// Two 16-bit channels to the first two of three bytes; the third is 0xFF.
class Converter2ShortTo3Ubyte : public Converter {
public:
    explicit Converter2ShortTo3Ubyte(bool isSigned);
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;

private:
    bool isSigned;
};

}  // namespace zubo::image
