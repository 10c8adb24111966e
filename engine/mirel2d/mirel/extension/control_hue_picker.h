#pragma once

#include "engine/mirel2d/mirel/extension/control.h"

namespace mirel2d {
class Sprite;
}  // namespace mirel2d

namespace mirel2d::extension {

// A ring on which a dragger picks the hue. Its sprites live in the target node given at
// initialisation, not among its own children.
class ControlHuePicker : public Control {
public:
    static ControlHuePicker* create(Node* target, const Vec2& position);
    ~ControlHuePicker() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void setEnabled(bool value) override;

    virtual bool initWithTargetAndPos(Node* target, const Vec2& position);
    virtual float getHue() const { return hue; }
    // Degrees; a hue without a number reads as 0.
    virtual void setHue(float degrees);
    virtual float getHuePercentage() const { return huePercentage; }
    virtual void setHuePercentage(float percentage);
    virtual Sprite* getBackground() const { return background; }
    virtual void setBackground(Sprite* sprite);
    virtual Sprite* getSlider() const { return slider; }
    virtual void setSlider(Sprite* sprite);
    virtual const Vec2& getStartPos() const { return startPos; }

    // Takes a location on the ring (in this picker's space) and answers whether it was on it.
    bool checkSliderPosition(const Vec2& location);
    void updateSliderPosition(const Vec2& location);

protected:
    ControlHuePicker() = default;

private:
    Vec2 ringCentre() const;

    float hue = 0.0f;
    float huePercentage = 0.0f;
    Sprite* background = nullptr;
    Sprite* slider = nullptr;
    Vec2 startPos;
};

}  // namespace mirel2d::extension
