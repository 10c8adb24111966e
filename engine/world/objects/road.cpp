/*
 * Turns the bytes of a road piece's vertex file into a strip of vertices and, on preparation, into
 * the objects that draw it. ReadRoadVertices fills the kind of vector a Road is built from;
 * Road::Prepare then makes a vertex buffer, a binding that points at it and a render context that
 * points at the binding. Roads take their layout and base material from a RoadRenderData held by
 * reference, so it has to outlive them.
 */
#include "engine/world/objects/road.h"

#include <cstring>

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/utils/hashing.h"

namespace zubo::world {
namespace {

constexpr size_t kRoadHeaderBytes = 16;
constexpr uint32_t kRoadBufferUsage = 0;
constexpr uint32_t kRoadCullMode = 2;
constexpr const char* kRoadGeometryName = "Road";
constexpr const char* kLightmapScaleName = "ps_lightMapScale";

render::IRenderer* RoadRenderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

}  // namespace

bool ReadRoadVertices(const uint8_t* bytes, size_t size, std::vector<RoadVertex>& out) {
    out.clear();
    if (bytes == nullptr || size < kRoadHeaderBytes)
        return false;
    uint32_t count = 0;
    std::memcpy(&count, bytes + 8, sizeof count);
    // Dividing the space instead of multiplying the count keeps a huge count from overflowing. An
    // 80 byte file has 64 bytes after the header, room for 2 vertices, so a count of 3 is refused.
    // Surplus bytes are ignored, and a count of zero succeeds with an empty vector.
    if (count > (size - kRoadHeaderBytes) / sizeof(RoadVertex))
        return false;
    out.resize(count);
    std::memcpy(out.data(), bytes + kRoadHeaderBytes, size_t{count} * sizeof(RoadVertex));
    return true;
}

RoadRenderData::~RoadRenderData() {
    if (material != nullptr)
        material->Release();
}

void RoadRenderData::Prepare() {
    if (prepared)
        return;
    // Set before the work, so a technique that fails to load is not asked for again and the
    // material stays null. The layout does not depend on the renderer and exists after the first
    // call either way.
    prepared = true;
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 4, 0, false, true);
    declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 4, 0, false, true);
    layout = std::make_shared<const device::VertexLayout>(declaration);
    render::IRenderer* renderer = RoadRenderer();
    render::ITechnique* technique =
        renderer != nullptr ? renderer->CreateTechnique(kEffect, kTechnique, nullptr, false, nullptr) : nullptr;
    if (technique == nullptr)
        return;
    material = renderer->CreateMaterialFromTechnique(technique);
    technique->Release();
}

Road::Road(RoadRenderData& shared, std::vector<RoadVertex> vertices, const std::array<render::ITexture*, 3>& textures,
           const std::array<float, 3>& lightmapScale)
    : shared(shared), vertices(std::move(vertices)), textures(textures), lightmapScale(lightmapScale) {}

Road::~Road() {
    render::IRenderer* renderer = RoadRenderer();
    // The renderer may still hold this road for preparation, so it has to drop the pointer first.
    // The context goes before the binding, whose address its geometry was given as a plain
    // integer.
    if (renderer != nullptr)
        renderer->ForgetRenderData(this);
    if (context != nullptr && renderer != nullptr)
        renderer->ReleaseRenderContext(context);
    if (binding != nullptr) {
        binding->SetStream(0, nullptr, 0);
        binding->Release();
    }
    for (render::ITexture* texture : textures) {
        if (texture != nullptr)
            texture->Release();
    }
}

uint32_t Road::GetTriangleCount() const {
    // Fewer than three vertices make no triangle, rather than a count wrapped below zero.
    return vertices.size() < kStripMinimum ? 0 : static_cast<uint32_t>(vertices.size() - 2);
}

// Each object is made only if its pointer is still null, so a call that returned early can be
// repeated and resumes at the step that failed. A road without vertices gets through with a null
// buffer and no triangles.
void Road::Prepare() {
    if (ready)
        return;
    shared.Prepare();
    render::IRenderer* renderer = RoadRenderer();
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (renderer == nullptr || device == nullptr || shared.GetLayout() == nullptr)
        return;
    const auto bytes = static_cast<unsigned>(vertices.size() * sizeof(RoadVertex));
    if (!buffer && bytes != 0) {
        buffer = RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(bytes, kRoadBufferUsage));
        // A device that made no buffer leaves the road unready: it is asked again while the road is seen.
        if (!buffer)
            return;
        buffer->Init(vertices.data());
    }
    if (binding == nullptr) {
        render::VertexFormatDesc format;
        format.layout = shared.GetLayout();
        binding = render::VertexBufferMgr::Instance().CreateVertexBuffer(format, kRoadGeometryName);
        if (binding == nullptr)
            return;
        binding->SetPrimitiveType(kTriangleStrip);
        binding->SetStream(0, buffer.Get(), 0);
    }
    if (context == nullptr) {
        context = renderer->CreateRenderContext();
        if (context == nullptr)
            return;
        if (render::IMaterial* material = shared.GetMaterial()) {
            // The lightmap scale belongs to one road, so it is set on an instance and not on the
            // shared material. Without a shared material the road still becomes ready.
            if (render::IMaterial* own = renderer->CreateMaterialInstance(material)) {
                const float scale[4] = {lightmapScale[0], lightmapScale[1], lightmapScale[2], 1.0f};
                own->SetFloatArray(common::HashString(kLightmapScaleName), scale, 4, kLightmapScaleName);
                context->SetMaterial(own);
                own->Release();
            }
        }
        context->SetPrimaryStates(kRoadCullMode, false);
        context->GetGeometry().SetSource(reinterpret_cast<uintptr_t>(binding));
        // The range takes both counts: a strip of 10 vertices is entered as 8 triangles and 10
        // vertices.
        context->GetGeometry().SetDrawRange({0, GetTriangleCount(), 0, static_cast<uint32_t>(vertices.size()), 0, 0});
        context->GetDrawInputs().depthBias = kDepthBias;
        // Samplers 0 to 2 in order; the road keeps the textures' references.
        for (uint32_t sampler = 0; sampler < textures.size(); ++sampler) {
            if (textures[sampler] != nullptr)
                context->GetDrawInputs().textures.emplace_back(sampler, textures[sampler]);
        }
    }
    ready = true;
}

}  // namespace zubo::world
