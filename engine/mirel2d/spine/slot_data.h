#pragma once

#include <string>

#include "engine/mirel2d/spine/color.h"

namespace spine {

// How a slot's triangles blend, numbered as files and the skeleton nodes give them.
enum class BlendMode : int { kNormal = 0, kAdditive = 1, kMultiply = 2, kScreen = 3 };

// A slot's setup pose: its bone, colour, attachment name (empty for none) and blend mode.
struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color;
    std::string attachmentName;
    BlendMode blendMode = BlendMode::kNormal;
};

// An event animations fire, with its default values.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// An event as a timeline fires it.
struct Event {
    const EventData* data = nullptr;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

}  // namespace spine
