#pragma once

#include "engine/render/i_system_fonts.h"

namespace zubo::toolkit {

// The renderer's fonts served by the system fonts: a font is made through the FreeType side (which
// falls back to the desktop's fonts), selected, and asked for one glyph at a time.
class RenderSystemFonts final : public render::ISystemFonts {
public:
    static RenderSystemFonts& Instance();

    void ListFamilies(std::vector<std::string>& families) override;
    const char* GetDefaultFamily() override;
    std::shared_ptr<void> OpenFont(const std::string& family, float size, bool bold, bool italic,
                                   render::SystemFontMetrics& metrics) override;
    bool RenderGlyph(const std::shared_ptr<void>& font, uint32_t code, int32_t quality,
                     render::SystemGlyph& glyph) override;
};

}  // namespace zubo::toolkit
