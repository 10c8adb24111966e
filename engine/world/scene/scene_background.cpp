// The scene's background: up to two textures on a quad that fills the viewport behind the scene.
#include <algorithm>
#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/render_context.h"
#include "engine/utils/log_front.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_world_host.h"

namespace zubo::world {
namespace {

// Position, colour and one texture-coordinate pair.
constexpr uint32_t kBackgroundLayout = render::kLayoutPosition | render::kLayoutDiffuse | 0x100;
constexpr int32_t kTextureLoadFlags = -3;
constexpr uint8_t kBackgroundQueue = 0x10;

render::IRenderer* Renderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

// Each byte from 0 towards 0xFF by the parameter, clamped and truncated.
uint32_t BlendColor(float param) {
    // The clamp comes before the cast because converting a float outside the integer's range is
    // undefined. A parameter of 0.5 gives 127.5, cut to 127 (0x7F), so the colour is 0x7F7F7F7F;
    // 2.0 gives 0xFFFFFFFF.
    const float value = std::clamp(255.0f * param, 0.0f, 255.0f);
    const auto byte = static_cast<uint32_t>(value);
    return byte << 24 | byte << 16 | byte << 8 | byte;
}

}  // namespace

// Null and empty names both mean no texture: the slot's old texture is released and the call
// succeeds.
bool Scene::LoadBackgroundTexture(size_t slot, const char* texture) {
    const std::string name = texture != nullptr ? texture : "";
    if (name == backgroundNames[slot])
        return true;
    if (backgroundTextures[slot] != nullptr) {
        backgroundTextures[slot]->Release();
        // Cleared at once, so that neither the empty-name return below nor a later release meets a
        // pointer already given back.
        backgroundTextures[slot] = nullptr;
    }
    backgroundNames[slot] = name;
    if (name.empty())
        return true;
    render::IRenderer* renderer = Renderer();
    backgroundTextures[slot] =
        renderer != nullptr ? renderer->LoadTexture(name.c_str(), kTextureLoadFlags, 0, 0, nullptr, 0) : nullptr;
    if (backgroundTextures[slot] == nullptr) {
        common::LogError("Can't load texture %s", name.c_str());
        return false;
    }
    return true;
}

// The slots load in order, and a failure in the first leaves the second as it was. The quad is
// made on the first call that gets past the textures and is reused until ReleaseBackground.
bool Scene::SetBackground(const char* texture, const char* second, float param) {
    if (!LoadBackgroundTexture(0, texture) || !LoadBackgroundTexture(1, second))
        return false;
    render::IRenderer* renderer = Renderer();
    if (backgroundQuad == nullptr) {
        backgroundQuad = renderer != nullptr
                             ? renderer->CreatePrimitives(render::kPrimitiveTriangleStrip, kBackgroundLayout, 0)
                             : nullptr;
        if (backgroundQuad == nullptr) {
            common::LogError("Can't create bg primitives!");
            return false;
        }
        // Four vertices make the strip's two triangles; DrawBackground fills them in.
        backgroundQuad->Create(2, 4, 0, false);
        // The world's shared background material: screen positions, the textures by the blend rate.
        backgroundQuad->SetMaterial(GetWorldHost().GetBackgroundMaterial());
        // Drawn first, under everything else the scene's step draws.
        backgroundQuad->GetRenderContext()->SetQueueId(kBackgroundQueue);
    }
    backgroundColor = BlendColor(param);
    // The effect binds the item's texture list; the overrides keep the same textures.
    auto& bound = backgroundQuad->GetRenderContext()->GetDrawInputs().textures;
    // Emptied first, or the textures of an earlier call would stay bound beside the new ones. An
    // empty slot gets no entry, and each entry carries its own stage, so a gap does not shift the
    // other texture.
    bound.clear();
    for (uint32_t stage = 0; stage < backgroundTextures.size(); ++stage) {
        // Null is passed on as well, so that a slot emptied by this call does not keep its former
        // texture on the quad.
        backgroundQuad->SetTexture(stage, backgroundTextures[stage]);
        if (backgroundTextures[stage] != nullptr)
            bound.push_back({stage, backgroundTextures[stage]});
    }
    // No size drawn so far matches 0 by 0, so the next draw writes the vertices again. That is how
    // a new colour reaches them, as it is stored per vertex.
    backgroundFitted = {0, 0};
    return true;
}

// The first texture is required: with only the second one set, nothing is drawn.
void Scene::DrawBackground() {
    if (backgroundQuad == nullptr || !backgroundVisible || backgroundTextures[0] == nullptr)
        return;
    render::IRenderer* renderer = Renderer();
    int32_t width = 0, height = 0;
    if (renderer == nullptr || !renderer->GetMainTargetSize(&width, &height))
        return;
    // The quad is fitted to the viewport again only when its size changed.
    if (backgroundFitted != std::array<int32_t, 2>{width, height}) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // The corners go in strip order: top left, top right, bottom left, bottom right. In a 1280
        // by 720 viewport vertex 3 lies at (1280, 720) with texture coordinates (1, 1).
        backgroundQuad->SetVertexPosUV(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, backgroundColor);
        backgroundQuad->SetVertexPosUV(1, w, 0.0f, 0.0f, 1.0f, 0.0f, backgroundColor);
        backgroundQuad->SetVertexPosUV(2, 0.0f, h, 0.0f, 0.0f, 1.0f, backgroundColor);
        backgroundQuad->SetVertexPosUV(3, w, h, 0.0f, 1.0f, 1.0f, backgroundColor);
        backgroundQuad->UploadStream(0);
        backgroundFitted = {width, height};
    }
    backgroundQuad->Draw(-1, -1);
}

void Scene::ReleaseBackground() {
    for (size_t slot = 0; slot < backgroundTextures.size(); ++slot) {
        if (backgroundTextures[slot] != nullptr)
            backgroundTextures[slot]->Release();
        backgroundTextures[slot] = nullptr;
        // The name must go with the texture, or a later request for the same name would match it
        // and return without loading.
        backgroundNames[slot].clear();
    }
    if (backgroundQuad != nullptr) {
        if (render::IRenderer* renderer = Renderer())
            renderer->DestroyPrimitives(backgroundQuad);
        // With the pointers and names reset, a second call finds nothing to release, and
        // SetBackground can build everything anew.
        backgroundQuad = nullptr;
    }
}

}  // namespace zubo::world
