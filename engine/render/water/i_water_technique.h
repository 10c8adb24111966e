#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/i_ext_technique.h"

namespace zubo::render {

class IPlanarMirror;
class RenderContext;
class RenderOverrides;
class SceneContext;
struct WaterScene;

// The queue water items are drawn in.
inline constexpr uint8_t kWaterQueue = 0x60;

// A water technique as the world's water objects use it, item by item. The scene key is the scene
// context of the view the water is seen in.
class IWaterTechnique : public virtual IExtTechnique {
public:
    // The mirror of the view's first water plane; null for a view without one.
    virtual IPlanarMirror* GetMirror(SceneContext& key) = 0;
    // Null for a view the technique has not seen.
    virtual WaterScene* GetWaterScene(SceneContext& key) = 0;
    // A new draw item in queue 0x60 made ready for water; the caller deletes it (RenderContext::Delete).
    virtual RenderContext* BeginDraw() = 0;
    // New overrides holding the water's textures.
    virtual std::unique_ptr<RenderOverrides> BindTextures() = 0;
    // Called for each water item before it is drawn.
    virtual void PrepareItem(RenderContext& item, SceneContext& key) = 0;
};

}  // namespace zubo::render
