#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace zubo::toolkit {

class FontDeviceContext;
class ZuboFont;
struct FontDesc;
struct FontGlyph;

// The desktop side of the fonts: the screen's font device and the font selected into it.
class Win32FontContext {
public:
    static Win32FontContext& Instance();

    std::shared_ptr<ZuboFont> CreateFont(FontDesc& description);
    bool SelectFont(const std::shared_ptr<ZuboFont>& font);
    // Quality below 6 gives 5 grey levels, below 18 gives 17, else 65.
    std::shared_ptr<FontGlyph> RenderGlyph(uint32_t code, int32_t quality);
    void EnumerateFamilies(std::vector<std::string>& families);
    std::shared_ptr<ZuboFont> GetCurrentFont() const { return currentFont; }
    // "黑体" in GBK.
    static const char* GetDefaultFaceName();

    // What the device had selected before the first font, while a font is selected.
    FT_FaceRec_* GetSavedObject() const { return savedObject; }
    FT_FaceRec_* GetSelectedObject() const;

private:
    Win32FontContext();
    ~Win32FontContext();

    std::shared_ptr<FontDeviceContext> deviceContext;
    FT_FaceRec_* savedObject = nullptr;
    std::shared_ptr<ZuboFont> currentFont;
};

}  // namespace zubo::toolkit
