#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/extension/control.h"

namespace mirel2d {
class Label;
class Sprite;
}  // namespace mirel2d

namespace mirel2d::extension {

// Minus and plus buttons that lower or raise a value by a step; holding a side repeats the step,
// slowly at first and then on every call, and the value may wrap around its range.
class ControlStepper : public Control {
public:
    enum class Part : int32_t { MINUS = 0, PLUS = 1, NONE = 2 };

    static constexpr float kRepeatDelay = 0.45f;
    static constexpr float kRepeatInterval = 0.15f;
    // Calls before every call steps; until then one call in three does.
    static constexpr int32_t kSlowCalls = 12;

    static ControlStepper* create(Sprite* minus, Sprite* plus);
    ~ControlStepper() override;

    bool initWithMinusSpriteAndPlusSprite(Sprite* minus, Sprite* plus);

    void update(float dt) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    // A lost touch stops the repeat, without the release's step.
    void onTouchCancelled(Touch* touch, Event* event) override;

    virtual void setWraps(bool value);
    virtual void setMinimumValue(double value);
    virtual void setMaximumValue(double value);
    virtual void setValue(double value);
    virtual double getValue() const { return value; }
    virtual void setStepValue(double value) { stepValue = value; }
    virtual void setValueWithSendingEvent(double value, bool send);
    virtual bool isContinuous() const { return continuous; }
    virtual Sprite* getMinusSprite() const { return minusSprite; }
    virtual void setMinusSprite(Sprite* sprite);
    virtual Sprite* getPlusSprite() const { return plusSprite; }
    virtual void setPlusSprite(Sprite* sprite);
    virtual Label* getMinusLabel() const { return minusLabel; }
    virtual void setMinusLabel(Label* label);
    virtual Label* getPlusLabel() const { return plusLabel; }
    virtual void setPlusLabel(Label* label);

    void updateLayoutUsingTouchLocation(const Vec2& location);
    void startAutorepeat();
    void stopAutorepeat();
    Part getTouchedPart() const { return touchedPart; }
    // Off, repeated steps change the value silently and only the release tells.
    void setContinuous(bool value) { continuous = value; }

protected:
    ControlStepper() = default;

private:
    double value = 0.0;
    bool continuous = false;
    bool autorepeat = false;
    bool wraps = false;
    double minimumValue = 0.0;
    double maximumValue = 0.0;
    double stepValue = 0.0;
    bool touchInside = false;
    Part touchedPart = Part::NONE;
    int32_t autorepeatCount = 0;
    Sprite* minusSprite = nullptr;
    Sprite* plusSprite = nullptr;
    Label* minusLabel = nullptr;
    Label* plusLabel = nullptr;
};

}  // namespace mirel2d::extension
