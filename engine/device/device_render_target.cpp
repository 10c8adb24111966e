/*
 * Gathers the surfaces bound together and takes the target's size from the first one present,
 * without comparing the others.
 */
#include "engine/device/device_render_target.h"

#include <algorithm>

#include "engine/device/device_render_surface.h"

namespace zubo::device {

DeviceRenderTarget::DeviceRenderTarget(const RefPtr<DeviceRenderSurface>* given, unsigned count,
                                       RefPtr<DeviceRenderSurface> depth, RefPtr<DeviceRenderSurface> depthSecond)
    : depth(std::move(depth)), depthSecond(std::move(depthSecond)) {
    colorCount = static_cast<uint8_t>(given != nullptr ? std::min(count, kMaxColorSurfaces) : 0);
    // A null array has made the count 0, so nothing is read from it.
    std::copy_n(given, colorCount, colors.begin());
    // Needs this->, since the parameters of the same names have been moved from.
    for (const RefPtr<DeviceRenderSurface>* source : {&colors[0], &this->depth, &this->depthSecond}) {
        if (*source) {
            width = (*source)->GetWidth();
            height = (*source)->GetHeight();
            break;
        }
    }
}

DeviceRenderTarget::~DeviceRenderTarget() = default;

}  // namespace zubo::device
