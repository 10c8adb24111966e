#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/zbimage/converter.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

// A chain of direct converters applied in order; the last step's format is the target by construction.
class ConverterSequence : public Converter {
public:
    void Append(const PixelFormat& target, std::shared_ptr<Converter> converter);
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;

    const std::vector<std::pair<PixelFormat, std::shared_ptr<Converter>>>& Steps() const { return steps; }

private:
    std::vector<std::pair<PixelFormat, std::shared_ptr<Converter>>> steps;
};

}  // namespace zubo::image
