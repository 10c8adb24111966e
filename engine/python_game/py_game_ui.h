#pragma once

#include <cstdint>
#include <set>

#include "engine/client/interface/i_custom_ui.h"

namespace zubo::pyclient {

// The input layer "pygame": hands keys, mouse, touches, gestures and the virtual keyboard to the
// functions of the scripts' game module. Main thread only.
class PyGameUI final : public game::ICustomUI {
public:
    static constexpr const char* kName = "pygame";

    // The program's one layer, made on first use.
    static PyGameUI& Instance();

    void Update() override {}
    bool OnKeyUp(int32_t key, uint32_t modifiers) override;
    bool OnKeyDown(int32_t key, uint32_t modifiers, uint8_t repeat) override;
    bool OnData(uint32_t message, const void* data, size_t size) override;
    bool OnMouseMove(uint32_t modifiers, const toolkit::Point& position) override;
    bool OnMouseClick(int32_t button, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) override;
    bool OnMouseDown(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    bool OnMouseUp(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    bool OnMouseDrag(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    bool OnMouseWheel(uint32_t modifiers, const toolkit::Point& position, int32_t delta) override;
    // A touch is tracked from its beginning until it ends or the touches are cancelled; moves and
    // ends of touches that are not tracked do not reach the scripts' touch functions.
    bool OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    bool OnGestureBegan(const toolkit::GestureEvent& event) override;
    bool OnGestureEnded(const toolkit::GestureEvent& event) override;
    bool OnGesture(const toolkit::GestureEvent& event) override;
    // The first field holds the covered rectangle as "left top width height".
    bool OnVirtualKeyboardShow(const std::string& first, const std::string& second) override;
    bool OnVirtualKeyboardHide() override;
    bool OnChar(const toolkit::CharEvent& event) override { return false; }
    bool OnMouseDragLost(int32_t button, uint32_t modifiers, const toolkit::Point& position) override;
    bool OnTouchesLost(const toolkit::TouchList& touches, const toolkit::TouchEvent& event) override;
    void OnPointerTaken(const toolkit::Point& position) override;

    void Attach(bool value) override { passThrough = value; }
    bool IsPassThrough() const override { return passThrough; }
    const char* GetName() const override { return kName; }

    const std::set<uint32_t>& GetTrackedTouches() const { return trackedTouches; }

private:
    bool AllTracked(const toolkit::TouchList& touches) const;

    bool passThrough = false;
    std::set<uint32_t> trackedTouches;
};

}  // namespace zubo::pyclient
