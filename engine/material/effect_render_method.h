#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/material/technique_render_method.h"

namespace zubo::render {

class ISceneContext;
class RenderContext;

// The render method of all normal drawing: writes the technique's semantics from the item, its
// camera and the frame, applies the item's states and draws its geometry once per pass. Queues are
// drawn with change detection, so that what an entry shares with the one before is not redone.
class EffectRenderMethod final : public TechniqueRenderMethod {
public:
    // The one method: items' kept products name their camera pair by its key, and keys of a second
    // method would count from 1 again and name another pair.
    static EffectRenderMethod& Instance();
    EffectRenderMethod(const EffectRenderMethod&) = delete;
    EffectRenderMethod& operator=(const EffectRenderMethod&) = delete;

    void Draw(RenderContext& item) override;
    // The passes of one queue entry, as DrawQueues draws an entry after a change of technique.
    void DrawItem(RenderContext& item, std::span<const uint32_t> passes) override;
    void DrawQueues(const QueueMap& queues, uint32_t first, uint32_t end) override;

    // Camera pairs a frame may take turns over and keep their keys: the main view and its view-space
    // variant, refraction, mirrors and shadow cascades.
    static constexpr size_t kCameraKeys = 16;

private:
    class QueueDrawer;

    EffectRenderMethod() = default;

    // TFactor from the item's colour, shadow alpha, brightness and the per-frame overrides.
    void WriteColorAndScene(const RenderContext& item, ISceneContext* scene, bool shadowAlpha);
    void WriteMaterial(const RenderContext& item);
    // A number for the view and view-projection bits, the same while the pair is among the last
    // kCameraKeys met; an item's kept products name the pair they were made with by it.
    uint64_t CameraKeyOf(const float* view, const float* viewProjection);

    struct CameraKey {
        std::array<float, 32> bits{};
        uint64_t key = 0;
    };
    // Most recently met first.
    std::array<CameraKey, kCameraKeys> cameraKeys{};
    uint64_t lastCameraKey = 0;
};

// Installs the effect render method as method 0 and the debug one as method 1.
void InstallRenderMethods();

}  // namespace zubo::render
