/*
 * Draws one decal as a unit cube placed by its node's world matrix, with a material that holds the
 * texture, texture rectangle, blend operation and colour. The constructor builds the material,
 * render context and cube; creation can fail, so Submit and the setters test for what they use.
 * Submit either queues the decal's own context or, when merging is on, hands the decal to
 * PixelDecalMerger, which may borrow that context and switch the material's macro. The single path
 * therefore sets the context up again on each call.
 */
#include "engine/world/effects/pixel_decal_object.h"

#include <cstring>

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color_f.h"
#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/shader_macro.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/pixel_decal_batch.h"
#include "engine/world/effects/pixel_decal_merger.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/sfx_render_res.h"

namespace zubo::world {
namespace {

constexpr const char* kCubeGeometryName = "PixelDecalObject - m_cube";
constexpr uint32_t kCubeTriangleList = 3;
constexpr uint32_t kCubeBufferUsage = 0;
constexpr const char* kDecalTextureParam = "Tex0";
constexpr const char* kDecalTransformParam = "TextureTransform0";
constexpr const char* kDecalBlendOpParam = "blend_op";
constexpr const char* kDecalColorParam = "DecalColor";

// The parameter ids, hashed once.
struct DecalParams {
    uint32_t texture = common::HashString(kDecalTextureParam);
    uint32_t transform = common::HashString(kDecalTransformParam);
    uint32_t blendOp = common::HashString(kDecalBlendOpParam);
    uint32_t color = common::HashString(kDecalColorParam);
};

const DecalParams& ParamIdsOfDecals() {
    static const DecalParams ids;
    return ids;
}

}  // namespace

// Takes its own reference to the texture, even when there is no renderer to build the rest. The
// merge macro starts as FALSE, the form for a cube drawn singly.
PixelDecalObject::PixelDecalObject(render::ITexture* given) : texture(given) {
    if (texture != nullptr)
        texture->AddRef();
    render::IRenderer* renderer = EngineRenderer();
    if (renderer == nullptr)
        return;
    render::ShaderMacroPtr macros(render::ShaderMacro::Create());
    if (macros != nullptr)
        macros->DeclareMacro(kMergeMacro, "FALSE");
    if (render::ITechnique* technique = renderer->CreateTechnique(kEffect, kTechnique, macros.get(), false, nullptr)) {
        material = renderer->CreateMaterialFromTechnique(technique);
        technique->Release();
    }
    if (material != nullptr)
        material->SetTexture(ParamIdsOfDecals().texture, texture, kDecalTextureParam);
    context = renderer->CreateRenderContext();
    // MakeCube writes into the context's geometry, so the context has to exist first.
    MakeCube();
    if (context != nullptr) {
        context->SetMaterial(material);
        context->SetQueueId(kSortLayer);
    }
    const Vector2 low{0, 0};
    const Vector2 high{1, 1};
    SetUVRect(low, high);
    SetBlendMode(0);
}

// Links are undone before their targets go: the context drops the material, and the binding drops
// the buffers, ahead of each release. The RefPtr members give up the cube buffers only after this
// body has run.
PixelDecalObject::~PixelDecalObject() {
    if (texture != nullptr)
        texture->Release();
    if (context != nullptr)
        context->SetMaterial(nullptr);
    if (material != nullptr)
        material->Release();
    if (binding != nullptr) {
        binding->SetStream(0, nullptr, 0);
        binding->SetIndexBuffer(nullptr);
        binding->Release();
    }
    if (context != nullptr) {
        if (render::IRenderer* renderer = EngineRenderer())
            renderer->ReleaseRenderContext(context);
    }
}

// The binding is made only once both buffers exist, so after an earlier return Submit finds no
// binding and queues nothing.
void PixelDecalObject::MakeCube() {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr || context == nullptr)
        return;
    cubeVertices = RefPtr<device::DeviceVertexBuffer>(
        device->CreateVertexBuffer(static_cast<unsigned>(sizeof(kDecalCubeCorners)), kCubeBufferUsage));
    cubeIndices = RefPtr<device::DeviceIndexBuffer>(
        device->CreateIndexBuffer(static_cast<unsigned>(sizeof(kDecalCubeTriangles)), kCubeBufferUsage));
    if (!cubeVertices || !cubeIndices)
        return;
    cubeVertices->Init(kDecalCubeCorners.data());
    cubeIndices->Init(kDecalCubeTriangles.data());
    render::VertexFormatDesc format;
    format.layout = device::GetPredefinedLayout(device::PredefinedLayout::Position);
    format.indexed = 1;
    binding = render::VertexBufferMgr::Instance().CreateVertexBuffer(format, kCubeGeometryName);
    if (binding == nullptr)
        return;
    binding->SetStream(0, cubeVertices.Get(), 0);
    binding->SetIndexBuffer(cubeIndices.Get());
    binding->SetPrimitiveType(kCubeTriangleList);
    RestoreCube();
}

// Needs a non-null context, which both callers check. Points the geometry back at this decal's own
// cube, 36 / 3 = 12 triangles over 8 vertices, since the merger may have aimed it at its pool.
void PixelDecalObject::RestoreCube() {
    render::RenderGeometry& geometry = context->GetGeometry();
    geometry.SetSource(reinterpret_cast<uintptr_t>(binding));
    geometry.SetDrawRange({0, kDecalCubeIndices / 3, 0, kDecalCubeVertices, 0, 0});
}

bool PixelDecalObject::Clip(uint8_t*, uint32_t, uint32_t* count) {
    // The cube is drawn whole; nothing is cut.
    *count = 0;
    return false;
}

// The level is an offset from kSortLayer, so -1 gives the queue just below it; the sum is cut to
// eight bits.
void PixelDecalObject::SetRenderLevel(int8_t level) {
    ownLevel = level;
    if (context != nullptr)
        context->SetQueueId(static_cast<uint8_t>(kSortLayer + level));
}

void PixelDecalObject::SetMergeMacro(bool merged) {
    const char* value = merged ? "TRUE" : "FALSE";
    if (material == nullptr)
        return;
    // The techniques are rebuilt only when the text really changes, so a decal drawn the same way
    // frame after frame does not pay for it again.
    const char* current = material->GetMacro(kMergeMacro);
    if (current != nullptr && std::strcmp(current, value) == 0)
        return;
    if (material->SetMacro(kMergeMacro, value))
        material->RebuildTechniques();
}

void PixelDecalObject::Submit(render::ISceneContext& queue, const std::vector<render::ILightBase*>&) {
    if (!drawEnabled)
        return;
    // Comes before the resource checks, so it also runs for a decal that has nothing to draw.
    DrawDebugBox();
    if (context == nullptr || binding == nullptr || material == nullptr)
        return;
    // In this branch nothing reaches the queue until PixelDecalMerger::DrawAll runs, and only the
    // first decal of each span has its context used.
    if (WorldController::Instance().GetIsSfxMergeRender()) {
        PixelDecalMerger::Instance().Add(this);
        return;
    }
    SetMergeMacro(false);
    context->SetMaterial(material);
    RestoreCube();
    if (ISpaceNode* node = GetSpaceNode())
        context->SetWorldMatrix(node->GetWorldMatrix().Data());
    queue.AddRenderContext(context);
}

// The new texture gains a reference before the old one loses its own; null is accepted and just
// drops the old one. The batch key is remade because it comes from the texture's address.
void PixelDecalObject::SetTexture(render::ITexture* value) {
    if (value == texture)
        return;
    if (value != nullptr)
        value->AddRef();
    if (texture != nullptr)
        texture->Release();
    texture = value;
    if (material != nullptr)
        material->SetTexture(ParamIdsOfDecals().texture, texture, kDecalTextureParam);
    batchKey = PixelDecalBatchKey(texture, blendMode);
}

// The colour is stored only in the material, so without one it is lost and the getters report
// white.
void PixelDecalObject::SetColor(uint32_t color) {
    const ColorF channels(color);
    const float rgba[4] = {channels.r, channels.g, channels.b, channels.a};
    if (material != nullptr)
        material->SetFloatArray(ParamIdsOfDecals().color, rgba, 4, kDecalColorParam);
}

std::array<float, 4> PixelDecalObject::GetColorFloats() {
    std::array<float, 4> rgba{1, 1, 1, 1};
    // A failed read may have touched the array, so white is written again.
    if (material != nullptr && !material->GetVarVector4(ParamIdsOfDecals().color, rgba.data()))
        rgba = {1, 1, 1, 1};
    return rgba;
}

uint32_t PixelDecalObject::GetColor() {
    const std::array<float, 4> rgba = GetColorFloats();
    return ColorF(rgba[0], rgba[1], rgba[2], rgba[3]).Pack();
}

// Kept as uMin, uMax, vMin, vMax: the corners (0.25, 0.5) and (0.75, 1) become {0.25, 0.75, 0.5,
// 1}, the same order a merged vertex carries.
bool PixelDecalObject::SetUVRect(const Vector2& minimum, const Vector2& maximum) {
    textureTransform = {minimum.x, maximum.x, minimum.y, maximum.y};
    if (material != nullptr)
        material->SetFloatArray(ParamIdsOfDecals().transform, textureTransform.data(), 4, kDecalTransformParam);
    return true;
}

bool PixelDecalObject::GetUVRect(Vector2* minimum, Vector2* maximum) {
    *minimum = {textureTransform[0], textureTransform[2]};
    *maximum = {textureTransform[1], textureTransform[3]};
    return true;
}

// The mode reaches three places that must agree: the blend_op parameter, the context's blend
// states and the batch key. An unchanged mode returns before touching them.
void PixelDecalObject::SetBlendMode(int32_t mode) {
    if (mode == blendMode)
        return;
    blendMode = mode;
    const SfxRenderRes::Float4 blendOp = SfxRenderRes::GetBlendOp(mode);
    if (material != nullptr)
        material->SetFloatArray(ParamIdsOfDecals().blendOp, blendOp.data(), 4, kDecalBlendOpParam);
    if (context != nullptr)
        context->SetStates(render::kBlendSlot, SfxRenderRes::GetBlendState(mode));
    batchKey = PixelDecalBatchKey(texture, blendMode);
}

}  // namespace zubo::world
