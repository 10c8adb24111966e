#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/client/interface/i_custom_ui.h"
#include "engine/game/i_gesture.h"
#include "engine/game/i_gesture_mgr.h"

namespace zubo::game {

class IGestureHost;

// The gesture recognisers of the game, and the input layer "gesture" that feeds them every
// touch and the left mouse button as touch 0. It takes no event from the layers below.
class GestureMgr final : public IGestureMgr, public ICustomUI {
public:
    // The process-wide manager, over the running game; made on first use.
    static GestureMgr& Instance();

    explicit GestureMgr(IGestureHost& host);
    ~GestureMgr() override;
    GestureMgr(const GestureMgr&) = delete;
    GestureMgr& operator=(const GestureMgr&) = delete;

    // IGestureMgr
    void EnableGesture(int32_t type, common::IEvent* event) override;
    void DisableGesture(int32_t type) override;
    bool IsRecognized(int32_t type) override;
    bool GetParam(int32_t type, uint32_t nameHash, void* out) override;
    bool SetParam(int32_t type, uint32_t nameHash, const void* in) override;

    // The type's gesture, or null.
    IGesture* GetGesture(int32_t type) const;
    const std::vector<IGesture*>& GetActive() const { return active; }

    // ICustomUI
    void Update() override;
    bool OnKeyUp(int32_t key, uint32_t modifiers) override { return false; }
    bool OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) override { return false; }
    bool OnMouseMove(uint32_t modifiers, const toolkit::Point& position) override { return false; }
    bool OnMouseClick(int32_t button, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) override {
        return false;
    }
    bool OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    bool OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    bool OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    bool OnMouseWheel(uint32_t modifiers, const toolkit::Point& position, int32_t delta) override { return false; }
    bool OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnGestureBegan(const toolkit::GestureEvent& event) override { return false; }
    bool OnGestureEnded(const toolkit::GestureEvent& event) override { return false; }
    bool OnGesture(const toolkit::GestureEvent& event) override { return false; }
    bool OnVirtualKeyboardShow(const std::string& first, const std::string& second) override { return false; }
    bool OnVirtualKeyboardHide() override { return false; }
    bool OnChar(const toolkit::CharEvent& event) override { return false; }
    bool OnMouseDragLost(int32_t button, uint32_t modifiers, const toolkit::Point& position) override { return false; }
    bool OnTouchesLost(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override { return false; }
    void OnPointerTaken(const toolkit::Point& position) override {}
    // Always lets events through, whatever the game asks.
    void Attach(bool passThrough) override {}
    bool IsPassThrough() const override { return true; }
    const char* GetName() const override { return "gesture"; }

private:
    enum class Phase { kBegan, kMoved, kEnded, kCancelled };
    void Forward(Phase phase, const toolkit::TouchList& touches);
    // The left button as touch 0; other buttons are not touches.
    void ForwardMouse(Phase phase, int32_t button, const toolkit::Point& position);

    IGestureHost& host;
    std::vector<IGesture*> active;
    std::array<std::unique_ptr<IGesture>, kGestureTypeCount> slots;
    // The queue's ids of the gestures' events, which the queue may destroy on its own.
    std::array<uint32_t, kGestureTypeCount> eventIds{};
};

}  // namespace zubo::game
