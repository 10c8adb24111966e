/*
 * Declares a sprite that is also a tween delegate, so an action can animate its slider by calling
 * updateTweenAction. The slider position drives the layout, while the on and off positions bound
 * it and the stored pointers name the parts being placed.
 */
#pragma once

#include <string>

#include "engine/mirel2d/mirel/actions/action_tween.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d {
class Label;
class Texture2D;
}  // namespace mirel2d

namespace mirel2d::extension {

// The drawing of a switch: the "on" sprite, the thumb and the "off" sprite side by side, with
// optional labels, slid horizontally inside a mask.
class ControlSwitchSprite : public Sprite, public ActionTweenDelegate {
public:
    static constexpr float kAlphaThreshold = 0.1f;

    static ControlSwitchSprite* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                       Label* offLabel);
    ~ControlSwitchSprite() override;

    bool initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel);
    // Places the parts immediately rather than marking them for later. The on, off and thumb
    // sprites and the stencil must be set.
    void needsLayout();
    // Held between the off and the on position.
    void setSliderXPosition(float x);
    float getSliderXPosition() const { return sliderXPosition; }
    void updateTweenAction(float value, const std::string& key) override;

    virtual float getOnPosition() const { return onPosition; }
    // Stores the limit without moving the strip; the slider is held to it at the next
    // setSliderXPosition. The same goes for the off position.
    virtual void setOnPosition(float value) { onPosition = value; }
    virtual float getOffPosition() const { return offPosition; }
    virtual void setOffPosition(float value) { offPosition = value; }
    virtual Texture2D* getMaskTexture() const { return maskTexture; }
    // Replaces the stored texture only: the stencil keeps the one it was created with, and the
    // layout is not refreshed.
    virtual void setMaskTexture(Texture2D* texture);
    virtual Sprite* getOnSprite() const { return onSprite; }
    virtual void setOnSprite(Sprite* sprite);
    virtual Sprite* getOffSprite() const { return offSprite; }
    virtual void setOffSprite(Sprite* sprite);
    virtual Sprite* getThumbSprite() const { return thumbSprite; }
    virtual void setThumbSprite(Sprite* sprite);
    virtual Label* getOnLabel() const { return onLabel; }
    virtual void setOnLabel(Label* label);
    virtual Label* getOffLabel() const { return offLabel; }
    virtual void setOffLabel(Label* label);

protected:
    ControlSwitchSprite() = default;

private:
    // Horizontal shift of the strip: 0 after init, and negative towards the off side.
    float sliderXPosition = 0.0f;
    float onPosition = 0.0f;
    float offPosition = 0.0f;
    Texture2D* maskTexture = nullptr;
    Sprite* onSprite = nullptr;
    Sprite* offSprite = nullptr;
    Sprite* thumbSprite = nullptr;
    Label* onLabel = nullptr;
    Label* offLabel = nullptr;
    // Separate from the mask passed to init: it is a new sprite made from that mask's texture.
    Sprite* clipperStencil = nullptr;
};

}  // namespace mirel2d::extension
