/*
 * Keeps one current font for the whole program and turns character codes into grey-level glyph
 * bitmaps. CreateFont loads a font against the shared device context, SelectFont makes it current,
 * and RenderGlyph draws with the current one, so a selection must come before rendering. The two
 * kinds of font take different paths: FreeTypeSystemFont goes to FreeTypeFontManager, while
 * Win32SystemFont is selected into the device context and drawn here with FreeType. Nothing here
 * takes a lock.
 */
#include "engine/client/win32_font_context.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstring>

#include "engine/client/font_device_context.h"
#include "engine/client/free_type_font.h"
#include "engine/client/free_type_font_manager.h"
#include "engine/client/system_font.h"
#include "engine/client/zubo_font.h"

namespace zubo::toolkit {

Win32FontContext& Win32FontContext::Instance() {
    static Win32FontContext context;
    return context;
}

Win32FontContext::Win32FontContext() : deviceContext(std::make_shared<FontDeviceContext>()) {}

Win32FontContext::~Win32FontContext() {
    // The earlier face goes back before the font is released, so the device does not keep the face
    // of a font that may be gone.
    if (currentFont != nullptr)
        deviceContext->SelectObject(savedObject);
    currentFont.reset();
}

const char* Win32FontContext::GetDefaultFaceName() { return "\xBA\xDA\xCC\xE5"; }

FT_FaceRec_* Win32FontContext::GetSelectedObject() const { return deviceContext->GetSelectedObject(); }

std::shared_ptr<ZuboFont> Win32FontContext::CreateFont(FontDesc& description) {
    auto font = std::make_shared<Win32SystemFont>(deviceContext);
    if (!font->Load(description))
        return nullptr;
    return font;
}

bool Win32FontContext::SelectFont(const std::shared_ptr<ZuboFont>& font) {
    if (font == currentFont)
        return true;
    if (font == nullptr) {
        deviceContext->SelectObject(savedObject);
        savedObject = nullptr;
        currentFont = nullptr;
        return true;
    }
    // A font of this kind is not selected into the device context; when the manager refuses it,
    // currentFont stays what it was.
    if (font->IsOfType(FreeTypeSystemFont::kTypeId)) {
        auto* systemFont = foundation::QueryFace<FreeTypeSystemFont>(font.get());
        if (!FreeTypeFontManager::Instance().SelectFont(systemFont->GetFaceFont()))
            return false;
        currentFont = font;
        return true;
    }
    if (auto* desktopFont = foundation::QueryFace<Win32SystemFont>(font.get())) {
        // An unloaded font has no face to select.
        if (desktopFont->GetFontHandle() == nullptr)
            return false;
        FT_FaceRec_* replaced = deviceContext->SelectObject(desktopFont->GetFontHandle());
        // Stored only when no font was current, since otherwise the replaced face may belong to
        // another font.
        if (currentFont == nullptr)
            savedObject = replaced;
        currentFont = font;
        return true;
    }
    return false;
}

std::shared_ptr<FontGlyph> Win32FontContext::RenderGlyph(uint32_t code, int32_t quality) {
    if (currentFont == nullptr)
        return nullptr;
    if (currentFont->IsOfType(FreeTypeSystemFont::kTypeId)) {
        return FreeTypeFontManager::Instance().RenderGlyph(code, quality);
    }
    auto* desktopFont = foundation::QueryFace<Win32SystemFont>(currentFont.get());
    FT_Face face = deviceContext->GetSelectedObject();
    if (desktopFont == nullptr || face == nullptr)
        return nullptr;
    const uint32_t greyLevels = Win32SystemFont::GreyLevelsForQuality(quality);

    // A character the face lacks draws as its missing-glyph box, as the desktop does.
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // FT_LOAD_NO_BITMAP keeps embedded bitmaps out, because FT_GlyphSlot_Oblique works on outlines
    // only.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    const LogFont& logFont = desktopFont->GetLogFont();
    // Styles the matched face lacks are made from the outline.
    if (logFont.lfWeight >= 700 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0)
        FT_GlyphSlot_Embolden(slot);
    if (logFont.lfItalic != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0)
        FT_GlyphSlot_Oblique(slot);
    // Rendering comes after the styling because it turns the slot's outline into a bitmap, which
    // can no longer be slanted.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0)
        return nullptr;

    auto glyph = std::make_shared<FontGlyph>();
    glyph->width = bitmap.width;
    glyph->rows = bitmap.rows;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->pitch = Win32SystemFont::PitchForWidth(bitmap.width);
    glyph->greyLevels = greyLevels;
    // The advance is in 1/64 pixel and is rounded to the nearest whole one: 415 gives 447 >> 6 =
    // 6, 416 gives 448 >> 6 = 7.
    glyph->advanceX = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    glyph->advanceY = 0;
    glyph->bufferSize = static_cast<uint32_t>(glyph->pitch) * bitmap.rows;
    // Zero-filled, so bytes between the width and the pitch are 0. A glyph without rows gets size
    // 0 and skips the copy.
    glyph->buffer = std::shared_ptr<uint8_t[]>(new uint8_t[glyph->bufferSize]());
    for (uint32_t row = 0; row < bitmap.rows; ++row) {
        const uint8_t* source = bitmap.buffer + static_cast<size_t>(row) * bitmap.pitch;
        uint8_t* target = glyph->buffer.get() + static_cast<size_t>(row) * glyph->pitch;
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            target[x] = Win32SystemFont::QuantiseCoverage(source[x], greyLevels);
        }
    }
    return glyph;
}

void Win32FontContext::EnumerateFamilies(std::vector<std::string>& families) {
    families.clear();
    for (std::string& name : deviceContext->ListFamilies()) {
        // Drops neighbouring repeats only: A, A, B gives A, B, but A, B, A stays as it is.
        if (families.empty() || families.back() != name)
            families.push_back(std::move(name));
    }
}

}  // namespace zubo::toolkit
