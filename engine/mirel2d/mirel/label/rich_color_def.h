#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"

namespace mirel2d {

// Ten colours, 0xRRGGBB, that markup picks by index.
using RichColorTable = std::array<uint32_t, 10>;

inline Color3B colorFromRgb(uint32_t rgb) {
    return Color3B(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

inline uint32_t rgbOf(const Color3B& color) {
    return (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | uint32_t{color.b};
}

// The named colour tables of marked-up texts ("light", "dark"); every other tag gets the default
// table. Made on first use, main thread only.
class RichColorDef {
public:
    static RichColorDef* getInstance();

    // The table registered for the tag, or the default one; valid for the process's life.
    const RichColorTable& find(const std::string& tag) const;

private:
    RichColorDef();

    RichColorTable defaultTable;
    std::map<std::string, RichColorTable> tables;
};

}  // namespace mirel2d
