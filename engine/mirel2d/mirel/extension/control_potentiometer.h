#pragma once

#include <string>

#include "engine/mirel2d/mirel/extension/control.h"

namespace mirel2d {
class ProgressTimer;
class Sprite;
}  // namespace mirel2d

namespace mirel2d::extension {

// A rotary knob: a track, a progress timer that fills with the value and a thumb that turns with
// it. Dragging around the centre changes the value by the angle swept, a whole turn for the range.
class ControlPotentiometer : public Control {
public:
    static ControlPotentiometer* create(const std::string& backgroundFile, const std::string& progressFile,
                                        const std::string& thumbFile);
    ~ControlPotentiometer() override;

    bool initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* track, ProgressTimer* progress, Sprite* thumb);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void setEnabled(bool value) override;
    // Within the smaller half side of the progress timer's position.
    bool isTouchInside(Touch* touch) const override;

    virtual Sprite* getThumbSprite() const { return thumbSprite; }
    virtual void setThumbSprite(Sprite* sprite);
    virtual ProgressTimer* getProgressTimer() const { return progressTimer; }
    virtual void setProgressTimer(ProgressTimer* timer);
    virtual const Vec2& getPreviousLocation() const { return previousLocation; }
    virtual void setPreviousLocation(const Vec2& location) { previousLocation = location; }

    void setValue(float value);
    float getValue() const { return value; }
    void setMinimumValue(float value);
    float getMinimumValue() const { return minimumValue; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return maximumValue; }

    void potentiometerBegan(const Vec2& location);
    void potentiometerMoved(const Vec2& location);
    void potentiometerEnded(const Vec2& location);
    static float distanceBetweenPointAndPoint(const Vec2& a, const Vec2& b);
    // Degrees from the second line to the first, measured from the vertical axis.
    static float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(const Vec2& beginA,
                                                                                    const Vec2& endA,
                                                                                    const Vec2& beginB,
                                                                                    const Vec2& endB);

protected:
    ControlPotentiometer() = default;

private:
    float value = 0.0f;
    float minimumValue = 0.0f;
    float maximumValue = 0.0f;
    Sprite* thumbSprite = nullptr;
    ProgressTimer* progressTimer = nullptr;
    Vec2 previousLocation;
};

}  // namespace mirel2d::extension
