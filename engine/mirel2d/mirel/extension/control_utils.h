#pragma once

#include <string>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {
class Node;
class Sprite;
}  // namespace mirel2d

namespace mirel2d::extension {

// Hue in degrees (-1 or not-a-number when undefined), saturation and value 0 to 1.
struct HSV {
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
};

// Channels 0 to 1.
struct RGBA {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;
};

// The colour conversions and small node helpers the extension controls share.
class ControlUtils {
public:
    // Hexcone model: a grey has the hue 0 / 0 (not-a-number), black the hue -1.
    static HSV HSVfromRGB(const RGBA& value);
    // With no saturation: grey when the hue is not-a-number, black otherwise.
    static RGBA RGBfromHSV(const HSV& value);
    // An undefined hue (not-a-number or negative) as 0, the pickers' reading of a grey.
    static double definedHue(double hue);
    static Rect RectUnion(const Rect& a, const Rect& b);
    // A sprite of the named frame at the position with the anchor, added to the target; null when
    // the frame cache has no such frame.
    static Sprite* addSpriteToTargetWithPosAndAnchor(const std::string& frameName, Node* target, const Vec2& position,
                                                     const Vec2& anchor);
};

}  // namespace mirel2d::extension
