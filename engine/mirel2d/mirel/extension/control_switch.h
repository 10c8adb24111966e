#pragma once

#include "engine/mirel2d/mirel/extension/control.h"

namespace mirel2d {
class Label;
class Sprite;
}  // namespace mirel2d

namespace mirel2d::extension {

class ControlSwitchSprite;

// An on/off switch: a tap toggles it, a drag slides its strip and the release picks the side.
class ControlSwitch : public Control {
public:
    static constexpr float kToggleDuration = 0.2f;

    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb);
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel);
    ~ControlSwitch() override;

    bool initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb);
    bool initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    // A lost touch ends as a release would.
    void onTouchCancelled(Touch* touch, Event* event) override;
    // Dims the switch; the state and the layout stay as they are.
    void setEnabled(bool value) override;

    void setOn(bool value);
    void setOn(bool value, bool animated);
    bool isOn() const { return on; }
    bool hasMoved() const { return moved; }
    Vec2 locationFromTouch(Touch* touch) const { return getTouchLocation(touch); }
    ControlSwitchSprite* getSwitchSprite() const { return switchSprite; }

protected:
    ControlSwitch() = default;

private:
    void touchFinished(Touch* touch);

    ControlSwitchSprite* switchSprite = nullptr;
    float initialTouchXPosition = 0.0f;
    bool moved = false;
    bool on = false;
};

}  // namespace mirel2d::extension
