#include <cmath>

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

namespace {

bool fontScaleEnabled = false;

// A channel modulated by its parent's, truncated toward zero.
uint8_t modulate(uint8_t real, uint8_t parent) { return static_cast<uint8_t>(real * parent / 255.0); }

}  // namespace

void Node::setFontScaleEnabled(bool enabled) { fontScaleEnabled = enabled; }
bool Node::isFontScaleEnabled() { return fontScaleEnabled; }

void Node::setOpacity(uint8_t opacity) {
    // A node coming back from full transparency is recomputed by the traversal.
    if (opacity != displayedOpacity && displayedOpacity == 0) {
        markTransformDirty();
    }
    realOpacity = displayedOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity = modulate(realOpacity, parentOpacity);
    updateColor();
    if (cascadeOpacityEnabled) {
        for (Node* child : children) {
            child->updateDisplayedOpacity(displayedOpacity);
        }
    }
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    if (parent != nullptr && parent->isCascadeOpacityEnabled()) {
        parentOpacity = parent->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    displayedOpacity = realOpacity;
    for (Node* child : children) {
        child->updateDisplayedOpacity(255);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == cascadeOpacityEnabled) {
        return;
    }
    cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        disableCascadeOpacity();
    }
}

void Node::setColor(const Color3B& color) {
    realColor = displayedColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor = Color3B(modulate(realColor.r, parentColor.r), modulate(realColor.g, parentColor.g),
                             modulate(realColor.b, parentColor.b));
    updateColor();
    if (cascadeColorEnabled) {
        for (Node* child : children) {
            child->updateDisplayedColor(displayedColor);
        }
    }
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (parent != nullptr && parent->isCascadeColorEnabled()) {
        parentColor = parent->getDisplayedColor();
    }
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    for (Node* child : children) {
        child->updateDisplayedColor(Color3B::WHITE);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == cascadeColorEnabled) {
        return;
    }
    cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        disableCascadeColor();
    }
}

void Node::setNeedRenderWhenNoOpacity(bool value) {
    needRenderWhenNoOpacity = value;
    if (cascadeOpacityEnabled) {
        for (Node* child : children) {
            child->setNeedRenderWhenNoOpacity(value);
        }
    }
}

bool Node::resetFontScale(float scale) {
    bool useDefault = useDefaultScaleWhenAddChild;
    useDefaultScaleWhenAddChild = false;
    if (!fontScaleEnabled) {
        return false;
    }
    float factor = originalScaleX > 0.0f ? originalScaleX : (useDefault ? 1.0f : scaleX);
    float total = factor * scale;
    if (std::fabs(effectiveFontScale - total) < 0.01f) {
        return false;
    }
    fontScale = scale;
    effectiveFontScale = total;
    for (Node* child : children) {
        if (useDefault) {
            child->setUseDefaultScaleWhenAddChild(true);
        }
        child->resetFontScale(effectiveFontScale);
        child->setUseDefaultScaleWhenAddChild(false);
    }
    return true;
}

Color4B Node::displayedColor4B(bool premultiplied) const {
    Color4B color(displayedColor.r, displayedColor.g, displayedColor.b, displayedOpacity);
    if (premultiplied) {
        const double opacity = displayedOpacity / 255.0;
        color.r = static_cast<uint8_t>(color.r * opacity);
        color.g = static_cast<uint8_t>(color.g * opacity);
        color.b = static_cast<uint8_t>(color.b * opacity);
    }
    return color;
}

}  // namespace mirel2d
