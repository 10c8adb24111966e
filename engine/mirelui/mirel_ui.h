#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirelui/interface/i_mirel_ui.h"
#include "engine/render/render_step.h"
#include "engine/render/interface/i_renderer.h"

namespace mirel2d {
class Director;
class GLViewImpl;
class PackingSpriteFrameMgr;
}  // namespace mirel2d

namespace zubo::device {
class ID3DDevice;
}

namespace zubo::mirelui {

// The engine log channel of the UI's lines ("MIRELUI").
inline constexpr int32_t kUILogChannel = 14;

class MirelEngineCaches;
class MirelUIRenderStep;
class ZuboMirelRenderer;

// The UI module's object ("IMIRELUI_3.1.1"): it owns the toolkit's director and window view,
// installs the toolkit's engine back ends, turns the window's input into toolkit events and draws
// the UI through a render step that the engine renderer runs after post-processing. One instance
// per process; main thread only.
class MirelUI final : public IMirelUI, public render::IDeviceCallback {
public:
    // A world scene drawn with the UI into a screen view of the engine renderer.
    struct Layer {
        std::shared_ptr<ILayerScene> scene;
        uint8_t view;
    };

    static MirelUI& Instance();

    // game::ICustomUI
    // The toolkit's logic step: delta time, scheduler, scene switch, autorelease pool.
    void Update() override;
    bool OnKeyUp(int32_t key, uint32_t modifiers) override;
    // Backspace (8) also deletes backward in the attached text field; a repeated key sends nothing
    // more and answers false.
    bool OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) override;
    bool OnData(uint32_t, const void*, size_t) override { return false; }
    // With mouse-as-touch on, a held button also moves touch 0.
    bool OnMouseMove(uint32_t modifiers, const toolkit::Point& position) override;
    // A double click is a move; the window sends no single clicks.
    bool OnMouseClick(int32_t button, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) override;
    // With mouse-as-touch on, the button also begins touch 0; the input is claimed when the mouse
    // event or the touch was taken.
    bool OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    bool OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    // The window's moves with a button held.
    bool OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    // The delta (120 a notch) as the scroll's x, its y 0.
    bool OnMouseWheel(uint32_t modifiers, const toolkit::Point& position, int32_t delta) override;
    // Each touch goes to the view on its own; the answer is whether any was taken.
    bool OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnGestureBegan(const toolkit::GestureEvent&) override { return false; }
    bool OnGestureEnded(const toolkit::GestureEvent&) override { return false; }
    bool OnGesture(const toolkit::GestureEvent&) override { return false; }
    bool OnVirtualKeyboardShow(const std::string&, const std::string&) override { return false; }
    bool OnVirtualKeyboardHide() override { return false; }
    // A character for the attached text field as its UTF-8 bytes (a surrogate pair joined into
    // one); backspace (8) sends nothing. Answers whether the text input has any delegate.
    bool OnChar(const toolkit::CharEvent& event) override;
    bool OnMouseDragLost(int32_t, uint32_t, const toolkit::Point&) override { return false; }
    bool OnTouchesLost(const toolkit::TouchList&, const toolkit::TouchEvent&) override { return false; }
    void OnPointerTaken(const toolkit::Point&) override {}
    void Attach(bool passing) override { passThrough = passing; }
    bool IsPassThrough() const override { return passThrough; }
    const char* GetName() const override { return "mirelui"; }

    // IMirelUI
    // Installs the back ends and the factories, applies the options, makes the director and its
    // view of the window's size, and starts the animation; true.
    bool Init() override;
    // Ends the director and lets go of it, the view, the renderer's pooled buffers, the device
    // layer and every layer's view; the next Director::getInstance makes a new director.
    void Shutdown() override;
    void Release() override {}
    void PostUpdate() override {}
    void PrePostProcess() override {}
    void RequestDraw() override { drawRequested = true; }
    void Render() override;
    void PostDraw() override {}
    bool IsEnabled() override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    int32_t AttachRenderStep(std::shared_ptr<ILayerScene> scene, const RelativeRect& rect) override;
    void DetachLastRenderStep() override;
    void DetachAllRenderSteps() override;
    int32_t AttachRenderStep0(std::shared_ptr<ILayerScene> scene) override;
    void DetachLastRenderStep0() override;
    void DetachAllRenderSteps0() override;
    void Configure(IInterfaceMgr*) override {}
    bool IsInputClaimed() override { return inputClaimed; }
    bool ShouldBlockMessage(uint32_t kind) override { return inputClaimed && (kind == 16 || kind == 128); }
    void SetActive(bool active) override { customUIActive = active; }
    bool IsActive() override { return customUIActive; }
    bool GetAuxFlag() override { return auxFlag; }
    void SetAuxFlag(bool flag) override { auxFlag = flag; }
    void DumpTextureInfo(utils::IXmlDoc* document) override;

    // render::IDeviceCallback: the animation stops while the device is lost; when it is back the
    // view takes the window's size, keeping its design size and policy, and the animation starts.
    void OnDeviceLost() override;
    void OnDeviceRestored() override;

    // What the render step runs: the visit pass when a draw was requested, then the render pass.
    void RunRenderStep();
    // One touch of id 0 at the window point, as the scripts' mock touches give it.
    bool MockTouch(bool began, int32_t x, int32_t y);

    mirel2d::Director* GetDirector() const { return director; }
    mirel2d::GLViewImpl* GetView() const { return view; }
    ZuboMirelRenderer* GetDeviceLayer() const { return deviceLayer.get(); }
    const std::shared_ptr<MirelUIRenderStep>& GetRenderStep() const { return renderStep; }
    const std::vector<Layer>& GetFullScreenLayers() const { return fullScreenLayers; }
    const std::vector<Layer>& GetRectLayers() const { return rectLayers; }
    const std::vector<RelativeRect>& GetRects() const { return rects; }
    bool IsDrawRequested() const { return drawRequested; }
    bool IsMouseAsTouch() const { return mouseAsTouch; }
    void SetMouseAsTouch(bool value) { mouseAsTouch = value; }

private:
    // The manager of the configured groups becomes the toolkit's; it goes before the director.
    void InstallMergedFrames();
    void RemoveMergedFrames();
    MirelUI();
    ~MirelUI() override;

    // The mouse event at the window point, placed in the view's points as the view places touches.
    bool DispatchMouse(int32_t kind, int32_t button, const toolkit::Point& position, float scrollX);
    bool MouseTouch(int32_t phase, const toolkit::Point& position);
    bool Touches(int32_t phase, const toolkit::TouchList& touches);
    void DrawLayer(const Layer& layer, const RelativeRect* rect, int32_t width, int32_t height);
    void DetachLast(std::vector<Layer>& layers);

    mirel2d::Director* director = nullptr;
    mirel2d::GLViewImpl* view = nullptr;
    std::unique_ptr<ZuboMirelRenderer> deviceLayer;
    std::unique_ptr<MirelEngineCaches> caches;
    // The merged sprite frames' pages, installed while the director lives.
    mirel2d::PackingSpriteFrameMgr* mergedFrames = nullptr;
    device::ID3DDevice* deviceService = nullptr;
    bool mouseAsTouch = true;
    bool mouseTouchActive = false;
    bool inputClaimed = false;
    bool customUIActive = false;
    bool enabled = true;
    bool auxFlag = false;
    bool drawRequested = false;
    bool passThrough = false;
    // The high half of a surrogate pair, until its low half arrives.
    char16_t highSurrogate = 0;
    std::shared_ptr<MirelUIRenderStep> renderStep;
    std::vector<Layer> fullScreenLayers;
    std::vector<Layer> rectLayers;
    std::vector<RelativeRect> rects;
};

// The step the engine renderer runs for the UI in each frame the game draws it.
class MirelUIRenderStep final : public render::ICustomStep {
public:
    explicit MirelUIRenderStep(MirelUI& ui) : ui(ui) {}
    void Render() override { ui.RunRenderStep(); }

private:
    MirelUI& ui;
};

}  // namespace zubo::mirelui
