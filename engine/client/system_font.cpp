/*
 * Loads system fonts in two ways and fills in the same metrics for both. FreeTypeSystemFont
 * borrows a face font from the font manager and copies its measures, while Win32SystemFont opens a
 * matching face through the device context, owns it, and works out its measures from FreeType's.
 * Each QueryType answers its own type id, then the shared system font id, then asks the base
 * class.
 */
#include "engine/client/system_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "engine/client/font_device_context.h"
#include "engine/client/free_type_font.h"
#include "engine/client/free_type_font_manager.h"

namespace zubo::toolkit {
namespace {

constexpr uint8_t kDefaultCharSet = 1;
constexpr uint8_t kAntialiasedQuality = 4;
constexpr uint8_t kVariablePitch = 2;

// Returns the pointer as a ZuboFont, so a caller asking for the shared id must cast the result
// back to that type.
void* QuerySystemFont(ZuboFont* font, int32_t typeId) {
    if (typeId == kSystemFontTypeId)
        return font;
    return nullptr;
}

// a * b / c rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    // The 64-bit product cannot overflow. Half the divisor is added away from zero: 7 * 1 / 2
    // gives 4 and -7 * 1 / 2 gives -4. The divisor must be positive.
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = c / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

void* FreeTypeSystemFont::QueryType(int32_t typeId) {
    if (typeId == kTypeId)
        return this;
    if (void* face = QuerySystemFont(this, typeId))
        return face;
    return ZuboFont::QueryType(typeId);
}

bool FreeTypeSystemFont::LoadImpl(FontDesc& description) {
    if (loaded)
        return false;
    std::shared_ptr<ZuboFont> font = FreeTypeFontManager::Instance().CreateFont(description);
    faceFont = std::dynamic_pointer_cast<FreeTypeFont>(font);
    // Null when the manager made no font or one of another type; the description and the measures
    // are then left alone.
    if (faceFont == nullptr)
        return false;
    description.kind = faceFont->desc.kind;
    ascender = faceFont->ascender;
    descender = faceFont->descender;
    height = faceFont->height;
    lineHeight = faceFont->lineHeight;
    return true;
}

Win32SystemFont::Win32SystemFont(std::shared_ptr<FontDeviceContext> deviceContext)
    : deviceContext(std::move(deviceContext)) {}

Win32SystemFont::~Win32SystemFont() {
    // The face is released in the destructor's body, before the deviceContext member lets go of
    // the device.
    if (fontHandle != nullptr)
        FT_Done_Face(fontHandle);
}

void* Win32SystemFont::QueryType(int32_t typeId) {
    if (typeId == kTypeId)
        return this;
    if (void* face = QuerySystemFont(this, typeId))
        return face;
    return ZuboFont::QueryType(typeId);
}

uint32_t Win32SystemFont::GreyLevelsForQuality(int32_t quality) {
    if (quality < 6)
        return 5;
    if (quality < 18)
        return 17;
    return 65;
}

bool Win32SystemFont::LoadImpl(FontDesc& description) {
    if (deviceContext == nullptr || !deviceContext->IsValid())
        return false;
    // Sizes outside what an int holds cannot name a pixel height.
    if (!std::isfinite(description.size) || std::fabs(description.size) > 65535.0f)
        return false;
    // A second load is refused, as it would overwrite the handle of a face that is still owned.
    if (fontHandle != nullptr)
        return false;
    logFont = LogFont{};
    // Turns points, 72 to the inch, into pixels. The cast drops the fraction of the size first, so
    // 12.9 counts as 12.
    logFont.lfHeight = -MulDiv(static_cast<int32_t>(description.size), FontDeviceContext::kLogPixelsY, 72);
    logFont.lfWeight = description.bold ? 700 : 400;
    logFont.lfItalic = description.italic ? 1 : 0;
    logFont.lfCharSet = kDefaultCharSet;
    logFont.lfQuality = kAntialiasedQuality;
    logFont.lfPitchAndFamily = kVariablePitch;
    // Copies at most 31 bytes; the zeroed structure supplies the terminator for a longer name.
    std::strncpy(logFont.lfFaceName, description.name.c_str(), sizeof(logFont.lfFaceName) - 1);

    const int32_t pixels = std::abs(logFont.lfHeight);
    // A size that comes to no pixels cannot be loaded, for example 0.5, which the cast turned into
    // 0.
    if (pixels == 0)
        return false;
    FT_Face face = deviceContext->OpenMatchingFace(logFont.lfFaceName, description.bold, description.italic);
    if (face == nullptr)
        return false;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        // fontHandle is not set yet, so the destructor would not release this face.
        FT_Done_Face(face);
        return false;
    }
    fontHandle = face;
    description.kind = 5;
    const FT_Size_Metrics& metrics = face->size->metrics;
    // FreeType gives these in 1/64 pixel, with the descender negative. Ascender 700, descender
    // -200 and height 1000 become 11, 4 and 16; the text height is then 15, the extra leading 1
    // and the line height 16.
    const float tmAscent = std::ceil(static_cast<float>(metrics.ascender) / 64.0f);
    const float tmDescent = std::ceil(static_cast<float>(-metrics.descender) / 64.0f);
    const float tmHeight = tmAscent + tmDescent;
    const float tmExternalLeading = std::fmax(0.0f, std::round(static_cast<float>(metrics.height) / 64.0f) - tmHeight);
    ascender = tmAscent;
    // Stored negative, below the baseline, although tmDescent is a positive distance.
    descender = -tmDescent;
    height = tmHeight;
    lineHeight = tmHeight + tmExternalLeading;
    return true;
}

}  // namespace zubo::toolkit
