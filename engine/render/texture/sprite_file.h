#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zubo::render {

// One frame line of a sprite file: an image name and, when the line gave exactly four integers, the frame's pixel
// rectangle in the sheet. An empty line or a line without image names no image.
struct SpriteFrameLine {
    std::string image;
    bool hasRect = false;
    int32_t rect[4] = {0, 0, 0, 0};
};

// A sprite file (".spr", text): the optional sheet size of line 1, the frame count, the duration in milliseconds,
// and the frame lines present (at most the frame count; frames without a line are empty).
struct SpriteFile {
    // The key count N + 1 is 16-bit.
    static constexpr int32_t kMaxFrameCount = 65534;
    static constexpr size_t kMaxLineLength = 280;

    bool hasSheetSize = false;
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    int32_t frameCount = 0;
    int32_t duration = 0;
    std::vector<SpriteFrameLine> frames;
};

// Reads the text of a sprite file. Refused (false) when nothing follows line 3, the duration is not above 0, the
// frame count is not within 1 to kMaxFrameCount or line 1 gives a sheet side that is not above 0.
bool ParseSpriteFile(std::string_view text, SpriteFile& out);

// The frame line's image and rectangle; a name with the extension ".spr" (any case) is dropped.
SpriteFrameLine ParseSpriteFrameLine(std::string_view line);

}  // namespace zubo::render
