#include "engine/zbimage/surface_conversion.h"

#include <vector>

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
    std::shared_ptr<SurfaceData> result;
    converter->Convert(&result, &data, &target);
    return result;
}

std::shared_ptr<VolumeData> ConvertVolumeData(const VolumeData& volume, const PixelFormat& target) {
    if (!volume.IsSliceable()) {
        return nullptr;
    }
    std::vector<std::shared_ptr<SurfaceData>> converted;
    converted.reserve(volume.GetSliceCount());
    for (unsigned i = 0; i < volume.GetSliceCount(); ++i) {
        std::shared_ptr<SurfaceData> slice = ConvertSurfaceData(*volume.GetSlice(i), target);
        if (slice == nullptr) {
            return nullptr;
        }
        converted.push_back(std::move(slice));
    }
    return VolumeData::Stack(converted);
}

}  // namespace zubo::image
