#pragma once

namespace spine {

// A colour of the kit: components from 0 to 1 (the readers clamp what files give).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;
};

}  // namespace spine
