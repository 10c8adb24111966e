#pragma once

#include "engine/zbimage/converter.h"

namespace zubo::image {

// Two-dimensional ASTC through the ASTC decoding library: four channels of 8 bits, or of 16 bits when wide,
// red first or blue first.
class ConverterASTC : public Converter {
public:
    ConverterASTC(bool wide, bool redFirst);
    void Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                 const PixelFormat* target) const override;

private:
    bool wide;
    bool redFirst;
};

// The decoding library's internal-error hook: reports the place through ImageLogError and returns.
void ASTCInternalError(const char* file, int line);

}  // namespace zubo::image
