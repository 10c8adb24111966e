#pragma once

#include "engine/zbimage/converter.h"

namespace zubo::image {

// Converters that decode block-compressed formats. Each decodes whole blocks and writes only the pixels inside
// the image; a source that does not hold all of its blocks, or a format the converter does not know, gives an
// empty result.

// S3TC: DXT1 (and DXT1_A1), DXT3 and DXT5 to four bytes a pixel, blue first or, with redFirst, red first.
class ConverterDXTC : public Converter {
public:
    explicit ConverterDXTC(bool redFirst);
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;

private:
    bool redFirst;
};

// First-generation PVRTC to four bytes a pixel, blue or red first.
class ConverterPVRTC : public Converter {
public:
    explicit ConverterPVRTC(bool redFirst);
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;

private:
    bool redFirst;
};

// ETC1, ETC2 and EAC: colour to three bytes (four with alpha), EAC channels to 16-bit values. The blocks are
// decoded into an image padded to whole blocks, which is cut down to the source's size when it differs.
class ConverterETC : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// AMD's ATC (RGB, explicit alpha, interpolated alpha) to A8R8G8B8.
class ConverterATC : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

// 3Dc to A8R8G8B8: one channel to all four bytes, or two channels to red and green with blue rebuilt as the third
// component of a unit vector.
class Converter3DC : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

}  // namespace zubo::image
