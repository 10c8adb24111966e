/*
 * Expands lists of four-corner quads into triangle lists in device vertex buffers and draws them
 * through the effect render method. The public Draw uploads the list when needed, describes the
 * draw in the member streams and hands over to DrawStreams, which gives this object to the render
 * method as geometry renderer; the private Draw override then issues the device call from those
 * streams. Buffers are kept per vertex list, keyed by the list's address. The box takes the same
 * path with a fixed buffer built on first use. Both paths share the streams and the scratch bytes,
 * so one draw must finish before the next is set up.
 */
#include "engine/render/pipeline/effect_quad_drawer.h"

#include "engine/device/device_buffers.h"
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

// Copies raw bytes without padding, so the order and sizes of the Append calls alone fix how a
// vertex lies in the buffer.
void Append(std::vector<uint8_t>& bytes, const void* data, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

// The box's corners by bit (x, y, z) and its faces as two triangles each, wound the same way seen from
// outside.
constexpr uint8_t kBoxTriangles[36] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                       2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
// 36 corner indices at three a triangle. DrawBox multiplies back to 36 vertices, so the table and
// this count have to change together.
constexpr uint32_t kBoxTriangleCount = 12;
constexpr uint32_t kBoxColor = 0xFFFFFFFF;

// Bytes of one vertex: 3 * 4 + 4 + 2 * 4 = 24 for clip-space quads and 4 * 4 + 4 + 2 * 4 = 28
// otherwise. It must match what Upload appends, or the offset of the first quad lands inside a
// vertex.
uint32_t Stride(uint32_t layout) {
    return static_cast<uint32_t>(sizeof(float) * (layout == kClipSpaceQuadLayout ? 3 : 4) + sizeof(uint32_t) +
                                 sizeof(float) * 2);
}

}  // namespace

// The elements are declared in the order Upload writes them: position, colour, uv. A change to one
// needs the same change in the other and in Stride.
device::DeviceVertexFormat* EffectQuadDrawer::Format(uint32_t layout) {
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, layout == kClipSpaceQuadLayout ? 3 : 4, 0,
                           false, false);
    declaration.AddElement(device::kUsageColor0, device::kComponentUByte, 4, 0, true, true);
    declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 2, 0, false, false);
    return device.GetVertexFormat(device::VertexLayout(declaration));
}

EffectQuadDrawer::Uploaded* EffectQuadDrawer::Upload(const QuadDraw& draw) {
    // A list seen for the first time gets an empty entry here; its null buffer fails the test
    // below, so it is uploaded. Map entries stay in place when others are added, so the returned
    // pointer holds until this list is erased.
    Uploaded& uploaded = uploads[draw.vertices];
    if (uploaded.buffer && uploaded.generation == draw.generation && uploaded.layout == draw.layout) {
        return &uploaded;
    }
    const bool clipSpace = draw.layout == kClipSpaceQuadLayout;
    bytes.clear();
    // An incomplete last quad is left out: ten vertices give two quads.
    for (size_t quad = 0; quad + 4 <= draw.vertices->size(); quad += 4) {
        for (uint32_t corner : kTriangleCorners) {
            const QuadVertex& vertex = (*draw.vertices)[quad + corner];
            // Copies x, y, z and, for pre-transformed quads, rhw in one go. This relies on the
            // floats standing side by side in QuadVertex, as does the copy of u and v below.
            Append(bytes, &vertex.x, sizeof(float) * (clipSpace ? 3 : 4));
            Append(bytes, &vertex.color, sizeof(vertex.color));
            Append(bytes, &vertex.u, sizeof(float) * 2);
        }
    }
    if (bytes.empty()) {
        return nullptr;
    }
    // A buffer is replaced only by a larger one. Going from three pre-transformed quads (504
    // bytes) to two (336) writes into the old buffer and keeps its capacity.
    if (bytes.size() > uploaded.capacity || !uploaded.buffer) {
        uploaded.buffer = device.CreateVertexBuffer(static_cast<unsigned>(bytes.size()), 1);
        if (!uploaded.buffer) {
            // Erasing ends the life of the entry that uploaded refers to, so nothing may touch it
            // afterwards. The next draw of the list tries again from an empty entry.
            uploads.erase(draw.vertices);
            return nullptr;
        }
        uploaded.buffer->Init(nullptr);
        uploaded.capacity = static_cast<uint32_t>(bytes.size());
    }
    uploaded.buffer->Update(0, static_cast<unsigned>(bytes.size()), bytes.data());
    uploaded.generation = draw.generation;
    uploaded.layout = draw.layout;
    return &uploaded;
}

// Both arguments are ignored: what to draw already stands in streams, filled by the quad or box
// draw under way.
bool EffectQuadDrawer::Draw(const RenderGeometry&, uint32_t) {
    device.Draw(&streams);
    return true;
}

void EffectQuadDrawer::Draw(const QuadDraw& draw) {
    // The sum is taken in size_t so that it cannot wrap at 32 bits. With firstQuad 2 and quadCount
    // 1 the list needs at least (2 + 1) * 4 = 12 vertices.
    if (draw.material == nullptr || draw.vertices == nullptr || draw.quadCount == 0 ||
        (size_t(draw.firstQuad) + draw.quadCount) * 4 > draw.vertices->size()) {
        return;
    }
    Uploaded* uploaded = Upload(draw);
    device::DeviceVertexFormat* format = uploaded != nullptr ? Format(draw.layout) : nullptr;
    if (format == nullptr) {
        return;
    }
    // Starting from a fresh state keeps the buffer and offset of the previous draw from carrying
    // over.
    streams = device::StreamBoundState();
    streams.vertexFormat = format;
    streams.streams[0].buffer = uploaded->buffer.Get();
    // The buffer holds the whole list at six vertices a quad, so quad 2 of a pre-transformed list
    // starts at byte 2 * 6 * 28 = 336.
    streams.streams[0].offset = draw.firstQuad * 6 * Stride(draw.layout);
    streams.primitiveType = device::PrimitiveType::TriangleList;
    streams.primitiveCount = draw.quadCount * 2;
    streams.vertexCount = draw.quadCount * 6;
    DrawStreams(draw.material, draw.textures);
}

void EffectQuadDrawer::DrawStreams(IMaterial* material, const std::array<ITexture*, 8>& textures) {
    RenderContext item;
    item.SetMaterial(material);
    DrawInputs& inputs = item.GetDrawInputs();
    for (uint32_t slot = 0; slot < textures.size(); ++slot) {
        // Empty slots are left out, while each texture keeps its slot number beside it, so gaps do
        // not shift the later ones.
        if (textures[slot] != nullptr) {
            inputs.textures.emplace_back(slot, textures[slot]);
        }
    }
    inputs.geometryRenderer = this;
    EffectRenderMethod::Instance().Draw(item);
    item.SetMaterial(nullptr);
}

// Builds the buffer once and keeps it. When creation fails, box stays null and the next call tries
// again.
bool EffectQuadDrawer::MakeBox() {
    if (box) {
        return true;
    }
    bytes.clear();
    const uint32_t color = device.ToDeviceColor(kBoxColor);
    for (uint8_t corner : kBoxTriangles) {
        // Each bit of the corner picks the sign on one axis: corner 5 is binary 101, which gives x
        // = 1, y = -1, z = 1.
        const float position[3] = {corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        Append(bytes, position, sizeof position);
        Append(bytes, &color, sizeof color);
    }
    box = device.CreateVertexBuffer(static_cast<unsigned>(bytes.size()), 1);
    if (!box) {
        return false;
    }
    box->Init(nullptr);
    box->Update(0, static_cast<unsigned>(bytes.size()), bytes.data());
    return true;
}

void EffectQuadDrawer::DrawBox(IMaterial* material, const std::array<ITexture*, 8>& textures) {
    if (material == nullptr || !MakeBox()) {
        return;
    }
    // Matches the vertices MakeBox writes: three floats and a colour, 16 bytes, with no uv.
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
    declaration.AddElement(device::kUsageColor0, device::kComponentUByte, 4, 0, true, true);
    device::DeviceVertexFormat* format = device.GetVertexFormat(device::VertexLayout(declaration));
    if (format == nullptr) {
        return;
    }
    streams = device::StreamBoundState();
    streams.vertexFormat = format;
    streams.streams[0].buffer = box.Get();
    streams.primitiveType = device::PrimitiveType::TriangleList;
    streams.primitiveCount = kBoxTriangleCount;
    streams.vertexCount = kBoxTriangleCount * 3;
    DrawStreams(material, textures);
}

}  // namespace zubo::render
