#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/editor-support/timeline/frame.h"

namespace mirel2d {
class Sprite;
}

namespace mirelstudio::timeline {

class VisibleFrame : public Frame {
public:
    static VisibleFrame* create();

    void setVisible(bool value) { visible = value; }
    bool isVisible() const { return visible; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    VisibleFrame* clone() override;

protected:
    bool visible = true;
};

// Shows a sprite frame of that name, else the texture file, on a sprite node; the sprite's blend
// function survives the change.
class TextureFrame : public Frame {
public:
    static TextureFrame* create();

    void setTextureName(std::string name) { textureName = std::move(name); }
    std::string getTextureName() const { return textureName; }

    // Keeps the node as the sprite too when it is one.
    void setNode(mirel2d::Node* target) override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    TextureFrame* clone() override;

protected:
    mirel2d::Sprite* sprite = nullptr;
    std::string textureName;
};

// Tweens the three channels (each wrapping at 256); its alpha is not applied, opacity being the
// alpha frames' business.
class ColorFrame : public Frame {
public:
    static ColorFrame* create();

    void setColor(const mirel2d::Color3B& value) { color = value; }
    const mirel2d::Color3B& getColor() const { return color; }
    void setAlpha(uint8_t value) { alpha = value; }
    uint8_t getAlpha() const { return alpha; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    ColorFrame* clone() override;

protected:
    void onApply(float percent) override;

    uint8_t alpha = 255;
    mirel2d::Color3B color{255, 255, 255};
    int32_t betweenAlpha = 0;
    int32_t betweenRed = 0;
    int32_t betweenGreen = 0;
    int32_t betweenBlue = 0;
};

// Sets the opacity on every application, also when it stays the same.
class AlphaFrame : public Frame {
public:
    static AlphaFrame* create();

    void setAlpha(uint8_t value) { alpha = value; }
    uint8_t getAlpha() const { return alpha; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    AlphaFrame* clone() override;

protected:
    void onApply(float percent) override;

    uint8_t alpha = 255;
    int32_t betweenAlpha = 0;
};

class ZOrderFrame : public Frame {
public:
    static ZOrderFrame* create();

    void setZOrder(int32_t value) { zOrder = value; }
    int32_t getZOrder() const { return zOrder; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    ZOrderFrame* clone() override;

protected:
    int32_t zOrder = 0;
};

}  // namespace mirelstudio::timeline
