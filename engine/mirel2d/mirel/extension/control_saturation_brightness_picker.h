#pragma once

#include "engine/mirel2d/mirel/extension/control.h"
#include "engine/mirel2d/mirel/extension/control_utils.h"

namespace mirel2d {
class Sprite;
}  // namespace mirel2d

namespace mirel2d::extension {

// A square tinted with the hue on which a dragger picks saturation (across) and brightness (up).
// Its sprites live in the target node given at initialisation; it does not hold them.
class ControlSaturationBrightnessPicker : public Control {
public:
    static constexpr int kBoxPosition = 35;

    static ControlSaturationBrightnessPicker* create(Node* target, const Vec2& position);
    ~ControlSaturationBrightnessPicker() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void setEnabled(bool value) override;

    virtual float getSaturation() const { return saturation; }
    virtual float getBrightness() const { return brightness; }
    virtual Sprite* getBackground() const { return background; }
    virtual Sprite* getOverlay() const { return overlay; }
    virtual Sprite* getShadow() const { return shadow; }
    virtual Sprite* getSlider() const { return slider; }
    virtual const Vec2& getStartPos() const { return startPos; }
    virtual bool initWithTargetAndPos(Node* target, const Vec2& position);
    // Tints the square with the fully saturated, full-value colour of the hue.
    virtual void updateWithHSV(const HSV& hsv);
    virtual void updateDraggerWithHSV(const HSV& hsv);

    bool checkSliderPosition(const Vec2& location);
    void updateSliderPosition(Vec2 location);
    int getBoxPosition() const { return boxPos; }
    int getBoxSize() const { return boxSize; }

protected:
    ControlSaturationBrightnessPicker() = default;

private:
    float saturation = 0.0f;
    float brightness = 0.0f;
    Sprite* background = nullptr;
    Sprite* overlay = nullptr;
    Sprite* shadow = nullptr;
    Sprite* slider = nullptr;
    Vec2 startPos;
    int boxPos = 0;
    int boxSize = 0;
};

}  // namespace mirel2d::extension
