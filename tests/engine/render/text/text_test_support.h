/*
 * Shared ground for the text tests: a fixture with a recording device, texture manager and log, a
 * reader for the alphas a glyph left in its atlas, and reference glyphs to compare them with.
 * RunReference starts a Python script through the shell and parses its lines into a ReferenceFont.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/text/font_image.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"
#include "tests/support/command_output.h"

namespace zubo::render::text_test {

// The family the service's default name "黑体" (GBK) opens, as fc-match names it.
inline constexpr const char* kDefaultFamilyGbk = "\xBA\xDA\xCC\xE5";
inline constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";
inline constexpr int32_t kUtf8 = 2;

// Textures of a device that records every call, and the log the text drawer writes to.
class TextFixture : public ::testing::Test {
protected:
    // The engine keeps a bare pointer to the log, so the destructor takes it back before the
    // member is destroyed.
    TextFixture() { common::SetEngineLog(&log); }
    ~TextFixture() override { common::SetEngineLog(nullptr); }

    testing::RecordingLog log;
    testing::RecordingDevice device;
    // Declared after the device because it holds the device's address; members are destroyed in
    // reverse, so the textures go first.
    TextureMgr textures{TextureServices{&device, nullptr, nullptr, false}};
};

// The alpha bytes of a cell of an A8R8G8B8 atlas, row by row.
inline std::vector<int> CellAlphas(const GlyphAtlas& atlas, const FontImage& image) {
    const image::SurfaceData& data = *atlas.GetMemorySurface()->GetData();
    std::vector<int> alphas;
    // The rectangle is left, top, right, bottom, with right and bottom excluded.
    for (int32_t y = image.Rect()[1]; y < image.Rect()[3]; ++y) {
        for (int32_t x = image.Rect()[0]; x < image.Rect()[2]; ++x) {
            // Alpha is byte 3 of each four-byte pixel: with a pitch of 256, pixel (2, 1) is read
            // at 256 + 8 + 3 = 267.
            alphas.push_back(
                data.GetData()[size_t{data.GetPitch()} * static_cast<size_t>(y) + static_cast<size_t>(x) * 4 + 3]);
        }
    }
    return alphas;
}

// What python3-freetype draws of one character (freetype_glyphs.py).
struct ReferenceGlyph {
    int code = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<int> alphas;
    std::vector<int> plainAlphas;
};

struct ReferenceFont {
    int ascent = 0;
    int descent = 0;
    int lineHeight = 0;
    std::vector<ReferenceGlyph> glyphs;
};

// The arguments reach the shell as written, so a family name with blanks must come already quoted.
// Errors of the script are merged into its output, where they match no known kind and fail the
// test with their text.
inline ReferenceFont RunReference(const std::string& arguments) {
    const std::string command =
        std::string(ZUBO_PYTHON3) + " " + ZUBO_TEXT_TESTS "/freetype_glyphs.py " + arguments + " 2>&1";
    ReferenceFont font;
    std::istringstream lines(zubo::testing::RunShell(command).output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "metrics") {
            words >> font.ascent >> font.descent >> font.lineHeight;
        } else if (kind == "glyph") {
            ReferenceGlyph glyph;
            words >> glyph.code >> glyph.width >> glyph.height >> glyph.left >> glyph.top >> glyph.advance;
            for (int value = 0; words >> value;) {
                glyph.alphas.push_back(value);
            }
            font.glyphs.push_back(glyph);
        } else if (kind == "plain" && !font.glyphs.empty()) {
            // A plain line carries no code of its own: it belongs to the glyph line before it, and
            // one that comes first is reported as a failure.
            for (int value = 0; words >> value;) {
                font.glyphs.back().plainAlphas.push_back(value);
            }
        } else {
            ADD_FAILURE() << "freetype_glyphs.py: " << line;
        }
    }
    return font;
}

}  // namespace zubo::render::text_test
