#pragma once

#include <cstdint>
#include <memory>

#include "engine/client/interface/i_custom_ui.h"

namespace zubo {
class IInterfaceMgr;
}
namespace zubo::utils {
class IXmlDoc;
}
namespace zubo::world {
class IScene;
}

namespace zubo::mirelui {

// A layer's place on the screen, each edge a fraction of the screen's width or height from its
// left or top (0 to 1 for the whole screen).
struct RelativeRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};

// What a layer draws: the scene of the moment, null once it is gone (the layer then draws nothing).
// A script's layer reads the scene from the script's scene object, which the layer holds.
class ILayerScene {
public:
    virtual ~ILayerScene() = default;
    virtual world::IScene* CurrentScene() = 0;
};

// The UI module ("IMIRELUI_3.1.1") as the game object drives it: an input layer of the game (it
// hands itself to the input handler under its name "mirelui"), its frame and its drawing after
// post-processing. Main thread only.
class IMirelUI : public game::ICustomUI {
public:
    // Once, during the game's start-up; false makes the start-up fail.
    virtual bool Init() = 0;
    // The module's pre-release: the director ends and every device object of the UI goes.
    virtual void Shutdown() = 0;
    virtual void Release() = 0;

    // The frame: Update (the toolkit's logic) and PostUpdate from the game's update; while
    // IsEnabled, PrePostProcess before post-processing, then RequestDraw, Render and PostDraw after it.
    virtual void PostUpdate() = 0;
    virtual void PrePostProcess() = 0;
    // The next run of the render step fills the renderer from the scene.
    virtual void RequestDraw() = 0;
    // Draws the full-screen layers, hands the render step to the engine renderer, then draws the
    // rectangle layers.
    virtual void Render() = 0;
    virtual void PostDraw() = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // World scenes drawn with the UI, each into a screen view of the engine renderer: rectangle
    // layers after the UI, full-screen ones before it. An attach answers the layer's index, or -1
    // when the renderer is missing or has no view free (or, for a rectangle layer, the rectangle is
    // not finite, inverted or its pixels pass 32 bits), changing nothing. The layer holds its scene
    // until it is detached.
    virtual int32_t AttachRenderStep(std::shared_ptr<ILayerScene> scene, const RelativeRect& rect) = 0;
    virtual void DetachLastRenderStep() = 0;
    virtual void DetachAllRenderSteps() = 0;
    virtual int32_t AttachRenderStep0(std::shared_ptr<ILayerScene> scene) = 0;
    virtual void DetachLastRenderStep0() = 0;
    virtual void DetachAllRenderSteps0() = 0;

    // Called by the module's Init with the registry; no lasting effect.
    virtual void Configure(IInterfaceMgr* registry) = 0;
    // Whether the last mouse-down or touch-began was taken by the UI.
    virtual bool IsInputClaimed() = 0;
    // True while the input is claimed, for window messages of kind 16 or 128.
    virtual bool ShouldBlockMessage(uint32_t kind) = 0;
    // The custom-UI switch and a stored flag nothing in the module reads.
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() = 0;
    virtual bool GetAuxFlag() = 0;
    virtual void SetAuxFlag(bool flag) = 0;
    // One "Texture" element per texture of the UI's texture cache, with the counts and the cache's
    // memory, in a "MirelUI" element added to the document.
    virtual void DumpTextureInfo(utils::IXmlDoc* document) = 0;
};

}  // namespace zubo::mirelui
