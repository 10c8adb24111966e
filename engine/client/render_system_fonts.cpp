#include "engine/client/render_system_fonts.h"

#include "engine/client/free_type_font_manager.h"
#include "engine/client/win32_font_context.h"
#include "engine/client/zubo_font.h"

namespace zubo::toolkit {

RenderSystemFonts& RenderSystemFonts::Instance() {
    static RenderSystemFonts fonts;
    return fonts;
}

void RenderSystemFonts::ListFamilies(std::vector<std::string>& families) {
    FreeTypeFontManager::Instance().ListFamilies(families);
}

const char* RenderSystemFonts::GetDefaultFamily() { return Win32FontContext::GetDefaultFaceName(); }

std::shared_ptr<void> RenderSystemFonts::OpenFont(const std::string& family, float size, bool bold, bool italic,
                                                  render::SystemFontMetrics& metrics) {
    FontDesc description;
    description.name = family;
    description.size = size;
    description.kind = 5;
    description.bold = bold;
    description.italic = italic;
    std::shared_ptr<ZuboFont> font = FreeTypeFontManager::Instance().CreateSystemFont(description);
    if (font == nullptr) {
        return nullptr;
    }
    metrics.ascender = font->ascender;
    metrics.descender = font->descender;
    metrics.lineHeight = font->lineHeight;
    return font;
}

bool RenderSystemFonts::RenderGlyph(const std::shared_ptr<void>& font, uint32_t code, int32_t quality,
                                    render::SystemGlyph& glyph) {
    Win32FontContext& context = Win32FontContext::Instance();
    if (!context.SelectFont(std::static_pointer_cast<ZuboFont>(font))) {
        return false;
    }
    std::shared_ptr<FontGlyph> drawn = context.RenderGlyph(code, quality);
    if (drawn == nullptr) {
        return false;
    }
    glyph.width = drawn->width;
    glyph.rows = drawn->rows;
    glyph.left = drawn->left;
    glyph.top = drawn->top;
    glyph.pitch = drawn->pitch;
    glyph.greyLevels = drawn->greyLevels;
    glyph.advance = drawn->advanceX;
    glyph.bufferSize = drawn->bufferSize;
    glyph.buffer = drawn->buffer;
    return true;
}

}  // namespace zubo::toolkit
