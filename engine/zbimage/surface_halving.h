#pragma once

#include <memory>

namespace zubo::image {

class SurfaceData;

// The next mip level's pixels (each dimension halved, below 2 staying 1): the shared bilinear resampler, or, for
// the packed formats whose layout that resampler cannot keep (1, 2 and 4 bits a pixel, 16-bit and wide integer
// formats), the average of each 2 x 2 square channel by channel. Empty when neither serves the format.
std::shared_ptr<SurfaceData> HalveSurfaceData(const SurfaceData& data);

// The box average alone; empty for compressed and floating-point formats, pixels that are not 1, 2 or 4 bits or a
// whole number of bytes up to 8, and channels wider than 32 bits.
std::shared_ptr<SurfaceData> HalveSurfaceDataByBox(const SurfaceData& data);

}  // namespace zubo::image
