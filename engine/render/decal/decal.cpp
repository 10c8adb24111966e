/*
 * Projects a texture onto pieces of geometry through a projector camera and keeps those pieces as
 * pooled draw items. ComputeTexCoords writes texture coordinates into the vertex bytes, AddPiece
 * sets up a draw item from the decal's current settings, and Render queues the items in use. The
 * shared state blocks, the fallback technique and the clip-to-texture matrix come from DecalMgr,
 * so its Init has to run before a decal can pick up the default technique.
 */
#include "engine/render/decal/decal.h"

#include <cstring>
#include <iterator>

#include "engine/render/camera_base.h"
#include "engine/render/decal/decal_mgr.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"

namespace zubo::render {
namespace {

// The blend presets of the render-state cache, in the order the decals number them.
constexpr BlendPreset kBlendPresets[] = {BlendPreset::Opaque, BlendPreset::Alpha, BlendPreset::Additive,
                                         BlendPreset::Multiply, BlendPreset::ColorBlend};

const StatesPtr& PresetBlend(uint32_t index) {
    RenderStateCache& cache = RenderStateCache::Instance();
    // Index 1 gives Alpha and 4 gives ColorBlend; 5 and above fall back to the cache's default
    // blend states.
    return index < std::size(kBlendPresets) ? cache.GetBlendPreset(kBlendPresets[index], true)
                                            : cache.GetDefault(kBlendSlot);
}

}  // namespace

Decal* Decal::Create(IRenderer& renderer, ITexture* texture, bool zeroToOneDepth) {
    auto* decal = new Decal(renderer, zeroToOneDepth);
    decal->SetTexture(texture);
    decal->SetBlendMode(1);
    return decal;
}

Decal::Decal(IRenderer& renderer, bool zeroToOneDepth)
    : renderer(renderer),
      camera(std::make_unique<CameraBase>(zeroToOneDepth ? DepthRange::ZeroToOne : DepthRange::MinusOneToOne)) {
    // Null asks for the manager's technique. If the manager has none yet, material stays null
    // until a later SetTechnique.
    SetTechnique(nullptr);
}

Decal::~Decal() {
    textureSet.reset();
    if (texture != nullptr) {
        texture->Release();
    }
    if (material != nullptr) {
        material->Release();
    }
    // The whole pool is deleted, including items beyond piecesInUse that were idle since
    // ClearPieces.
    for (RenderContext* piece : pieces) {
        RenderContext::Delete(piece);
    }
}

ICameraBase* Decal::GetCamera() { return camera.get(); }

void Decal::Render(ISceneContext& queue) {
    if (!visible) {
        return;
    }
    for (uint32_t i = 0; i < piecesInUse; ++i) {
        // Stamped at queue time, so a SetContextWord made after AddPiece still reaches the
        // existing pieces.
        pieces[i]->SetContextWord(contextWord);
        queue.AddRenderContext(pieces[i]);
    }
}

void Decal::SetTexture(ITexture* value) {
    // The old texture is released before the new one is referenced, so without this return setting
    // the same texture again could destroy it in between.
    if (value == texture) {
        return;
    }
    if (texture != nullptr) {
        texture->Release();
    }
    texture = value;
    if (texture != nullptr) {
        texture->AddRef();
    }
    // Made once and then updated in place, because pieces hold the set's raw address.
    if (!textureSet) {
        textureSet = std::make_unique<RenderOverrides>();
    }
    textureSet->SetTexture(0, texture);
    textureSet->SetMatrix(0, Matrix::Identity().Data());
}

void Decal::SetTechnique(ITechnique* value) {
    technique = value != nullptr ? value : DecalMgr::Instance().GetTechnique();
    if (material != nullptr) {
        material->Release();
    }
    material = technique != nullptr ? renderer.CreateMaterialFromTechnique(technique) : nullptr;
    if (material != nullptr) {
        // Decals lie on faces seen from either side.
        material->SetFlagBit2(false);
    }
    const DecalMgr& manager = DecalMgr::Instance();
    // Pieces in use were given the earlier material and need the new one; idle pooled items
    // receive it when AddPiece reuses them.
    for (uint32_t i = 0; i < piecesInUse; ++i) {
        pieces[i]->SetStates(kBlendSlot, manager.GetBlendBlock());
        pieces[i]->SetStates(kDepthSlot, manager.GetDepthBlock());
        pieces[i]->SetSamplerStates(0, manager.GetSamplerBlock());
        pieces[i]->SetMaterial(material);
    }
}

void Decal::AddPiece(const float* world, const RenderGeometry& record) {
    // With three items all in use a fourth is made; after ClearPieces the next call takes item 0
    // again.
    if (piecesInUse == pieces.size()) {
        pieces.push_back(RenderContext::New());
    }
    RenderContext& piece = *pieces[piecesInUse++];
    const DecalMgr& manager = DecalMgr::Instance();
    piece.SetStates(kDepthSlot, manager.GetDepthBlock());
    piece.SetMaterial(material);
    // The queue id and blend preset are read here, so later SetQueueOffset and SetBlendMode calls
    // affect only pieces added afterwards.
    piece.SetQueueId(GetQueueId());
    piece.SetWorldMatrix(world);
    piece.GetGeometry() = record;
    piece.SetStates(kBlendSlot, PresetBlend(blendMode));
    piece.GetDrawInputs().depthBias = kPieceDepthBias;
    piece.SetSamplerStates(0, manager.GetSamplerBlock());
    piece.SetOverrides(textureSet.get());
    piece.GetDrawInputs().textures = textureSet->GetTextures();
    piece.SetPrimaryStates(2, true);
}

void Decal::SetTextureRect(const float* minUV, const float* maxUV) {
    textureRect = {minUV[0], minUV[1], maxUV[0], maxUV[1]};
}

void Decal::GetTextureRect(float* minUV, float* maxUV) {
    minUV[0] = textureRect[0];
    minUV[1] = textureRect[1];
    maxUV[0] = textureRect[2];
    maxUV[1] = textureRect[3];
}

Matrix Decal::GetTexCoordMatrix() const {
    // Vectors multiply from the left, so the offset sits in row 3. With the rectangle (0.5, 0) to
    // (1, 0.5), the clip-space centre becomes (0.5, 0.5) in texture space and then (0.75, 0.25).
    Matrix rect = Matrix::Identity();
    rect(0, 0) = textureRect[2] - textureRect[0];
    rect(1, 1) = textureRect[3] - textureRect[1];
    rect(3, 0) = textureRect[0];
    rect(3, 1) = textureRect[1];
    return camera->GetViewMatrix() * camera->GetProjection(false) * DecalMgr::Instance().GetProjToTexture() * rect;
}

// Positions go straight to the projector's view matrix with no world matrix applied, so they must
// already be in the space that matrix takes. Camera or rectangle changes need another call.
void Decal::ComputeTexCoords(const DecalVertexList& vertices) {
    const Matrix toTexture = GetTexCoordMatrix();
    for (uint32_t i = 0; i < vertices.count; ++i) {
        uint8_t* vertex = vertices.data + static_cast<size_t>(i) * DecalVertexList::kStride;
        math3d::_Vector3<float> position;
        // The vertices are raw bytes, so memcpy avoids assuming float alignment. Vertex 2 starts
        // at byte 48 and its u and v land at bytes 64 and 68.
        std::memcpy(&position.x, vertex, sizeof(float));
        std::memcpy(&position.y, vertex + 4, sizeof(float));
        std::memcpy(&position.z, vertex + 8, sizeof(float));
        const math3d::_Vector3<float> uv = position * toTexture;
        std::memcpy(vertex + DecalVertexList::kTexCoordOffset, &uv.x, sizeof(float));
        std::memcpy(vertex + DecalVertexList::kTexCoordOffset + 4, &uv.y, sizeof(float));
    }
}

}  // namespace zubo::render
