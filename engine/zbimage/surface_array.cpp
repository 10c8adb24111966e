#include "engine/zbimage/surface_array.h"

#include <utility>

#include "engine/zbimage/image_log.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_halving.h"
#include "engine/zbimage/volume.h"
#include "engine/zbimage/volume_data.h"

namespace zubo::image {

namespace {

std::shared_ptr<VolumeData> StackLayers(const std::vector<std::shared_ptr<Surface>>& layers) {
    std::vector<std::shared_ptr<SurfaceData>> data;
    data.reserve(layers.size());
    for (const std::shared_ptr<Surface>& layer : layers) {
        if (layer == nullptr) {
            return nullptr;
        }
        data.push_back(layer->GetData());
    }
    return VolumeData::Stack(data);
}

}  // namespace

SurfaceArray::SurfaceArray(std::shared_ptr<VolumeData> data) { Adopt(std::move(data)); }

SurfaceArray::SurfaceArray(const std::vector<std::shared_ptr<Surface>>& layers) { Adopt(StackLayers(layers)); }

void SurfaceArray::Adopt(std::shared_ptr<VolumeData> data) {
    if (data == nullptr || !data->IsSliceable()) {
        ImageLogError("Surface array must be init with sliceable volume data.");
        return;
    }
    surfaces = slices::MakeSurfaces(data);
    volumeData = std::move(data);
}

bool SurfaceArray::Restack(const std::vector<std::shared_ptr<SurfaceData>>& layers) {
    std::shared_ptr<VolumeData> stacked = VolumeData::Stack(layers);
    if (stacked == nullptr) {
        return false;
    }
    surfaces = slices::MakeSurfaces(stacked);
    volumeData = std::move(stacked);
    return true;
}

uint32_t SurfaceArray::GetWidth() const { return surfaces.empty() ? 0 : surfaces[0]->GetWidth(); }

uint32_t SurfaceArray::GetHeight() const { return surfaces.empty() ? 0 : surfaces[0]->GetHeight(); }

uint32_t SurfaceArray::GetDepth() const { return surfaces.empty() ? 0 : surfaces[0]->GetDepth(); }

std::shared_ptr<Surface> SurfaceArray::GetSurface(unsigned index) const {
    return index < surfaces.size() ? surfaces[index] : nullptr;
}

uint32_t SurfaceArray::GetSurfaceCount() const {
    return surfaces.empty() ? 0 : static_cast<uint32_t>(surfaces.size()) * surfaces[0]->GetSurfaceCount();
}

bool SurfaceArray::ShrinkInPlace() {
    if (surfaces.empty() || !surfaces[0]->CanShrink()) {
        return false;
    }
    std::vector<std::shared_ptr<SurfaceData>> halved;
    halved.reserve(surfaces.size());
    for (const std::shared_ptr<Surface>& surface : surfaces) {
        std::shared_ptr<SurfaceData> layer = HalveSurfaceData(*surface->GetData());
        if (layer == nullptr) {
            return false;
        }
        halved.push_back(std::move(layer));
    }
    return Restack(halved);
}

std::shared_ptr<Mipmap> SurfaceArray::CreateNextLevel() const {
    if (surfaces.empty()) {
        return nullptr;
    }
    std::vector<std::shared_ptr<Surface>> next;
    next.reserve(surfaces.size());
    for (const std::shared_ptr<Surface>& surface : surfaces) {
        std::shared_ptr<Surface> layer = std::static_pointer_cast<Surface>(surface->CreateNextLevel());
        if (layer == nullptr) {
            return nullptr;
        }
        next.push_back(std::move(layer));
    }
    auto array = std::make_shared<SurfaceArray>(next);
    return array->GetSurfaceCount() != 0 ? array : nullptr;
}

bool SurfaceArray::FlipVertical() { return slices::FlipEach(surfaces, volumeData.get(), true); }

bool SurfaceArray::FlipHorizontal() { return slices::FlipEach(surfaces, volumeData.get(), false); }

bool SurfaceArray::SetPixelFormat(const PixelFormat& format) {
    return slices::Relabel(surfaces, volumeData.get(), format);
}

bool SurfaceArray::FlipDepth() { return slices::FlipDepth(volumeData.get()); }

bool SurfaceArray::MakePowerOfTwo() {
    if (surfaces.empty()) {
        return false;
    }
    std::vector<std::shared_ptr<SurfaceData>> resized;
    resized.reserve(surfaces.size());
    for (const std::shared_ptr<Surface>& surface : surfaces) {
        std::shared_ptr<SurfaceData> layer = ResizeToPowerOfTwo(*surface->GetData());
        if (layer == nullptr) {
            return false;
        }
        resized.push_back(std::move(layer));
    }
    return Restack(resized);
}

std::shared_ptr<Mipmap> SurfaceArray::Convert(const PixelFormat& target) const {
    if (volumeData == nullptr) {
        return nullptr;
    }
    std::shared_ptr<VolumeData> converted = ConvertVolumeData(*volumeData, target);
    if (converted == nullptr) {
        return nullptr;
    }
    return std::make_shared<SurfaceArray>(std::move(converted));
}

}  // namespace zubo::image
