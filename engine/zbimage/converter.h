#pragma once

#include <memory>

namespace zubo::image {

class SurfaceData;
struct PixelFormat;

// Turns pixels of one format into another; each converter knows a few direct pairs, and the registry chains them.
class Converter {
public:
    virtual ~Converter();
    // Writes the converted data, or an empty pointer when the converter cannot make it, to out. The source is
    // never changed; the result has the source's width and height.
    virtual void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                         const PixelFormat* target) const = 0;
};

}  // namespace zubo::image
