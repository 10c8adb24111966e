// Text of the UI beside FreeType's C library: formatting a rich text of 200 elements (5 KB of
// Latin and CJK runs, custom nodes and line breaks) at widths 100 to 800 beside one loop loading,
// rendering and advancing the same glyphs with kerning; and drawing 1,000 TrueType labels of 20
// characters (their text new each frame, or kept) into the recording renderer beside the same loop
// over their 20,000 letters; laying out a label of 10,000 letters wrapped at a width beside FreeType
// placing the same letters from a table of glyph metrics into letter records and quads.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "engine/mirel2d/mirel/ui/rich_element.h"
#include "engine/mirel2d/mirel/ui/rich_text.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

// Both sides open these same two files, the first for Latin and the second for Han, so the engine
// and the FreeType loops measure the same glyphs.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Of the 200 elements 8 are line breaks (24, 49, ... 199), 16 are custom nodes and 176 are text
// runs, 16 of those in Han.
constexpr int kElements = 200;
constexpr int kLabels = 1000;

// Each word ends in a space, so runs joined from them keep places where a line may wrap.
const char* const kWords[] = {"alpha ", "bravo ", "charlie ", "delta ", "echo ", "foxtrot ", "golf ", "hotel "};
const char* const kHan =
    "\xe6\x98\xa5\xe7\x9c\xa0\xe4\xb8\x8d\xe8\xa7\x89\xe6\x99\x93\xe5\xa4\x84\xe5\xa4\x84\xe9\x97\xbb";

// A run of the element's words: about 30 bytes of Latin, or eight Han characters (24 bytes).
std::string Run(int index) {
    // Elements 4, 9, 14 and so on are Han, but those ending in 9 and those at 24, 49, 74 become
    // nodes or breaks, so their runs go unused.
    if (index % 5 == 4) {
        return kHan;
    }
    std::string run;
    // The step of 3 shares no factor with 8, so all the words come up before one repeats. Index 0
    // takes words 0, 3, 6, 1, 4: "alpha delta golf bravo echo ", 28 bytes, which ends the loop.
    for (int word = 0; run.size() < 28; ++word) {
        run += kWords[(index + word * 3) % 8];
    }
    return run;
}

// The flag picks the face and size on both sides: 18 for Han, 16 for Latin.
struct RunText {
    std::string text;
    bool cjk;
};

// The test here must match the branches in BM_RichTextFormat, which takes these runs in order and
// skips the same indices. If the two drift apart, its run index goes past the end or leaves runs
// unused.
std::vector<RunText> RichRuns() {
    std::vector<RunText> runs;
    for (int i = 0; i < kElements; ++i) {
        if (i % 10 != 9 && i % 25 != 24) {
            runs.push_back({Run(i), i % 5 == 4});
        }
    }
    return runs;
}

// Sets up and tears down the drawing state around one benchmark. Declare it before any label or
// rich text, so that it is destroyed after their last release.
class Stage {
public:
    Stage() {
        mirel2d::uiSwitches().ttfFontCacheHotFrames = 0;
        renderer.attachView();
    }
    // This body runs before the members are destroyed, so pooled objects go while the renderer and
    // the scope still exist. The switches are global, so they return to their defaults for the
    // next benchmark.
    ~Stage() {
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::Director::destroyInstance();
        mirel2d::uiSwitches() = mirel2d::UISwitches();
    }
    // Declared before the renderer, so it is constructed first and destroyed last.
    zubo::testing::DrawingScope scope;
    zubo::testing::RecordingRenderer renderer;
};

// The text is built once; the timed part is the layout alone, repeated at the width given by the
// benchmark's argument.
void BM_RichTextFormat(benchmark::State& state) {
    Stage stage;
    mirel2d::ui::RichText* text = mirel2d::ui::RichText::create();
    text->retain();
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(mirel2d::Size(static_cast<float>(state.range(0)), 100));
    size_t bytes = 0;
    const std::vector<RunText> runs = RichRuns();
    // Moves on only in the text branch, so it ends at 176, the number of runs.
    size_t run = 0;
    for (int i = 0; i < kElements; ++i) {
        // This test must come before the one for custom nodes: 49, 99, 149 and 199 meet both and
        // count as breaks, as RichRuns skips them once.
        if (i % 25 == 24) {
            text->pushBackElement(mirel2d::ui::RichElementBr::create());
        } else if (i % 10 == 9) {
            mirel2d::Node* node = mirel2d::Node::create();
            node->setContentSize(mirel2d::Size(24, 18));
            text->pushBackElement(mirel2d::ui::RichElementCustomNode::create(node));
        } else {
            const RunText& element = runs[run++];
            bytes += element.text.size();
            text->pushBackElement(mirel2d::ui::RichElementText::create(element.text, element.cjk ? kWenQuanYi : kDejaVu,
                                                                       element.cjk ? 18 : 16));
        }
    }
    // Alternates between 2 and 0 (2 - 0 = 2, 2 - 2 = 0), so no pass sets the value of the pass
    // before.
    int align = 0;
    for (auto _ : state) {
        // A new alignment makes the whole text lay out again.
        align = 2 - align;
        text->setVerticalAlign(align);
        text->formatText();
        benchmark::DoNotOptimize(text->getLineHeights().data());
    }
    // UTF-8 bytes of the text runs, not letters: a Han character counts as three.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["rows"] = static_cast<double>(text->getLineHeights().size());
    text->release();
}
BENCHMARK(BM_RichTextFormat)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->ArgName("width")->Unit(benchmark::kMicrosecond);

// FreeType's loop over texts: each letter loaded and rendered, the pen advanced with kerning.
class FreeTypeLoop {
public:
    FreeTypeLoop() {
        FT_Init_FreeType(&library);
        // Each row holds the address of a member face, so FT_New_Face fills latin and cjk
        // directly. The library must be initialised first.
        for (const auto& [path, size, face] : {Face{kDejaVu, 16, &latin}, Face{kWenQuanYi, 18, &cjk}}) {
            FT_New_Face(library, path, 0, face);
            FT_Select_Charmap(*face, FT_ENCODING_UNICODE);
            // FreeType takes sizes in 64ths of a point; at 72 dpi a point is a pixel, so 16 * 64 =
            // 1024 gives 16 pixels per em.
            FT_Set_Char_Size(*face, size * 64, size * 64, 72, 72);
        }
    }
    // The faces belong to the library, so they are closed before it.
    ~FreeTypeLoop() {
        FT_Done_Face(latin);
        FT_Done_Face(cjk);
        FT_Done_FreeType(library);
    }
    // Returns the sum of whole-pixel advances and kerning. Nothing is cached between letters, so a
    // repeated letter is loaded and rendered again. Each load overwrites the face's glyph slot,
    // although the method is const.
    long Pen(const std::u16string& text, bool useCjk) const {
        FT_Face face = useCjk ? cjk : latin;
        long pen = 0;
        FT_UInt previous = 0;
        for (const char16_t code : text) {
            const FT_UInt glyph = FT_Get_Char_Index(face, code);
            // Glyph 0 stands for a missing character, so pairs with it, and the first letter, get
            // no kerning.
            if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face)) {
                FT_Vector kerning;
                FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
                // Kerning and advances come in 64ths of a pixel; the shift leaves whole pixels, as
                // 640 >> 6 = 10.
                pen += kerning.x >> 6;
            }
            // A glyph that fails to load adds no advance, yet still becomes the previous glyph for
            // the next pair.
            if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT) == 0) {
                pen += face->glyph->advance.x >> 6;
                benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
            }
            previous = glyph;
        }
        return pen;
    }

private:
    struct Face {
        const char* path;
        int size;
        FT_Face* face;
    };
    FT_Library library = nullptr;
    FT_Face latin = nullptr;
    FT_Face cjk = nullptr;
};

// Runs over the 176 text runs alone; breaks and custom nodes have no counterpart here. The
// conversion to UTF-16 is done before timing starts.
void BM_FreeTypeRichTextRuns(benchmark::State& state) {
    FreeTypeLoop loop;
    std::vector<std::pair<std::u16string, bool>> runs;
    for (const RunText& run : RichRuns()) {
        std::u16string wide;
        mirel2d::StringUtils::UTF8ToUTF16(run.text, wide);
        runs.emplace_back(wide, run.cjk);
    }
    for (auto _ : state) {
        long pens = 0;
        for (const auto& [text, cjk] : runs) {
            pens += loop.Pen(text, cjk);
        }
        benchmark::DoNotOptimize(pens);
    }
}
BENCHMARK(BM_FreeTypeRichTextRuns)->Unit(benchmark::kMicrosecond);

// Twenty characters of Latin text, different for each label and frame.
std::string LabelText(int label, int frame) {
    std::string text;
    for (int i = 0; text.size() < 20; ++i) {
        // The remainder keeps characters between 'A' (65) and 'z' (122). Label 1 at frame 0 starts
        // with 65 + 7 = 'H', then 'M'. Steps of 5 modulo 58 do not repeat within 20 letters, so
        // the letters of one label differ.
        text += static_cast<char>('A' + (label * 7 + frame * 3 + i * 5) % 58);
    }
    return text;
}

void BM_DrawTrueTypeLabels(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    Stage stage;
    std::vector<mirel2d::Label*> labels;
    for (int i = 0; i < kLabels; ++i) {
        mirel2d::Label* label = mirel2d::Label::createWithTTF(LabelText(i, 0), kDejaVu, 16);
        label->retain();
        // Ten labels to a row, 100 apart, rows 20 apart: label 25 lands at (500, 40).
        label->setPosition(static_cast<float>(i % 10) * 100, static_cast<float>(i / 10) * 20);
        labels.push_back(label);
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kLabels; ++i) {
            if (changing) {
                // The labels were made with frame 0 and the first pass sets frame 1, so from the
                // start each call brings a text other than the one the label holds.
                labels[static_cast<size_t>(i)]->setString(LabelText(i, frame % 2));
            }
            labels[static_cast<size_t>(i)]->visit(&stage.renderer, mirel2d::Mat4::IDENTITY, 1);
        }
        // One render and one clean per frame, after all 1,000 visits.
        stage.renderer.render();
        stage.renderer.clean();
    }
    // Counts labels, not letters, as BM_FreeTypeLabelLetters does, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kLabels);
    for (mirel2d::Label* label : labels) {
        label->release();
    }
}
BENCHMARK(BM_DrawTrueTypeLabels)->Arg(0)->Arg(1)->ArgName("new_text")->Unit(benchmark::kMicrosecond);

void BM_FreeTypeLabelLetters(benchmark::State& state) {
    FreeTypeLoop loop;
    std::vector<std::u16string> texts;
    for (int i = 0; i < kLabels; ++i) {
        std::u16string wide;
        // Frame 1 gives the texts that the changing labels take on odd frames.
        mirel2d::StringUtils::UTF8ToUTF16(LabelText(i, 1), wide);
        texts.push_back(wide);
    }
    for (auto _ : state) {
        long pens = 0;
        for (const std::u16string& text : texts) {
            pens += loop.Pen(text, false);
        }
        benchmark::DoNotOptimize(pens);
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_FreeTypeLabelLetters)->Unit(benchmark::kMicrosecond);

constexpr int kLayoutLetters = 10000;
constexpr float kLayoutWidth = 400.0f;

// Ten thousand letters of words; the two variants differ so each layout starts from a new text.
std::string LayoutText(int variant) {
    std::string text;
    for (int word = 0; text.size() < static_cast<size_t>(kLayoutLetters); ++word) {
        // Steps of 5 visit all eight words before repeating. Variant 0 begins "alpha foxtrot
        // charlie", variant 1 "bravo golf delta".
        text += kWords[(word * 5 + variant) % 8];
    }
    // Cuts the last word short, so the text has exactly 10,000 letters; they are all ASCII, so
    // bytes and letters agree.
    text.resize(static_cast<size_t>(kLayoutLetters));
    return text;
}

void BM_LabelLayout10000(benchmark::State& state) {
    Stage stage;
    mirel2d::Label* label = mirel2d::Label::createWithTTF(LayoutText(0), kDejaVu, 16);
    label->retain();
    label->setMaxLineWidth(kLayoutWidth);
    // The first text's size is read before timing, so the timed passes start from a label that has
    // been measured once.
    benchmark::DoNotOptimize(label->getContentSize());
    const std::array<std::string, 2> texts{LayoutText(0), LayoutText(1)};
    int variant = 0;
    for (auto _ : state) {
        // Flipped before use: the label starts with variant 0, so the first pass sets variant 1
        // and each later pass swaps them.
        variant ^= 1;
        label->setString(texts[static_cast<size_t>(variant)]);
        benchmark::DoNotOptimize(label->getContentSize().height);
    }
    state.counters["lines"] = static_cast<double>(label->getStringNumLines());
    state.SetItemsProcessed(state.iterations() * kLayoutLetters);
    label->release();
}
BENCHMARK(BM_LabelLayout10000)->Unit(benchmark::kMicrosecond);

// FreeType with a table of metrics, producing what a label's layout produces: each distinct letter's
// glyph index and advance and each distinct pair's kerning looked up once per text, the letters'
// image boxes taken from a table made once (as a glyph cache keeps them between texts), then one loop placing the
// letters, wrapping whole words at the width, which writes a record per letter (its metrics, its whole-pixel top-left
// and size), and one loop writing a textured quad per letter.
void BM_FreeTypeMetricsLayout10000(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    FT_New_Face(library, kDejaVu, 0, &face);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    FT_Set_Char_Size(face, 16 * 64, 16 * 64, 72, 72);
    std::array<std::u16string, 2> texts;
    for (int v = 0; v < 2; ++v) {
        mirel2d::StringUtils::UTF8ToUTF16(LayoutText(v), texts[static_cast<size_t>(v)]);
    }
    // One letter's lookups, indexed by its 7-bit code and valid for one text only.
    struct Metric {
        FT_UInt glyph = 0;
        mirel2d::FontLetterDefinition def;
        bool known = false;
    };
    struct Record {
        mirel2d::FontLetterDefinition def;
        mirel2d::Vec2 position;
        mirel2d::Size size;
    };
    constexpr float kPage = 512.0f;
    std::array<Metric, 128> metrics;
    // Indexed by previous * 128 + current: 'A' then 'V' is 65 * 128 + 86 = 8406. Zero is a real
    // kerning value, so the separate flags tell which entries are filled.
    std::vector<int16_t> kerning(128 * 128);
    std::vector<uint8_t> kerningKnown(128 * 128);
    std::vector<Record> records;
    std::vector<mirel2d::V3F_C4B_T2F_Quad> quads;
    const float lineHeight = static_cast<float>(face->size->metrics.height >> 6);
    const float ascender = static_cast<float>(face->size->metrics.ascender >> 6);
    // The letters' images as a glyph cache keeps them between texts: their boxes, placed on a page.
    std::array<mirel2d::FontLetterDefinition, 128> images;
    float penU = 0.0f;
    for (char16_t c = 32; c < 128; ++c) {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT);
        const FT_Glyph_Metrics& g = face->glyph->metrics;
        mirel2d::FontLetterDefinition& def = images[c];
        def.letterChar = c;
        def.width = static_cast<float>(g.width >> 6);
        def.height = static_cast<float>(g.height >> 6);
        def.offsetX = static_cast<float>(g.horiBearingX >> 6);
        // Turns the bearing above the baseline into a distance down from the line's top: an
        // ascender of 15 and a bearing of 12 give 3.
        def.offsetY = ascender - static_cast<float>(g.horiBearingY >> 6);
        def.U = penU;
        def.validDefinition = true;
        // The boxes stand in one row with a gap of 2: a letter 10 wide at 0 puts the next at 12.
        penU += def.width + 2.0f;
    }
    int variant = 0;
    for (auto _ : state) {
        variant ^= 1;
        const std::u16string& text = texts[static_cast<size_t>(variant)];
        metrics.fill(Metric{});
        // Clearing the flags is enough; old kerning values are not read until they are looked up
        // again.
        std::fill(kerningKnown.begin(), kerningKnown.end(), 0);
        records.clear();
        // Clearing a vector keeps its memory, so this allocates in the first pass and costs almost
        // nothing later.
        records.reserve(text.size());
        quads.clear();
        quads.reserve(text.size());
        float x = 0.0f;
        float y = 0.0f;
        size_t wordStart = 0;
        char16_t previous = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            // Keeps the index inside the 128-entry tables; the ASCII text passes unchanged.
            const char16_t c = text[i] & 0x7F;
            Metric& m = metrics[c];
            if (!m.known) {
                m.glyph = FT_Get_Char_Index(face, c);
                FT_Fixed advance = 0;
                FT_Get_Advance(face, m.glyph, FT_LOAD_DEFAULT, &advance);
                // The copy must come before the advance is set, or it would overwrite it.
                m.def = images[c];
                // FT_Get_Advance gives 16.16 fixed point here, not 64ths, so the shift is 16:
                // 589824 becomes 9.
                m.def.xAdvance = static_cast<int32_t>(advance >> 16);
                m.known = true;
            }
            if (i > 0) {
                const size_t pair = static_cast<size_t>(previous) * 128 + c;
                if (kerningKnown[pair] == 0) {
                    FT_Vector k{};
                    // The previous letter's glyph is known by now, since its own pass through this
                    // loop filled it in.
                    FT_Get_Kerning(face, metrics[previous].glyph, m.glyph, FT_KERNING_DEFAULT, &k);
                    kerning[pair] = static_cast<int16_t>(k.x >> 6);
                    kerningKnown[pair] = 1;
                }
                x += static_cast<float>(kerning[pair]);
            }
            if (c == u' ') {
                // The next word starts after this space. Spaces do not trigger a wrap themselves,
                // so they may run past the width.
                wordStart = i + 1;
            } else {
                // Recovers the pen position where the word began: a first letter placed at 91 with
                // offset 1 began at 90. When this letter opens the word it has no record yet, so
                // the pen itself serves.
                const float wordX = wordStart < i ? records[wordStart].position.x - records[wordStart].def.offsetX : x;
                // A word already at the line's start is not moved, so one wider than the line runs
                // over instead of wrapping again at each letter. With the pen at 395, an advance
                // of 9 and a word begun at 370, 404 exceeds 400 and the word moves.
                if (x + static_cast<float>(m.def.xAdvance) > kLayoutWidth && wordX > 0.0f) {
                    // The word moves to the next line, its letters shifted by its start.
                    y -= lineHeight;
                    // Covers the word's letters placed so far; the current one is recorded below
                    // with the pen already moved. Heights are computed anew from the new line,
                    // since y was lowered first.
                    for (size_t k = wordStart; k < i; ++k) {
                        records[k].position.x -= wordX;
                        records[k].position.y = std::ceil(y - records[k].def.offsetY);
                    }
                    // The pen keeps its distance into the word: 395 - 370 = 25.
                    x -= wordX;
                }
            }
            // Spaces get a record too, so record i is letter i; wordStart relies on this.
            records.push_back(Record{m.def, mirel2d::Vec2(std::ceil(x + m.def.offsetX), std::ceil(y - m.def.offsetY)),
                                     mirel2d::Size(m.def.width, m.def.height)});
            x += static_cast<float>(m.def.xAdvance);
            previous = c;
        }
        // A separate pass, because a wrap can still move letters already recorded; quads need the
        // final positions.
        for (const Record& r : records) {
            const float left = r.position.x;
            const float top = r.position.y;
            const float right = left + r.def.width;
            const float bottom = top - r.def.height;
            // Texture coordinates are fractions of the page: a box from 128 to 138 spans 0.25 to
            // about 0.27.
            const float u0 = r.def.U / kPage;
            const float u1 = (r.def.U + r.def.width) / kPage;
            const float v0 = r.def.V / kPage;
            const float v1 = (r.def.V + r.def.height) / kPage;
            const mirel2d::Color4B white = mirel2d::Color4B::WHITE;
            quads.push_back({{mirel2d::Vec3(left, top, 0.0f), white, mirel2d::Tex2F{u0, v0}},
                             {mirel2d::Vec3(left, bottom, 0.0f), white, mirel2d::Tex2F{u0, v1}},
                             {mirel2d::Vec3(right, top, 0.0f), white, mirel2d::Tex2F{u1, v0}},
                             {mirel2d::Vec3(right, bottom, 0.0f), white, mirel2d::Tex2F{u1, v1}}});
        }
        // Both arrays are marked as used, so neither loop can be optimised away.
        benchmark::DoNotOptimize(records.data());
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["lines"] = records.empty() ? 0.0 : 1.0 - static_cast<double>(records.back().position.y) / lineHeight;
    state.SetItemsProcessed(state.iterations() * kLayoutLetters);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeMetricsLayout10000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
