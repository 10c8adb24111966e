/*
 * Keeps a stack of equal layers as one volume data and runs the mipmap operations on it layer by
 * layer. Halving, widening to powers of two and converting build a whole new volume first, so a
 * failure part way leaves the old layers as they were. Flips and relabelling go straight to the
 * held volume data. The pointer is either null or refers to data that was sliceable when Adopt
 * took it, and both constructors go through Adopt.
 */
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

// A null entry gives the stacker an empty data instead of being dereferenced; Adopt then reports
// the failed stack and the array stays empty.
std::shared_ptr<VolumeData> StackLayers(const std::vector<std::shared_ptr<Surface>>& layers) {
    return VolumeData::StackEach(static_cast<unsigned>(layers.size()),
                                 [&](unsigned i) { return layers[i] != nullptr ? layers[i]->GetData() : nullptr; });
}

// A new layer made from each slice in turn, stacked into one new volume data; empty at the first that fails.
template <typename Make>
std::shared_ptr<VolumeData> StackEach(const VolumeData& volume, Make make) {
    // The slice is dereferenced unchecked, so callers first make sure that the array has layers.
    return VolumeData::StackEach(volume.GetSliceCount(), [&](unsigned i) { return make(*volume.GetSlice(i)); });
}

std::shared_ptr<SurfaceData> Halve(const SurfaceData& layer) { return HalveSurfaceData(layer); }

std::shared_ptr<SurfaceData> Widen(const SurfaceData& layer) { return ResizeToPowerOfTwo(layer); }

}  // namespace

SurfaceArray::SurfaceArray(std::shared_ptr<VolumeData> data) { Adopt(std::move(data)); }

SurfaceArray::SurfaceArray(const std::vector<std::shared_ptr<Surface>>& layers) { Adopt(StackLayers(layers)); }

void SurfaceArray::Adopt(std::shared_ptr<VolumeData> data) {
    // A failed stacking arrives here as null, so both constructors end in the same message and the
    // same empty state.
    if (data == nullptr || !data->IsSliceable()) {
        ImageLogError("Surface array must be init with sliceable volume data.");
        return;
    }
    volumeData = std::move(data);
}

bool SurfaceArray::CanShrink() const {
    // Layer 0 can speak for the others because all layers share one size and format.
    const std::shared_ptr<Surface> first = GetSurface(0);
    return first != nullptr && first->CanShrink();
}

// An array holds only sliceable data, so it is empty exactly when it has no layer.
uint32_t SurfaceArray::GetWidth() const { return GetSurfaceCount() != 0 ? volumeData->GetWidth() : 0; }

uint32_t SurfaceArray::GetHeight() const { return GetSurfaceCount() != 0 ? volumeData->GetHeight() : 0; }

// Layers do not count as depth: an array of 6 layers has depth 1 and surface count 6.
uint32_t SurfaceArray::GetDepth() const { return GetSurfaceCount() != 0 ? 1 : 0; }

std::shared_ptr<Surface> SurfaceArray::GetSurface(unsigned index) const {
    return slices::MakeSurface(volumeData.get(), index);
}

uint32_t SurfaceArray::GetSurfaceCount() const { return slices::Count(volumeData.get()); }

bool SurfaceArray::ShrinkInPlace() {
    if (!CanShrink()) {
        return false;
    }
    // CanShrink has already found a layer 0, so the volume data is not null here.
    std::shared_ptr<VolumeData> halved = StackEach(*volumeData, Halve);
    if (halved == nullptr) {
        return false;
    }
    // The pointer is exchanged and the old bytes are not overwritten, so another holder of the
    // former volume data still sees the unhalved layers.
    volumeData = std::move(halved);
    return true;
}

std::shared_ptr<Mipmap> SurfaceArray::CreateNextLevel() const {
    if (!CanShrink()) {
        return nullptr;
    }
    std::shared_ptr<VolumeData> halved = StackEach(*volumeData, Halve);
    return halved != nullptr ? std::make_shared<SurfaceArray>(std::move(halved)) : nullptr;
}

bool SurfaceArray::FlipVertical() { return slices::FlipEach(volumeData.get(), true); }

bool SurfaceArray::FlipHorizontal() { return slices::FlipEach(volumeData.get(), false); }

// the layers are made from the volume data, so they answer its new label
bool SurfaceArray::SetPixelFormat(const PixelFormat& format) {
    return volumeData != nullptr && volumeData->SetPixelFormat(format);
}

bool SurfaceArray::FlipDepth() { return slices::FlipDepth(volumeData.get()); }

bool SurfaceArray::MakePowerOfTwo() {
    // A count of 0 also stands for null volume data, which must not reach the dereference below.
    if (GetSurfaceCount() == 0) {
        return false;
    }
    std::shared_ptr<VolumeData> resized = StackEach(*volumeData, Widen);
    if (resized == nullptr) {
        return false;
    }
    volumeData = std::move(resized);
    return true;
}

std::shared_ptr<Mipmap> SurfaceArray::Convert(const PixelFormat& target) const {
    // Only null needs a test here, since ConvertVolumeData tests for itself whether the volume can
    // be sliced.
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
