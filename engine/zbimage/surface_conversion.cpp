/*
 * Converts pixel data by looking up a converter for the source and target formats, with volumes
 * handled one slice at a time through the same single-image route.
 */
#include "engine/zbimage/surface_conversion.h"

#include "engine/zbimage/converter.h"
#include "engine/zbimage/converter_registry.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/volume_data.h"

namespace zubo::image {

std::shared_ptr<SurfaceData> ConvertSurfaceData(const SurfaceData& data, const PixelFormat& target) {
    const std::shared_ptr<Converter> converter = ConverterRegistry::Instance().Find(data.GetPixelFormat(), target);
    if (converter == nullptr) {
        return nullptr;
    }
    // The converter delivers through this pointer, so it stays empty if nothing is written to it.
    std::shared_ptr<SurfaceData> result;
    converter->Convert(&result, &data, &target);
    return result;
}

std::shared_ptr<VolumeData> ConvertVolumeData(const VolumeData& volume, const PixelFormat& target) {
    // Tested first because the callback below dereferences each slice.
    if (!volume.IsSliceable()) {
        return nullptr;
    }
    return VolumeData::StackEach(volume.GetSliceCount(),
                                 [&](unsigned i) { return ConvertSurfaceData(*volume.GetSlice(i), target); });
}

}  // namespace zubo::image
