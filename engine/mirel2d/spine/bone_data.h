#pragma once

#include <string>

namespace spine {

// What a bone takes of its parent's transform.
enum class Inherit { kNormal, kOnlyTranslation, kNoRotationOrReflection, kNoScale, kNoScaleOrReflection };

// A bone's place in its parent's space. Angles in degrees.
struct BoneLocal {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
};

// A bone's setup pose; a parent always comes before its children.
struct BoneData : BoneLocal {
    int index = 0;
    std::string name;
    int parent = -1;
    float length = 0.0f;
    Inherit inherit = Inherit::kNormal;
};

}  // namespace spine
