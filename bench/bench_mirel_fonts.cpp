// The UI's FreeType font beside FreeType itself: getGlyphBitmap of the printable ASCII letters and a
// run of CJK letters beside bare FT_Load_Glyph with rendering of the same glyphs at the same size,
// in letters per second; an atlas preparing 5,000 CJK letters onto the shared pages beside bare
// rendering of them; and a cold copy of a glyph page compressing beside zlib's compress2 of it.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/fonts/cold_cache.h"
#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace {

// Pairs each piece of the UI's font work with the bare library call beneath it: glyph bitmaps and
// atlas preparation with FreeType, cold page compression with zlib. Both sides of a pair take
// their input from one helper (Letters, CjkText or PageBytes) and report the same unit, so their
// rates can be compared directly. The font files are read from fixed system paths, which must
// exist on the machine.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kSize = 20;

std::vector<char16_t> Letters(bool cjk) {
    std::vector<char16_t> letters;
    // The ASCII run is 0x21 to 0x7E, 94 letters without the space; the CJK run is 200 letters from
    // 0x4E00.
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
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel, so 20 * 64 =
    // 1280 asks for 20 pixels per em.
    FT_Set_Char_Size(face, kSize * 64, kSize * 64, 72, 72);
    std::vector<FT_UInt> glyphs;
    for (const char16_t code : Letters(cjk)) {
        // Glyph indices are looked up before the loop, so only loading and rendering are timed
        // here.
        glyphs.push_back(FT_Get_Char_Index(face, code));
    }
    for (auto _ : state) {
        for (const FT_UInt glyph : glyphs) {
            // The bitmap lives in the face's single glyph slot and is replaced by the next load,
            // so it is only valid within this pass.
            FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(glyphs.size()));
    // The face goes first, because FT_Done_FreeType also destroys the faces still belonging to the
    // library.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadGlyph)->Arg(0)->Arg(1)->ArgName("cjk");

constexpr int kAtlasLetters = 5000;
constexpr int kPageSide = 1024;

std::u16string CjkText() {
    std::u16string text;
    for (int i = 0; i < kAtlasLetters; ++i) {
        // The last letter is 0x4E00 + 4999 = 0x6187, below the surrogate range, so each char16_t
        // is one whole letter.
        text.push_back(static_cast<char16_t>(0x4E00 + i));
    }
    return text;
}

void BM_AtlasPrepare5000(benchmark::State& state) {
    const std::u16string text = CjkText();
    for (auto _ : state) {
        // A new atlas is made on every pass so that all 5,000 letters have to be prepared again.
        // Opening the font is therefore timed too, whereas BM_FreeTypeRender5000 opens its face
        // once before the loop.
        mirel2d::FontAtlas* atlas =
            mirel2d::FontFreeType::create(kWenQuanYi, kSize, mirel2d::GlyphCollection::DYNAMIC, nullptr)
                ->createFontAtlas();
        atlas->prepareLetterDefinitions(text);
        state.PauseTiming();
        atlas->release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAtlasLetters);
}
BENCHMARK(BM_AtlasPrepare5000)->Unit(benchmark::kMillisecond);

void BM_FreeTypeRender5000(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kWenQuanYi, 0, &face);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    FT_Set_Char_Size(face, kSize * 64, kSize * 64, 72, 72);
    const std::u16string text = CjkText();
    for (auto _ : state) {
        for (const char16_t code : text) {
            // Unlike BM_FreeTypeLoadGlyph, this times the character lookup together with the
            // rendering.
            FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kAtlasLetters);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRender5000)->Unit(benchmark::kMillisecond);

// A glyph page a third full of letter-like coverage, the rest zeros.
std::vector<unsigned char> PageBytes() {
    std::vector<unsigned char> page(static_cast<size_t>(kPageSide) * kPageSide, 0);
    // 1024 / 3 rounds down to 341 rows with content.
    for (size_t row = 0; row < page.size() / kPageSide / 3; ++row) {
        for (size_t x = 0; x < kPageSide; ++x) {
            // Nine of every 23 positions along a row may carry coverage. In row 1, x = 1 gives 20
            // and stays zero, while x = 2 gives 27 % 23 = 4 and stores 2 * 1 = 2.
            page[row * kPageSide + x] = static_cast<unsigned char>((x * 7 + row * 13) % 23 < 9 ? (x * row) & 0xFF : 0);
        }
    }
    return page;
}

void BM_ColdCacheCompress(benchmark::State& state) {
    const std::vector<unsigned char> page = PageBytes();
    uint32_t frame = 0;
    // The cache's notion of the current frame comes from this local counter, which the benchmark
    // moves by hand. The source refers to a local variable, so it is removed before the function
    // returns.
    mirel2d::setDirectorFactsSource([&frame] {
        mirel2d::DirectorFacts facts;
        facts.totalFrames = frame;
        return facts;
    });
    auto* cache = new mirel2d::ColdCache(static_cast<int32_t>(page.size()));
    for (auto _ : state) {
        state.PauseTiming();
        // The page is refilled untimed on each pass, and before the frame count moves, so the
        // access lies two frames back when update(1) runs.
        std::memcpy(cache->getData(), page.data(), page.size());
        frame += 2;
        state.ResumeTiming();
        cache->update(1);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
    cache->release();
    mirel2d::setDirectorFactsSource(nullptr);
}
BENCHMARK(BM_ColdCacheCompress)->Unit(benchmark::kMillisecond);

void BM_ZlibCompress2(benchmark::State& state) {
    const std::vector<unsigned char> page = PageBytes();
    // compressBound gives the worst-case output size, so compress2 cannot run out of room.
    std::vector<unsigned char> out(compressBound(page.size()));
    for (auto _ : state) {
        // compress2 reads the capacity from length and overwrites it with the compressed size, so
        // it must be set afresh on every pass.
        uLongf length = out.size();
        compress2(out.data(), &length, page.data(), page.size(), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
