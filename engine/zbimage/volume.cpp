/*
 * Answers a mip level's questions from one shared volume data, and turns a missing one into 0,
 * false or an empty pointer. The functions in slices hold no state and take a plain pointer, so
 * another owner of a volume data can call them as well. Surfaces are made per request over the
 * volume's own bytes, so a flip made through a slice changes the volume itself.
 */
#include "engine/zbimage/volume.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/volume_data.h"

namespace zubo::image {

namespace slices {

// Two calls with the same index give two separate surfaces over the same bytes.
std::shared_ptr<Surface> MakeSurface(const VolumeData* volumeData, unsigned index) {
    std::shared_ptr<SurfaceData> slice = volumeData != nullptr ? volumeData->GetSlice(index) : nullptr;
    return slice != nullptr ? std::make_shared<Surface>(std::move(slice)) : nullptr;
}

uint32_t Count(const VolumeData* volumeData) { return volumeData != nullptr ? volumeData->GetSliceCount() : 0; }

// Slices before the one that refuses stay flipped; nothing is rolled back.
bool FlipEach(const VolumeData* volumeData, bool vertical) {
    // Without the sliceable test the loop would see a count of 0 and report success with nothing
    // flipped.
    if (volumeData == nullptr || !volumeData->IsSliceable()) {
        return false;
    }
    for (unsigned i = 0; i < volumeData->GetSliceCount(); ++i) {
        const std::shared_ptr<SurfaceData> slice = volumeData->GetSlice(i);
        if (slice == nullptr || !(vertical ? slice->FlipVertical() : slice->FlipHorizontal())) {
            return false;
        }
    }
    return true;
}

bool FlipDepth(const VolumeData* volumeData) {
    if (volumeData == nullptr || !volumeData->IsSliceable()) {
        return false;
    }
    const uint32_t depth = volumeData->GetDepth();
    const uint32_t slicePitch = volumeData->GetSlicePitch();
    // One slice or none is already its own mirror image, so no temporary is needed.
    if (depth < 2) {
        return true;
    }
    std::unique_ptr<uint8_t[]> temporary(new (std::nothrow) uint8_t[slicePitch]);
    if (temporary == nullptr) {
        return false;
    }
    uint8_t* data = volumeData->GetData();
    // Stopping at half the depth keeps a pair from being swapped back: with depth 5, slices 0 and
    // 4 and then 1 and 3 trade places, and slice 2 stays.
    for (uint32_t i = 0; i < depth / 2; ++i) {
        uint8_t* front = data + size_t{i} * slicePitch;
        uint8_t* back = data + size_t{depth - 1 - i} * slicePitch;
        std::memcpy(temporary.get(), front, slicePitch);
        std::memcpy(front, back, slicePitch);
        std::memcpy(back, temporary.get(), slicePitch);
    }
    return true;
}

}  // namespace slices

Volume::Volume(std::shared_ptr<VolumeData> data) : volumeData(std::move(data)) {}

uint32_t Volume::GetWidth() const { return volumeData != nullptr ? volumeData->GetWidth() : 0; }

uint32_t Volume::GetHeight() const { return volumeData != nullptr ? volumeData->GetHeight() : 0; }

uint32_t Volume::GetDepth() const { return volumeData != nullptr ? volumeData->GetDepth() : 0; }

std::shared_ptr<Surface> Volume::GetSurface(unsigned index) const {
    return slices::MakeSurface(volumeData.get(), index);
}

uint32_t Volume::GetSurfaceCount() const { return slices::Count(volumeData.get()); }

bool Volume::FlipVertical() { return slices::FlipEach(volumeData.get(), true); }

bool Volume::FlipHorizontal() { return slices::FlipEach(volumeData.get(), false); }

// the slices are made from the volume data, so they answer its new label
bool Volume::SetPixelFormat(const PixelFormat& format) {
    return volumeData != nullptr && volumeData->SetPixelFormat(format);
}

bool Volume::FlipDepth() { return slices::FlipDepth(volumeData.get()); }

std::shared_ptr<Mipmap> Volume::Convert(const PixelFormat& target) const {
    if (volumeData == nullptr) {
        return nullptr;
    }
    std::shared_ptr<VolumeData> converted = ConvertVolumeData(*volumeData, target);
    // A failed conversion gives an empty pointer, not a Volume around nothing whose sizes would
    // all read 0.
    if (converted == nullptr) {
        return nullptr;
    }
    return std::make_shared<Volume>(std::move(converted));
}

uint32_t Volume::GetRowPitch() const { return volumeData != nullptr ? volumeData->GetRowPitch() : 0; }

}  // namespace zubo::image
