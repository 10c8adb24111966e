#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::render {

// One glyph as the system font service draws it: one coverage byte per pixel from 0 to greyLevels,
// rows pitch bytes apart, bufferSize bytes in all; top is measured upwards from the baseline.
struct SystemGlyph {
    uint32_t width = 0;
    uint32_t rows = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t pitch = 0;
    uint32_t greyLevels = 0;
    int32_t advance = 0;
    uint32_t bufferSize = 0;
    std::shared_ptr<const uint8_t[]> buffer;
};

// A face's metrics in pixels: ascender above the baseline, descender below it (negative), line
// height from one baseline to the next.
struct SystemFontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

// The application's system font service as the renderer's fonts reach it: the client installs it
// at start-up, since the desktop's fonts live above the render module.
class ISystemFonts {
public:
    virtual ~ISystemFonts() = default;

    // The installed family names (GBK).
    virtual void ListFamilies(std::vector<std::string>& families) = 0;
    virtual const char* GetDefaultFamily() = 0;
    // A font of the family at the size and style with its metrics, or null when the service cannot
    // provide one.
    virtual std::shared_ptr<void> OpenFont(const std::string& family, float size, bool bold, bool italic,
                                           SystemFontMetrics& metrics) = 0;
    // Draws one character of the font in the quality (render mode); false when it has no glyph.
    virtual bool RenderGlyph(const std::shared_ptr<void>& font, uint32_t code, int32_t quality, SystemGlyph& glyph) = 0;

    // Null until the client installs one.
    static ISystemFonts* Get();
    static void Install(ISystemFonts* fonts);
};

}  // namespace zubo::render
