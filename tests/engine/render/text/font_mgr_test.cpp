/*
 * Drives the process-wide text drawer against a renderer that copies each draw item it is handed.
 * Text enters as lasting records, as queued strings or as single glyphs. Within a frame the glyphs
 * are gathered into pages of 2000, and a new item begins when the atlas texture or the page
 * changes. The tests read items, pages and log messages to check limits, queues, ranges and reuse
 * between frames. The last fixture leaves the drawer unstarted and checks that its calls only log
 * or give nothing.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/client/render_system_fonts.h"
#include "engine/render/i_texture.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/text/font.h"
#include "engine/render/text/font_mgr.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/glyph_batch.h"
#include "engine/render/text/text_record.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "tests/engine/render/text/primitives_renderer.h"
#include "tests/engine/render/text/text_test_support.h"

namespace zubo::render {
namespace {

// Keeps the steps and draw items the drawer hands over.
using text_test::kUtf8;

class DrawerRenderer final : public text_test::PrimitivesRenderer {
public:
    struct Item {
        uint8_t queue;
        ITexture* texture;
        DrawRange range;
        uintptr_t source;
    };

    void AddRenderStep(uint32_t kind, uint8_t target, ISceneContext*, RenderOperationList*) override {
        steps.push_back({kind, target});
    }
    // The fields are copied at once, because the batch keeps its items and clears or refills their
    // overrides in later frames. The texture stays null for an item without overrides.
    void AddRenderContext(RenderContext* item) override {
        ITexture* texture = nullptr;
        if (item->GetOverrides() != nullptr) {
            item->GetOverrides()->GetTexture(0, &texture);
        }
        items.push_back(
            {item->GetQueueId(), texture, item->GetGeometry().GetRanges().at(0), item->GetGeometry().GetSource()});
    }
    uint32_t Glyphs() const {
        uint32_t glyphs = 0;
        for (const Item& item : items) {
            // The second number of a range counts triangles, and a glyph is a quad of two.
            glyphs += item.range[1] / 2;
        }
        return glyphs;
    }

    std::vector<std::pair<uint32_t, uint8_t>> steps;
    std::vector<Item> items;
};

class FontMgrTest : public text_test::TextFixture {
protected:
    // The drawer outlives the fixture but works with the fixture's renderer, so TearDown has to
    // release it before that renderer is destroyed.
    void SetUp() override {
        TextDrawerServices services;
        services.renderer = &renderer;
        services.textures = &textures;
        services.fonts = &toolkit::RenderSystemFonts::Instance();
        drawer.Init(services);
    }
    void TearDown() override { drawer.Release(); }

    // Runs one whole frame and leaves only its own items in the recorder. Clearing the queues at
    // the end drops strings given to QueueText, while records from AddText stay until they are
    // removed. The recorded steps are not cleared.
    void Frame() {
        renderer.items.clear();
        drawer.BeginFrame();
        drawer.DrawAll();
        drawer.EndFrame();
        drawer.ClearQueues();
    }

    DrawerRenderer renderer;
    FontMgr& drawer = FontMgr::Instance();
};

TEST_F(FontMgrTest, TheDefaultFontIsMadeByTheFirstTextAndFoundByANullName) {
    EXPECT_EQ(drawer.FindFont(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Default font is used!"));
    TextRecord* record = drawer.AddText("x", 0xFFFFFFFF, 1, 2, true, kUtf8);
    Font* found = drawer.FindFont(nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetName(), "default_font");
    EXPECT_EQ(record->GetFont(), found);
    EXPECT_EQ(found->GetSize(), 9.0f);
    EXPECT_FALSE(found->GetSmoothing());
    // The name decides: the existing font comes back, and the different size, smoothing and atlas
    // size of this call are ignored.
    EXPECT_EQ(drawer.CreateFont("default_font", "x", "", 30.0f, true, 64), found);
}

TEST_F(FontMgrTest, RecordsOfUpTo2000BytesDrawWholeAndLongerOnesAreCutAtACharacter) {
    struct Case {
        std::string text;
        uint32_t glyphs;
        bool message;
    };
    // One character of three bytes, since the limit counts bytes and not characters.
    const std::string han = "\xE4\xB8\xAD";
    // With 1999 letters the character takes bytes 2000 to 2002, so a cut at 2000 would split it
    // and 1999 glyphs remain. With 1998 it ends at 2001 and is dropped too. With 1997 it ends
    // exactly at 2000, so all 1998 glyphs are drawn and nothing is logged.
    for (const Case& c : {
             Case{std::string(2000, 'a'), 2000, false},
             Case{std::string(2001, 'a'), 2000, true},
             // The cut would fall inside the last character: it falls before it.
             Case{std::string(1999, 'a') + han, 1999, true},
             Case{std::string(1998, 'a') + han, 1998, true},
             Case{std::string(1997, 'a') + han, 1998, false},
         }) {
        log.Clear();
        TextRecord* record = drawer.AddText(c.text.c_str(), 0xFFFFFFFF, 0, 0, true, kUtf8);
        Frame();
        EXPECT_EQ(renderer.Glyphs(), c.glyphs) << c.text.size();
        EXPECT_EQ(log.Contains("Length of text string(" + std::to_string(c.text.size()) +
                               ") overstep the max length(2000)! Please cut it to some short strings!"),
                  c.message);
        // Records last beyond the frame, so without this the next case would count these glyphs as
        // well.
        drawer.RemoveText(record);
    }
}

TEST_F(FontMgrTest, QueueE0RecordsAreDrawnOnlyByDrawRecordUnderTheirQueue) {
    TextRecord* ui = drawer.AddText("ui", 0xFFFFFFFF, 0, 0, false, kUtf8);
    drawer.AddText("top", 0xFFFFFFFF, 0, 0, true, kUtf8);
    Frame();
    // Only the three letters of "top" are drawn. The record added with false belongs to queue
    // 0xE0, which DrawAll passes over.
    EXPECT_EQ(renderer.Glyphs(), 3u);
    ASSERT_EQ(renderer.steps.back(), (std::pair<uint32_t, uint8_t>{0x10, 0xFF}));
    for (const auto& item : renderer.items) {
        EXPECT_EQ(item.queue, 0xF0);
    }
    renderer.items.clear();
    drawer.BeginFrame();
    drawer.DrawRecord(ui);
    drawer.EndFrame();
    EXPECT_EQ(renderer.Glyphs(), 2u);
    EXPECT_EQ(renderer.items.back().queue, 0xE0);
    EXPECT_EQ(drawer.GetQueue(), 0xE0);
    // DrawRecord leaves the drawer on the record's queue. The drawer is shared by the whole
    // process, so the queue is set back by hand.
    drawer.SetQueue(0xF0);
}

TEST_F(FontMgrTest, GlyphsOfTwoAtlasesInARowMakeTwoItems) {
    // An atlas size of 16 has room for one of these glyphs, so A and B land in different atlases.
    Font* font = drawer.CreateFont("small", text_test::kDefaultFamilyGbk, "", 9.0f, false, 16);
    drawer.QueueText(font, "AB", 0, 0, 0xFFFFFFFF, 1, 1, kUtf8);
    Frame();
    ASSERT_EQ(font->GetAtlases().size(), 2u);
    ASSERT_EQ(renderer.items.size(), 2u);
    EXPECT_EQ(renderer.items[0].texture, font->GetAtlases()[0]->GetTexture());
    EXPECT_EQ(renderer.items[1].texture, font->GetAtlases()[1]->GetTexture());
    // The second item continues in the same page: it starts at vertex 6, behind the six vertices
    // of A, and draws 2 triangles from 6 vertices.
    EXPECT_EQ(renderer.items[1].range, (DrawRange{6, 2, 0, 6, 0, 0}));
}

TEST_F(FontMgrTest, PagesAreTriangleListPrimitivesOf2000ScreenSpaceGlyphQuads) {
    drawer.AddText("ab", 0xFFFFFFFF, 0, 0, true, kUtf8);
    Frame();
    auto& page = static_cast<Primitives&>(*drawer.GetBatch()->GetPage(0));
    EXPECT_EQ(page.GetPrimitiveType(), 3u);
    EXPECT_EQ(page.GetLayoutUnion(), 0x144u);
    EXPECT_EQ(page.GetStreamStride(0), 28u);
    // A page holds 2000 glyphs: 2000 × 2 = 4000 triangles and, without an index buffer, 2000 × 6 =
    // 12000 vertices.
    EXPECT_EQ(page.GetCapacity(), 4000u);
    EXPECT_EQ(page.GetVertexCount(), 12000u);
    EXPECT_FALSE(page.IsIndexed());
    ASSERT_EQ(renderer.items.size(), 1u);
    // The pointer is cast to VertexBuffer before it becomes a number, so that the address compared
    // is that of the VertexBuffer object.
    EXPECT_EQ(renderer.items[0].source,
              reinterpret_cast<uintptr_t>(static_cast<VertexBuffer*>(page.GetVertexFormat())));
}

TEST_F(FontMgrTest, The2001stGlyphOpensPageTwoAfterSubmittingTheFirst2000) {
    // Two records are used because one of 2001 bytes would be cut to 2000 and would not reach the
    // second page.
    drawer.AddText(std::string(1500, 'a').c_str(), 0xFFFFFFFF, 0, 0, true, kUtf8);
    drawer.AddText(std::string(501, 'a').c_str(), 0xFFFFFFFF, 0, 20, true, kUtf8);
    EXPECT_EQ(drawer.GetBatch()->GetPageCount(), 1u);
    // Drops the calls made while the text was set up, so the updates read below come from this
    // frame.
    device.log->Clear();
    Frame();
    EXPECT_EQ(drawer.GetBatch()->GetPageCount(), 2u);
    ASSERT_EQ(renderer.items.size(), 2u);
    EXPECT_EQ(renderer.items[0].range, (DrawRange{0, 4000, 0, 12000, 0, 0}));
    EXPECT_EQ(renderer.items[1].range, (DrawRange{0, 2, 0, 6, 0, 0}));
    // Each page sends only its glyphs, six vertices of 28 bytes a glyph.
    std::vector<std::string> updates;
    for (const auto& call : device.log->CallsOf("VertexBuffer::Update")) {
        updates.push_back(call.args);
    }
    // A full page sends 2000 × 6 × 28 = 336000 bytes, and the single glyph on the second page 6 ×
    // 28 = 168.
    EXPECT_EQ(updates, (std::vector<std::string>{"0, 336000", "0, 168"}));
    // Pages stay for later frames.
    Frame();
    EXPECT_EQ(drawer.GetBatch()->GetPageCount(), 2u);
}

TEST_F(FontMgrTest, ItemsAFrameLeavesUnusedLoseTheirTexture) {
    Font* font = drawer.CreateFont("small", text_test::kDefaultFamilyGbk, "", 9.0f, false, 16);
    drawer.QueueText(font, "AB", 0, 0, 0xFFFFFFFF, 1, 1, kUtf8);
    Frame();
    ITexture* held = nullptr;
    ASSERT_TRUE(drawer.GetBatch()->GetOverrides(1).GetTexture(0, &held));
    // The first frame used two items and this one needs one, so item 1 is left over. Its texture
    // must be gone while item 0 still has one.
    drawer.QueueText(font, "A", 0, 0, 0xFFFFFFFF, 1, 1, kUtf8);
    Frame();
    EXPECT_EQ(renderer.items.size(), 1u);
    EXPECT_FALSE(drawer.GetBatch()->GetOverrides(1).GetTexture(0, &held));
    EXPECT_TRUE(drawer.GetBatch()->GetOverrides(0).GetTexture(0, &held));
}

TEST_F(FontMgrTest, PastThreeHundredRunsAFrameMoreItemsAreMadeAndNoGlyphIsDropped) {
    Font* font = drawer.CreateFont("small", text_test::kDefaultFamilyGbk, "", 9.0f, false, 16);
    // Both glyphs are made up front so that the two atlas textures exist before glyphs are added
    // by hand.
    ASSERT_NE(font->GetGlyph(u'A'), nullptr);
    ASSERT_NE(font->GetGlyph(u'B'), nullptr);
    ASSERT_EQ(font->GetAtlases().size(), 2u);
    ITexture* first = font->GetAtlases()[0]->GetTexture();
    ITexture* second = font->GetAtlases()[1]->GetTexture();
    renderer.items.clear();
    drawer.BeginFrame();
    for (int i = 0; i < 320; ++i) {
        // The textures alternate and an item carries one texture, so each glyph becomes a run of
        // its own: 320 glyphs make 320 items.
        drawer.AddGlyph(i % 2 == 0 ? first : second, {0, 0, 1, 1}, {0, 0, 1, 1}, 0xFFFFFFFF, 0.0f);
    }
    drawer.EndFrame();
    EXPECT_EQ(renderer.items.size(), 320u);
    EXPECT_EQ(renderer.Glyphs(), 320u);
    EXPECT_EQ(drawer.GetBatch()->GetItemCount(), 320u);
}

// The drawer is one for the process: unstarted here means never started or stopped by an earlier test.
class UnstartedFontMgrTest : public text_test::TextFixture {
protected:
    FontMgr& drawer = FontMgr::Instance();
};

TEST_F(UnstartedFontMgrTest, ReloadingTheTechniqueWithoutARendererLogsAndChangesNothing) {
    // This holds only if the earlier fixtures released the drawer in their TearDown, as it is the
    // same instance.
    ASSERT_FALSE(drawer.IsInitialised());
    drawer.ReloadTechnique();
    EXPECT_TRUE(log.Contains("FontMgr: no renderer, technique common\\shader\\simpletech_sp.fx not loaded"));
    EXPECT_FALSE(drawer.IsInitialised());
    // Starting at -1 shows that the call really writes 0 and does not leave the outputs alone.
    int32_t width = -1;
    int32_t height = -1;
    drawer.GetBackBufferSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(drawer.CreateFont("f", "x", "", 9.0f, false, 64), nullptr);
}

TEST_F(UnstartedFontMgrTest, StartingWithoutARendererLogsAndLeavesTheDrawerStopped) {
    // Services without a renderer or textures are refused as a whole, so the drawer can still be
    // started properly later.
    drawer.Init(TextDrawerServices{});
    EXPECT_TRUE(log.Contains("FontMgr: no renderer or textures, not started"));
    EXPECT_FALSE(drawer.IsInitialised());
}

}  // namespace
}  // namespace zubo::render
