// The UI's FreeType font beside FreeType itself: getGlyphBitmap of the printable ASCII letters and a
// run of CJK letters beside bare FT_Load_Glyph with rendering of the same glyphs at the same size,
// in letters per second.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/fonts/font_free_type.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kSize = 20;

std::vector<char16_t> Letters(bool cjk) {
    std::vector<char16_t> letters;
    for (char16_t code = cjk ? 0x4E00 : 0x21; code < (cjk ? 0x4E00 + 200 : 0x7F); ++code) {
        letters.push_back(code);
    }
    return letters;
}

void BM_GetGlyphBitmap(benchmark::State& state) {
    const bool cjk = state.range(0) != 0;
    mirel2d::FontFreeType* font =
        mirel2d::FontFreeType::create(cjk ? kWenQuanYi : kDejaVu, kSize, mirel2d::GlyphCollection::DYNAMIC, nullptr);
    const std::vector<char16_t> letters = Letters(cjk);
    int32_t width = 0, height = 0, advance = 0;
    mirel2d::Rect rect;
    bool needsFree = false;
    for (auto _ : state) {
        for (const char16_t code : letters) {
            benchmark::DoNotOptimize(font->getGlyphBitmap(code, &width, &height, &rect, &advance, &needsFree));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(letters.size()));
    font->release();
}
BENCHMARK(BM_GetGlyphBitmap)->Arg(0)->Arg(1)->ArgName("cjk");

void BM_FreeTypeLoadGlyph(benchmark::State& state) {
    const bool cjk = state.range(0) != 0;
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, cjk ? kWenQuanYi : kDejaVu, 0, &face);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    FT_Set_Char_Size(face, kSize * 64, kSize * 64, 72, 72);
    std::vector<FT_UInt> glyphs;
    for (const char16_t code : Letters(cjk)) {
        glyphs.push_back(FT_Get_Char_Index(face, code));
    }
    for (auto _ : state) {
        for (const FT_UInt glyph : glyphs) {
            FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(glyphs.size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadGlyph)->Arg(0)->Arg(1)->ArgName("cjk");

}  // namespace

BENCHMARK_MAIN();
