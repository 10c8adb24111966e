/*
 * Creates, copies and subtracts the records that describe a skeleton and its images. Every
 * create() passes a new object and its initialiser to autoreleasedIfInitialised. The arithmetic is
 * in BaseData::subtract, which turns two transforms into the step between them and picks the
 * direction and number of turns of a rotation.
 */
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"

namespace mirelstudio {
namespace {

// For types that have no init(): the initialiser given here reports success every time.
template <typename T>
T* made() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) T(), [](T*) { return true; });
}

// pi as the double constant, 2 pi as applied in single precision.
using versions::kPi;
constexpr float kTwoPiSingle = static_cast<float>(2 * kPi);

// Takes off or adds one turn at most, so the result is within half a turn only for inputs within
// one and a half. A skew of 3.5 becomes 3.5 - 6.2832 = -2.7832, the same angle reached the other
// way round.
float shorterWay(float skew) {
    if (skew > kPi) {
        return skew - kTwoPiSingle;
    }
    if (skew < -kPi) {
        return skew + kTwoPiSingle;
    }
    return skew;
}

}  // namespace

BaseData* BaseData::create() { return made<BaseData>(); }

// Covers the transform and colour only; a BoneData copied through this keeps its own name, parent
// and displays.
void BaseData::copy(const BaseData* node) {
    x = node->x;
    y = node->y;
    zOrder = node->zOrder;
    scaleX = node->scaleX;
    scaleY = node->scaleY;
    skewX = node->skewX;
    skewY = node->skewY;
    extraTurns = node->extraTurns;
    hasColor = node->hasColor;
    a = node->a;
    r = node->r;
    g = node->g;
    b = node->b;
}

// Leaves zOrder and extraTurns of this object untouched.
void BaseData::subtract(BaseData* from, BaseData* to, bool limit) {
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;
    // This object's own flag counts too, so once set it stays set when the object is reused for
    // later steps. The differences may be negative: alpha from 255 to 55 gives -200.
    if (hasColor || from->hasColor || to->hasColor) {
        a = to->a - from->a;
        r = to->r - from->r;
        g = to->g - from->g;
        b = to->b - from->b;
        hasColor = true;
    } else {
        a = r = g = b = 0;
        hasColor = false;
    }
    if (limit) {
        skewX = shorterWay(skewX);
        skewY = shorterWay(skewY);
    }
    // Added after the limit, which would otherwise take a turn off again. With one extra turn,
    // differences of 0.5 and -0.5 become about 6.7832 and -6.7832; the opposite signs keep skewX =
    // -skewY.
    if (to->extraTurns != 0) {
        skewX = static_cast<float>(skewX + 2 * kPi * to->extraTurns);
        skewY = static_cast<float>(skewY - 2 * kPi * to->extraTurns);
    }
}

void BaseData::setColor(const mirel2d::Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

// The casts keep the low eight bits, so channels come back unchanged only from 0 to 255.
mirel2d::Color4B BaseData::getColor() {
    return mirel2d::Color4B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                            static_cast<uint8_t>(a));
}

DisplayData* DisplayData::create() { return made<DisplayData>(); }

// "hero.body.png" gives "hero.body"; a name without a point is returned whole.
std::string DisplayData::changeDisplayToTexture(const std::string& displayName) {
    const size_t point = displayName.find_last_of('.');
    return point == std::string::npos ? displayName : displayName.substr(0, point);
}

void DisplayData::copy(DisplayData* displayData) {
    if (displayData != this) {
        displayName = displayData->displayName;
    }
    displayType = displayData->displayType;
}

SpriteDisplayData* SpriteDisplayData::create() { return made<SpriteDisplayData>(); }

void SpriteDisplayData::copy(DisplayData* displayData) {
    DisplayData::copy(displayData);
    // A source of another kind still passes on its name and type, and the skin transform here
    // stays as it was.
    if (auto* sprite = dynamic_cast<SpriteDisplayData*>(displayData)) {
        skinTransform.copy(&sprite->skinTransform);
    }
}

ArmatureDisplayData* ArmatureDisplayData::create() { return made<ArmatureDisplayData>(); }

ParticleDisplayData* ParticleDisplayData::create() { return made<ParticleDisplayData>(); }

BoneData* BoneData::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) BoneData(),
                                              [](BoneData* bone) { return bone->init(); });
}

// An estimate: strings count by capacity, and each display at the size of the base type.
size_t BoneData::GetMemSize() const {
    size_t size = sizeof(*this) + name.capacity() + parentName.capacity() + 4 * displays.capacity();
    for (const DisplayData* display : displays) {
        size += sizeof(DisplayData) + display->displayName.capacity();
    }
    return size;
}

ArmatureData* ArmatureData::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) ArmatureData(),
                                              [](ArmatureData* armature) { return armature->init(); });
}

ContourData* ContourData::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) ContourData(),
                                              [](ContourData* contour) { return contour->init(); });
}

TextureData* TextureData::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) TextureData(),
                                              [](TextureData* texture) { return texture->init(); });
}

}  // namespace mirelstudio
