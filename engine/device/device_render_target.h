#pragma once

#include <array>
#include <cstdint>

#include "engine/device/device_resource.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {

class DeviceRenderSurface;

inline constexpr unsigned kMaxColorSurfaces = 4;

// Up to four colour surfaces and the depth side, bound together.
class DeviceRenderTarget : public DeviceResource {
public:
    // At most four colour surfaces are taken; the size is the first colour surface's, else the depth
    // surface's, else the second depth-side surface's.
    DeviceRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count, RefPtr<DeviceRenderSurface> depth,
                       RefPtr<DeviceRenderSurface> depthSecond);
    ~DeviceRenderTarget() override;

    // Collects the API surfaces.
    virtual void Init() = 0;

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint8_t GetColorCount() const { return colorCount; }
    const RefPtr<DeviceRenderSurface>& GetColor(unsigned index) const { return colors[index]; }
    const RefPtr<DeviceRenderSurface>& GetDepth() const { return depth; }
    const RefPtr<DeviceRenderSurface>& GetDepthSecond() const { return depthSecond; }

protected:
    uint32_t width = 0;
    uint32_t height = 0;
    std::array<RefPtr<DeviceRenderSurface>, kMaxColorSurfaces> colors;
    RefPtr<DeviceRenderSurface> depth;
    RefPtr<DeviceRenderSurface> depthSecond;
    uint8_t colorCount = 0;
};

}  // namespace zubo::device
