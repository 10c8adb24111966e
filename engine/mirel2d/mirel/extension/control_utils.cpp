/*
 * Converts colours between RGB and HSV and offers small rectangle and sprite helpers, without
 * keeping any state. The two conversions share a convention for hues that have no meaning, which
 * definedHue turns into 0 for callers that need a number.
 */
#include "engine/mirel2d/mirel/extension/control_utils.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d::extension {

HSV ControlUtils::HSVfromRGB(const RGBA& value) {
    HSV out;
    const double min = std::min({value.r, value.g, value.b});
    const double max = std::max({value.r, value.g, value.b});
    out.v = max;
    const double delta = max - min;
    if (!(max > 0.0)) {
        out.s = 0.0;
        out.h = -1.0;
        return out;
    }
    out.s = delta / max;
    // The largest channel picks the hue's base. For (0.2, 0.4, 0.8) blue wins: 4 + (0.2 - 0.4) /
    // 0.6 is about 3.67, or 220 degrees, with saturation 0.75.
    if (value.r >= max) {
        out.h = (value.g - value.b) / delta;
    } else if (value.g >= max) {
        out.h = 2.0 + (value.b - value.r) / delta;
    } else {
        out.h = 4.0 + (value.r - value.g) / delta;
    }
    out.h *= 60.0;
    // Red with more blue than green lands below zero: (1, 0, 0.5) gives -30, which becomes 330. A
    // not-a-number hue fails this test and passes through.
    if (out.h < 0.0) {
        out.h += 360.0;
    }
    return out;
}

RGBA ControlUtils::RGBfromHSV(const HSV& value) {
    RGBA out;
    out.a = 1.0;
    if (!(value.s > 0.0)) {
        const double grey = std::isnan(value.h) ? value.v : 0.0;
        out.r = out.g = out.b = grey;
        return out;
    }
    // A hue without a number has no sector: it reads as red, as a grey's hue does for the pickers.
    double hue = std::isnan(value.h) || value.h >= 360.0 ? 0.0 : value.h;
    hue /= 60.0;
    const double whole = std::trunc(hue);
    // The bound keeps a hugely negative hue from overflowing the conversion to int; -1 ends in the
    // default case.
    const int sector = whole < -6.0 ? -1 : static_cast<int>(whole);
    const double fraction = hue - whole;
    // For hue 220, saturation 0.75 and value 0.8, the sector is 3 and the fraction about 0.67, so
    // p is 0.2 and q 0.4, giving back (0.2, 0.4, 0.8).
    const double p = value.v * (1.0 - value.s);
    const double q = value.v * (1.0 - value.s * fraction);
    const double t = value.v * (1.0 - value.s * (1.0 - fraction));
    switch (sector) {
        case 0:
            out.r = value.v, out.g = t, out.b = p;
            break;
        case 1:
            out.r = q, out.g = value.v, out.b = p;
            break;
        case 2:
            out.r = p, out.g = value.v, out.b = t;
            break;
        case 3:
            out.r = p, out.g = q, out.b = value.v;
            break;
        case 4:
            out.r = t, out.g = p, out.b = value.v;
            break;
        default:
            out.r = value.v, out.g = p, out.b = q;
            break;
    }
    return out;
}

// Not-a-number needs its own test because it compares false with 0.
double ControlUtils::definedHue(double hue) { return std::isnan(hue) || hue < 0.0 ? 0.0 : hue; }

Rect ControlUtils::RectUnion(const Rect& a, const Rect& b) { return a.unionWithRect(b); }

Sprite* ControlUtils::addSpriteToTargetWithPosAndAnchor(const std::string& frameName, Node* target,
                                                        const Vec2& position, const Vec2& anchor) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    // Without a target the sprite is still returned, just with no parent.
    if (target != nullptr) {
        target->addChild(sprite);
    }
    return sprite;
}

}  // namespace mirel2d::extension
