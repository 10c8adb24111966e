/*
 * Gives the font suites their shared font paths and the record types of the generated expectation
 * tables, which are included at the end because they use those types.
 */
#pragma once

// What python3-freetype, numpy and python3-fonttools made of the fonts
// (tests/fixtures/mirel2d/make_font_fixtures.py), for every suite of the fonts.
#include <cstdint>
#include <string>
#include <vector>

namespace fonttest {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const std::string kFixtures = ZUBO_FONT_FIXTURES;
const std::string kKernFont = kFixtures + "kern.ttf";

struct GlyphCase {
    const std::string& font;
    int size;
    int outline;
    char16_t code;
    bool found;
    // In order: x offset, y offset, width and height.
    int rect[4];
    int advance;
    int width;
    int height;
    // Rows from the top, with one byte a pixel, or two with an outline.
    std::string bytes;
};
struct KerningCase {
    const std::string& font;
    int size;
    std::u16string text;
    std::vector<int32_t> kerning;
};
struct FntLetter {
    uint32_t id;
    int x, y, width, height, xOffset, yOffset, xAdvance;
};
struct FntKerning {
    uint32_t first, second;
    int amount;
};

#include "font_expectations.inc"

}  // namespace fonttest
