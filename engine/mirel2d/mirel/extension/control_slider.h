#pragma once

#include <string>

#include "engine/mirel2d/mirel/extension/control.h"

namespace mirel2d {
class Sprite;
}  // namespace mirel2d

namespace mirel2d::extension {

// A horizontal slider: a background, a progress sprite cut to the value and a thumb, swapped for a
// selected thumb while dragged. Touches may be held to a narrower allowed range than the values.
class ControlSlider : public Control {
public:
    // Each answers null when a picture does not load or the slider cannot be set up.
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb, Sprite* selectedThumb);
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                                 const std::string& thumbFile, const std::string& selectedThumbFile);
    static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    ~ControlSlider() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void setEnabled(bool value) override;
    void needsLayout() override;
    // The bounding box widened by half a thumb on either side.
    bool isTouchInside(Touch* touch) const override;

    virtual bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb, Sprite* selectedThumb);
    virtual bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);
    virtual void setMaximumValue(float value);
    virtual void setValue(float value);
    virtual void setMinimumValue(float value);
    virtual float getValue() const { return value; }
    virtual float getMinimumValue() const { return minimumValue; }
    virtual float getMaximumValue() const { return maximumValue; }
    virtual float getMinimumAllowedValue() const { return minimumAllowedValue; }
    virtual void setMinimumAllowedValue(float value) { minimumAllowedValue = value; }
    virtual float getMaximumAllowedValue() const { return maximumAllowedValue; }
    virtual void setMaximumAllowedValue(float value) { maximumAllowedValue = value; }
    virtual Sprite* getThumbSprite() const { return thumbSprite; }
    virtual void setThumbSprite(Sprite* sprite);
    virtual Sprite* getSelectedThumbSprite() const { return selectedThumbSprite; }
    virtual void setSelectedThumbSprite(Sprite* sprite);
    virtual Sprite* getProgressSprite() const { return progressSprite; }
    virtual void setProgressSprite(Sprite* sprite);
    virtual Sprite* getBackgroundSprite() const { return backgroundSprite; }
    virtual void setBackgroundSprite(Sprite* sprite);

    // The touch in the slider's space, x held to the background's width.
    Vec2 locationFromTouch(Touch* touch) const;
    float valueForLocation(const Vec2& location) const;
    void sliderBegan(const Vec2& location);
    void sliderMoved(const Vec2& location);
    void sliderEnded(const Vec2& location);

protected:
    ControlSlider() = default;

private:
    float value = 0.0f;
    float minimumValue = 0.0f;
    float maximumValue = 0.0f;
    float minimumAllowedValue = 0.0f;
    float maximumAllowedValue = 0.0f;
    Sprite* thumbSprite = nullptr;
    Sprite* selectedThumbSprite = nullptr;
    Sprite* progressSprite = nullptr;
    Sprite* backgroundSprite = nullptr;
};

}  // namespace mirel2d::extension
