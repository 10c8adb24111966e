/*
 * Keeps a decal's built triangles, its counted effect and its debug box. DecalObjMgr's build reads
 * the triangles back through GetVertices while the decal is not stale, and otherwise stores new
 * ones through SetVertices, which clears the stale mark.
 */
#include "engine/world/effects/decal_object_base.h"

#include <algorithm>

#include "engine/math3d/bounding_box.h"
#include "engine/render/i_technique.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_world_host.h"

namespace zubo::world {
namespace {

constexpr size_t kDecalVertexBytes = 24;

}  // namespace

bool DecalObjectBase::GetVertices(uint8_t* vertices, uint32_t capacity, uint32_t* count) const {
    const size_t cached = vertexCache.size() / kDecalVertexBytes;
    // All or nothing: a cache of 9 vertices with room for 6 copies none and reports 0.
    if (cached > capacity) {
        *count = 0;
        return false;
    }
    *count = static_cast<uint32_t>(cached);
    std::copy(vertexCache.begin(), vertexCache.end(), vertices);
    return true;
}

void DecalObjectBase::SetVertices(const uint8_t* vertices, uint32_t count) {
    vertexCache.clear();
    // An empty result leaves the stale mark as it was, so a stale decal that produced no triangles
    // is tried again at the next build.
    if (count == 0)
        return;
    vertexCache.assign(vertices, vertices + size_t{count} * kDecalVertexBytes);
    stale = false;
}

DecalObjectBase::~DecalObjectBase() {
    if (effect != nullptr)
        effect->Release();
    if (debugBox != nullptr) {
        if (render::IRenderer* renderer = EngineRenderer())
            renderer->DestroyPrimitives(debugBox);
    }
}

void DecalObjectBase::Release() {
    // Done first, because the base release may end the object's life.
    DecalObjFactory::Instance().Forget(this);
    VisibleObject<IDecalObject>::Release();
}

void DecalObjectBase::SetSpaceNode(ISpaceNode* node) {
    VisibleObject<IDecalObject>::SetSpaceNode(node);
    if (node != nullptr)
        node->SetBoundingBox(math3d::BoundingBox::FromCenter({0, 0, 0}, {0.5f, 0.5f, 0.5f}), kLocalSpace);
}

void DecalObjectBase::SetEffect(render::ITechnique* value) {
    // The new reference is taken before the old one is dropped, so setting the same effect again
    // cannot destroy it in between.
    if (value != nullptr)
        value->AddRef();
    if (effect != nullptr)
        effect->Release();
    effect = value;
}

void DecalObjectBase::SetEffectFile(const char* path) {
    if (effect != nullptr) {
        effect->Release();
        effect = nullptr;
    }
    render::IRenderer* renderer = EngineRenderer();
    if (path != nullptr && *path != '\0' && renderer != nullptr)
        effect = renderer->CreateTechniqueByFullName(path);
}

void DecalObjectBase::SetDebugDraw(bool on) {
    if (on && debugBox == nullptr)
        debugBox = GetWorldHost().CreateBoxLines();
    // If no box could be made the flag stays off, and a later call tries again.
    debugShown = on && debugBox != nullptr;
    RefreshDebugBox();
}

void DecalObjectBase::RefreshDebugBox() {
    ISpaceNode* node = GetSpaceNode();
    if (IsDebugDraw() && node != nullptr)
        GetWorldHost().DrawBoxLines(node->GetBoundingBox(kWorldSpace), *debugBox);
}

void DecalObjectBase::DrawDebugBox() {
    if (IsDebugDraw())
        debugBox->Draw(-1, -1);
}

}  // namespace zubo::world
