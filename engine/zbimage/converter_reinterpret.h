#pragma once

#include "engine/zbimage/converter.h"

namespace zubo::image {

// The same bytes under another name: a new window over a shared block, or a copy of other kinds of storage.
class ConverterReinterpret : public Converter {
public:
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;
};

}  // namespace zubo::image
