#pragma once

#include <memory>

namespace zubo::image {

class SurfaceData;
class VolumeData;
struct PixelFormat;

// A converted copy through the converter registry; empty when no converter serves the pair. A caller that replaces
// pixels in place keeps its old data when the result is empty.
std::shared_ptr<SurfaceData> ConvertSurfaceData(const SurfaceData& data, const PixelFormat& target);
// Every slice converted, then stacked; empty when the volume is not sliceable or any slice fails.
std::shared_ptr<VolumeData> ConvertVolumeData(const VolumeData& volume, const PixelFormat& target);

}  // namespace zubo::image
