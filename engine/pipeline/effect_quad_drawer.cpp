/*
 * Expands stage quads into a triangle list in one reused vertex buffer and draws it with the
 * quads' material. The public Draw uploads first, then gives EffectRenderMethod a context that
 * names this object as its geometry renderer; the private Draw is the callback that issues the
 * device call. The callback relies on the buffer, format and vertex count Upload left in the
 * members, so one draw must finish before the next begins.
 */
#include "engine/pipeline/effect_quad_drawer.h"

#include <cstring>

#include "engine/device/device_buffers.h"
#include "engine/device/device_records.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/material/effect_render_method.h"
#include "engine/render/i_material.h"
#include "engine/render/render_context.h"

namespace zubo::render {

namespace {

// The two triangles of a quad whose corners run top-left, top-right, bottom-right, bottom-left.
constexpr uint32_t kTriangleCorners[6] = {0, 1, 2, 0, 2, 3};

void Append(std::vector<uint8_t>& bytes, const void* data, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

}  // namespace

// Elements must match the order and sizes that Upload appends: position, colour, texture
// coordinates. That is 12 + 4 + 8 = 24 bytes a vertex in clip space and 28 in other layouts.
device::DeviceVertexFormat* EffectQuadDrawer::Format(uint32_t layout) {
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, layout == kClipSpaceQuadLayout ? 3 : 4, 0,
                           false, false);
    declaration.AddElement(device::kUsageColor0, device::kComponentUByte, 4, 0, true, true);
    declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 2, 0, false, false);
    return device.GetVertexFormat(device::VertexLayout(declaration));
}

bool EffectQuadDrawer::Upload(const QuadDraw& draw) {
    const bool clipSpace = draw.layout == kClipSpaceQuadLayout;
    bytes.clear();
    for (uint32_t quad = draw.firstQuad; quad < draw.firstQuad + draw.quadCount; ++quad) {
        for (uint32_t corner : kTriangleCorners) {
            // Quad 2 starts at vertex 8 and yields 8, 9, 10, 8, 10, 11.
            const size_t at = size_t(quad) * 4 + corner;
            // A list too short for the requested quads refuses the whole draw before the device
            // buffer is touched.
            if (at >= draw.vertices->size()) {
                return false;
            }
            const QuadVertex& vertex = (*draw.vertices)[at];
            // Reads on from x and, below, from u, so the floats of the position and of the texture
            // coordinates must stay adjacent in QuadVertex.
            Append(bytes, &vertex.x, sizeof(float) * (clipSpace ? 3 : 4));
            Append(bytes, &vertex.color, sizeof(vertex.color));
            Append(bytes, &vertex.u, sizeof(float) * 2);
        }
    }
    vertexCount = draw.quadCount * 6;
    // The buffer grows but does not shrink: two clip-space quads need 288 bytes, and a later
    // single quad of 144 reuses them.
    if (bytes.size() > capacity || !buffer) {
        buffer = device.CreateVertexBuffer(static_cast<unsigned>(bytes.size()), 1);
        if (!buffer) {
            capacity = 0;
            return false;
        }
        buffer->Init(nullptr);
        capacity = static_cast<uint32_t>(bytes.size());
    }
    buffer->Update(0, static_cast<unsigned>(bytes.size()), bytes.data());
    format = Format(draw.layout);
    return format != nullptr;
}

// Both arguments are ignored, as the geometry is already in the members.
bool EffectQuadDrawer::Draw(const RenderGeometry&, uint32_t) {
    device::StreamBoundState streams;
    streams.vertexFormat = format;
    streams.streams[0].buffer = buffer.Get();
    streams.primitiveType = device::PrimitiveType::TriangleList;
    streams.primitiveCount = vertexCount / 3;
    streams.vertexCount = vertexCount;
    device.Draw(&streams);
    return true;
}

void EffectQuadDrawer::Draw(const QuadDraw& draw) {
    // Upload stands last because it dereferences the vertex list that the earlier tests check for
    // null.
    if (draw.material == nullptr || draw.vertices == nullptr || draw.quadCount == 0 || !Upload(draw)) {
        return;
    }
    RenderContext item;
    item.SetMaterial(draw.material);
    DrawInputs& inputs = item.GetDrawInputs();
    for (uint32_t slot = 0; slot < draw.textures.size(); ++slot) {
        if (draw.textures[slot] != nullptr) {
            // The slot number travels with the texture, so gaps survive: textures in slots 0 and 2
            // stay bound to 0 and 2.
            inputs.textures.emplace_back(slot, draw.textures[slot]);
        }
    }
    inputs.geometryRenderer = this;
    EffectRenderMethod::Instance().Draw(item);
    item.SetMaterial(nullptr);
}

}  // namespace zubo::render
