#pragma once

#include <memory>
#include <span>

#include "engine/fx/param.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceVertexBuffer;
class DeviceVertexFormat;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::fx {
class IPipeline;
}

namespace zubo::render::stand_in {

// Stands in for the effect render method until the render methods land: draws each item on the
// real device with the item's four state blocks, through a small GLSL program of ours that fills
// a rectangle with the colour of the item's stand-in technique. The item's world matrix places the
// unit square: x = u m00 + m30, y = v m11 + m31 in clip space, depth m32 (0 near, 1 far). An item
// whose geometry has a source is drawn through that source's own Draw instead, its two-float
// positions placed by the same matrix: a VertexBuffer (kind 0) range by range, a VertexPool (kind
// 1) or a VertexPoolDynamic (kind 2) over the geometry's words.
// Installs itself as render method 0 while it lives.
class SolidRectMethod final : public RenderMethodEffect {
public:
    explicit SolidRectMethod(device::ZuboDevice& device);
    ~SolidRectMethod() override;
    SolidRectMethod(const SolidRectMethod&) = delete;
    SolidRectMethod& operator=(const SolidRectMethod&) = delete;

    void Begin() override;
    void DrawItem(RenderContext& item, std::span<const uint32_t> passes) override;
    void Draw(RenderContext& item) override;

    // The world matrix that places a rectangle of pixels (left, top, right, bottom, counted from
    // the top left of a width x height target) at a depth.
    static RenderContext::Matrix RectMatrix(int left, int top, int right, int bottom, int width, int height,
                                            float depth);

private:
    void DrawSource(const RenderGeometry& geometry);

    device::ZuboDevice& device;
    std::shared_ptr<fx::IPipeline> pipeline;
    fx::ParamList params;
    RefPtr<device::DeviceVertexBuffer> corners;
    device::DeviceVertexFormat* format = nullptr;
};

}  // namespace zubo::render::stand_in
