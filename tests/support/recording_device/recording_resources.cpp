/*
 * Gives textures, render surfaces and render targets bodies that log the call and do no drawing
 * work. The descriptions live in the base classes, and the logged widths and heights are read back
 * from there. Every object shares ownership of the log, so a texture can still append its
 * destruction after whatever created it has gone.
 */
#include "tests/support/recording_device/recording_resources.h"

#include <string>

#include "engine/zbimage/surface_data.h"

namespace zubo::testing {

RecordingTexture::RecordingTexture(std::shared_ptr<CallLog> log, device::TextureKind kind, uint32_t width,
                                   uint32_t height, uint32_t depth, uint32_t mipLevels, image::PixelFormat format,
                                   bool renderable)
    : DeviceTexture(kind, width, height, depth, mipLevels, format, renderable), log(std::move(log)) {}

// This body runs before the base is destroyed, so the width can still be read.
RecordingTexture::~RecordingTexture() { log->Append("Texture::Destroy", FormatArgs(width)); }

// Null levels are accepted: the log tells whether any were given, and null clears those kept from
// an earlier Init.
void RecordingTexture::Init(std::shared_ptr<image::Pyramid> given) {
    log->Append("Texture::Init", FormatArgs(given != nullptr));
    levels = std::move(given);
}

void RecordingTexture::Update(unsigned level, unsigned x, unsigned y, unsigned z,
                              std::shared_ptr<image::SurfaceData> plane, std::shared_ptr<image::VolumeData> volume,
                              bool flag) {
    // A plane shows as its size, so tests see which region went up.
    const std::string planeSize =
        plane != nullptr ? std::to_string(plane->GetWidth()) + "x" + std::to_string(plane->GetHeight()) : "none";
    // The volume is logged as present or absent and then dropped; its contents are not kept.
    log->Append("Texture::Update", FormatArgs(level, x, y, z, planeSize, volume != nullptr, flag));
    // This assignment also happens for a null plane, so an update with a volume alone leaves
    // `updated` empty.
    updated = std::move(plane);
}

void RecordingTexture::GetPixelsData(void* destination) {
    // Nothing is written to the destination, so the caller's memory keeps its old contents; the
    // log holds the pointer itself.
    log->Append("Texture::GetPixelsData", FormatArgs(destination));
}

RecordingRenderSurface::RecordingRenderSurface(std::shared_ptr<CallLog> log, uint32_t width, uint32_t height,
                                               image::PixelFormat format, uint32_t multisample)
    : DeviceRenderSurface(width, height, format, multisample), log(std::move(log)) {}

// No size is passed here: the base is given the texture, level and face, and Init logs whatever
// width and height the base then holds.
RecordingRenderSurface::RecordingRenderSurface(std::shared_ptr<CallLog> log, device::DeviceTexture* texture,
                                               uint32_t level, uint32_t face)
    : DeviceRenderSurface(RefPtr<device::DeviceTexture>(texture), level, face), log(std::move(log)) {}

void RecordingRenderSurface::Init() { log->Append("RenderSurface::Init", FormatArgs(width, height)); }

RecordingRenderTarget::RecordingRenderTarget(std::shared_ptr<CallLog> log,
                                             const RefPtr<device::DeviceRenderSurface>* colors, unsigned count,
                                             RefPtr<device::DeviceRenderSurface> depth,
                                             RefPtr<device::DeviceRenderSurface> depthSecond)
    : DeviceRenderTarget(colors, count, std::move(depth), std::move(depthSecond)), log(std::move(log)) {}

void RecordingRenderTarget::Init() { log->Append("RenderTarget::Init", FormatArgs(width, height)); }

}  // namespace zubo::testing
