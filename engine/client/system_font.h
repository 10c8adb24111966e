#pragma once

#include <cstdint>
#include <memory>

#include "engine/client/zubo_font.h"

struct FT_FaceRec_;

namespace zubo::toolkit {

class FontDeviceContext;
class FreeTypeFont;

// A system font served by an added font file through its FreeType face font.
class FreeTypeSystemFont final : public ZuboFont {
public:
    static constexpr int32_t kTypeId = 6941;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "FreeTypeSystemFont"; }

    std::shared_ptr<FreeTypeFont> GetFaceFont() const { return faceFont; }

protected:
    bool LoadImpl(FontDesc& description) override;

private:
    std::shared_ptr<FreeTypeFont> faceFont;
};

// The logical font as the font device is asked for it; lfFaceName holds GBK bytes.
struct LogFont {
    int32_t lfHeight = 0;  // negative: the character height in pixels
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

// A font of the desktop, found by fontconfig and drawn through the font device.
class Win32SystemFont final : public ZuboFont {
public:
    static constexpr int32_t kTypeId = 6027;

    explicit Win32SystemFont(std::shared_ptr<FontDeviceContext> deviceContext);
    ~Win32SystemFont() override;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "Win32SystemFont"; }

    const LogFont& GetLogFont() const { return logFont; }
    // Null until loaded.
    FT_FaceRec_* GetFontHandle() const { return fontHandle; }

    // The grey levels of the device's outline formats: quality below 6, below 18, and above.
    static uint32_t GreyLevelsForQuality(int32_t quality);
    // Rows of the device's grey bitmaps are aligned to four bytes.
    static int32_t PitchForWidth(uint32_t width) { return static_cast<int32_t>((width + 3) & ~3u); }
    // A coverage byte (0..255) as one of greyLevels values.
    static uint8_t QuantiseCoverage(uint8_t coverage, uint32_t greyLevels) {
        return static_cast<uint8_t>((coverage * (greyLevels - 1) + 127) / 255);
    }

protected:
    bool LoadImpl(FontDesc& description) override;

private:
    // Keeps the device alive as long as the face it opened.
    std::shared_ptr<FontDeviceContext> deviceContext;
    LogFont logFont;
    FT_FaceRec_* fontHandle = nullptr;
};

}  // namespace zubo::toolkit
