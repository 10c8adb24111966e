// Glyph creation of the renderer's fonts (plain, and with outline and blur) beside FreeType's own
// loading and rendering of the same characters from the face fontconfig gives, and one frame of
// 2000 glyphs of text through the text drawer.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

#include "engine/client/render_system_fonts.h"
#include "engine/render/text/font.h"
#include "engine/render/text/font_mgr.h"
#include "engine/render/text/text_record.h"
#include "engine/render/texture/texture_mgr.h"
#include "tests/engine/render/text/primitives_renderer.h"
#include "tests/support/recording_device/recording_device.h"

namespace {

using namespace zubo::render;

// Three kinds of measurement share this code. CreateGlyphs asks a Font for every test character
// after a reset, RenderWithFreeType loads and renders the same characters straight from a face,
// and the frame benchmark drives the FontMgr singleton through whole frames. The small BM_
// functions only choose a flag for the first two. The glyph benchmarks count characters as items,
// so their rates compare directly.
constexpr const char* kDefaultFamilyGbk = "\xBA\xDA\xCC\xE5";

// 48 characters: Latin letters and digits, and common Chinese characters.
std::u16string Characters() { return u"ABCDEFGHIJKLMnopqrstuvwxyz0123456789的一是不了人我在有他这中"; }

// The texture manager receives the device's address, so the device is declared first: it is built
// before the manager and destroyed after it.
struct Devices {
    zubo::testing::RecordingDevice device;
    TextureMgr textures{TextureServices{&device, nullptr, nullptr, false}};
};

void CreateGlyphs(benchmark::State& state, bool outlineAndBlur) {
    Devices devices;
    FontParams params;
    params.name = "bench";
    params.family = kDefaultFamilyGbk;
    params.size = 12.0f;
    params.smoothing = true;
    Font font(devices.textures, &zubo::toolkit::RenderSystemFonts::Instance(), params);
    // The effects are set once, before the first reset, and the loop relies on them staying in
    // force across resets.
    if (outlineAndBlur) {
        font.SetOutline(true);
        font.SetBlurRadius(1);
    }
    const std::u16string characters = Characters();
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass starts from a reset font, and the reset itself is kept out of the time.
        font.Reset();
        state.ResumeTiming();
        // One UTF-16 unit is one character here, because none of the test characters needs a
        // surrogate pair. A character outside the basic plane would be requested as two halves.
        for (const char16_t unit : characters) {
            benchmark::DoNotOptimize(font.GetGlyph(unit));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(characters.size()));
}

void BM_FontGlyphsPlain(benchmark::State& state) { CreateGlyphs(state, false); }
void BM_FontGlyphsOutlineBlur(benchmark::State& state) { CreateGlyphs(state, true); }

// The face is opened afresh before each pass when fresh is set, as a font reset opens it again.
void RenderWithFreeType(benchmark::State& state, bool fresh) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:weight=regular"));
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    // The string from FcPatternGetString belongs to the match, so it is copied before the match is
    // destroyed. The copy also serves each later reopening of the face.
    const std::string path = reinterpret_cast<const char*>(file);
    FT_New_Face(library, path.c_str(), index, &face);
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FT_Set_Pixel_Sizes(face, 0, 16);
    const std::u16string characters = Characters();
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            // A new face has no pixel size yet, so closing, opening and sizing go together. The
            // clock is stopped for all three, leaving only the effect of a new face on loading and
            // rendering.
            FT_Done_Face(face);
            FT_New_Face(library, path.c_str(), index, &face);
            FT_Set_Pixel_Sizes(face, 0, 16);
            state.ResumeTiming();
        }
        for (const char16_t unit : characters) {
            // FT_LOAD_NO_BITMAP passes over bitmaps embedded in the font, so each glyph is
            // rendered from its outline. The result sits in the face's one glyph slot until the
            // next load replaces it.
            FT_Load_Glyph(face, FT_Get_Char_Index(face, unit), FT_LOAD_NO_BITMAP);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(characters.size()));
    // The face goes before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void BM_FreeTypeRenderGlyphs(benchmark::State& state) { RenderWithFreeType(state, false); }
void BM_FreeTypeRenderGlyphsFreshFace(benchmark::State& state) { RenderWithFreeType(state, true); }

// A frame of one 2000-character record in the default font, its glyphs already in the atlases.
void BM_TextFrame2000Glyphs(benchmark::State& state) {
    Devices devices;
    text_test::PrimitivesRenderer renderer;
    FontMgr& drawer = FontMgr::Instance();
    TextDrawerServices services;
    services.renderer = &renderer;
    services.textures = &devices.textures;
    services.fonts = &zubo::toolkit::RenderSystemFonts::Instance();
    drawer.Init(services);
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        // The codes run from 33 ('!') to 33 + 89 = 122 ('z') and start over, so the text has no
        // spaces and 90 distinct characters.
        text += static_cast<char>('!' + i % 90);
    }
    // The text is added once, before the timed loop, so building it is not measured.
    drawer.AddText(text.c_str(), 0xFFFFFFFF, 0, 0, true, 2);
    for (auto _ : state) {
        drawer.BeginFrame();
        drawer.DrawAll();
        drawer.EndFrame();
        drawer.ClearQueues();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    // The drawer is a singleton that was given pointers to this function's locals, so it is
    // released before they go out of scope.
    drawer.Release();
}

BENCHMARK(BM_FontGlyphsPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontGlyphsOutlineBlur)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeRenderGlyphs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeRenderGlyphsFreshFace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextFrame2000Glyphs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
