#pragma once

#include <cstdint>

namespace zubo::render {

class ISceneContext;
class RenderContext;
class RenderOverrides;

// A drawing effect the renderer makes for a technique type: one draw item of its own, the textures that
// item samples (its texture source), and the preparation the item needs each time before it joins a
// scene's queue. The effect owns both; Release gives them back. Main thread.
class IRenderEffect {
public:
    // The technique type it draws with: the asked type, or the type a device fallback gave.
    virtual uint32_t GetKind() const = 0;
    virtual RenderContext* GetRenderContext() = 0;
    virtual RenderOverrides* GetTextures() = 0;
    // Before the item joins the scene's queue (the view the item is seen in).
    virtual void PrepareContext(RenderContext& item, ISceneContext& scene) = 0;
    virtual void Release() = 0;

protected:
    ~IRenderEffect() = default;
};

// Where the renderer makes its effects; the render module installs one.
class IRenderEffectFactory {
public:
    // Null for a type that gives no effect.
    virtual IRenderEffect* CreateRenderEffect(uint32_t techniqueType, int32_t flag) = 0;

protected:
    ~IRenderEffectFactory() = default;
};

}  // namespace zubo::render
