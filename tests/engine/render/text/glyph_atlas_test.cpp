/*
 * Checks how GlyphAtlas places cells in rows, converts glyph pixels to the atlas format and sends
 * changes to the texture. Upload writes into a memory copy and marks the atlas dirty, and Commit
 * passes the changed rows on once. The fixture's device log shows which texture updates happened,
 * so it is cleared just before the calls under test. The last tests cover a lost device and an
 * atlas that has no texture.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/i_texture.h"
#include "engine/render/text/font_image.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/glyph_pixel_packing.h"
#include "tests/engine/render/text/text_test_support.h"

namespace zubo::render {
namespace {

using GlyphAtlasTest = text_test::TextFixture;

TEST_F(GlyphAtlasTest, AnEmpty256AtlasTakes254WideCellsAndRefuses255) {
    GlyphAtlas atlas(textures);
    atlas.Create(256, image::PixelFormat::A8R8G8B8);
    EXPECT_EQ(atlas.Allocate("wide", 255, 4, {0, 0}), nullptr);
    FontImage* image = atlas.Allocate("fits", 254, 254, {0, 0});
    ASSERT_NE(image, nullptr);
    // The rectangle is left, top, right, bottom and excludes one pixel on each side of the cell,
    // so a 254-wide cell holds 252 pixels, from 2 up to 254.
    EXPECT_EQ(image->Rect(), (std::array<int32_t, 4>{2, 2, 254, 254}));
    // The row below is full: nothing fits any more.
    EXPECT_EQ(atlas.Allocate("more", 3, 3, {0, 0}), nullptr);
}

TEST_F(GlyphAtlasTest, CellsFillARowAndWrapBelowItsTallestCell) {
    GlyphAtlas atlas(textures);
    atlas.Create(64, image::PixelFormat::A8R8G8B8);
    const std::array<float, 2> offset = {1.5f, -7.0f};
    struct Step {
        uint32_t width, height;
        std::array<int32_t, 4> rect;
    };
    // The first cell is 20 wide and its pixels end at 20. The next pixels start two further on, at
    // 22, because both cells have a one-pixel edge. The 14-high cell sets the row's height, which
    // puts the next row's pixels at 16.
    for (const Step& step : {
             Step{20, 10, {2, 2, 20, 10}},
             Step{30, 14, {22, 2, 50, 14}},
             // 52 + 20 passes 64: the next row starts under the 16-high cell.
             Step{20, 6, {2, 16, 20, 20}},
             Step{42, 8, {22, 16, 62, 22}},
         }) {
        // The first and third steps share the key "k20" and still expect different places, so
        // Allocate makes a new cell without looking the key up.
        FontImage* image = atlas.Allocate("k" + std::to_string(step.width), step.width, step.height, offset);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Rect(), step.rect) << step.width;
        float given[2];
        image->GetOffset(given);
        EXPECT_EQ(given[0], 1.5f);
        EXPECT_EQ(given[1], -7.0f);
    }
    // The second row's pixels already start at 16, so a cell 60 high cannot fit beside or below
    // them in 64.
    EXPECT_EQ(atlas.Allocate("deep", 4, 60, offset), nullptr);
}

TEST(GlyphPixelPackingTest, EachAtlasFormatStoresTheBytesOfItsLayout) {
    // The source order is red, green, blue, alpha. For A4R4G4B4 the high halves F, F, 8 and 4 form
    // 0xFF84, stored low byte first as 84 FF. A8L8 takes its luminance from red.
    const uint8_t pixel[4] = {0xF0, 0x80, 0x40, 0xFF};
    struct Case {
        image::PixelFormat format;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {
             Case{image::PixelFormat::A8R8G8B8, {0x40, 0x80, 0xF0, 0xFF}},
             Case{image::PixelFormat::A8B8G8R8, {0xF0, 0x80, 0x40, 0xFF}},
             Case{image::PixelFormat::A4R4G4B4, {0x84, 0xFF}},
             Case{image::PixelFormat::A8L8, {0xF0, 0xFF}},
         }) {
        std::vector<uint8_t> out(GlyphAtlasBytesPerPixel(c.format), 0);
        ASSERT_EQ(out.size(), c.bytes.size());
        EXPECT_TRUE(PackGlyphPixel(c.format, pixel, out.data()));
        EXPECT_EQ(out, c.bytes);
    }
    uint8_t untouched[4] = {1, 2, 3, 4};
    // A format without a packing rule returns false and must leave the output bytes alone.
    EXPECT_FALSE(PackGlyphPixel(image::PixelFormat::DXT5, pixel, untouched));
    EXPECT_EQ(untouched[0], 1);
}

TEST_F(GlyphAtlasTest, UploadWritesTheCellInTheAtlasFormatAndCommitSendsEachChangeOnce) {
    GlyphAtlas atlas(textures);
    atlas.Create(16, image::PixelFormat::A4R4G4B4);
    // Sends whatever creating the atlas left pending, so the commit after the log is cleared has
    // nothing to do.
    atlas.Commit();
    device.log->Clear();
    atlas.Commit();
    EXPECT_EQ(device.log->Count("Texture::Update"), 0u);

    FontImage* image = atlas.Allocate("a", 4, 3, {0, 0});
    ASSERT_NE(image, nullptr);
    std::vector<uint8_t> pixels;
    // A 4 by 3 cell has 2 by 1 pixels inside its edge, so Upload needs two pixels of four bytes.
    for (int i = 0; i < 2; ++i) {
        pixels.insert(pixels.end(), {0xF0, 0x80, 0x40, 0xFF});
    }
    ASSERT_TRUE(atlas.Upload(*image, pixels.data()));
    EXPECT_TRUE(atlas.IsDirty());
    const image::SurfaceData& data = *atlas.GetMemorySurface()->GetData();
    for (int x = 2; x < 4; ++x) {
        // The pixels lie in row 2, columns 2 and 3, at two bytes each: offsets 4 and 6 from the
        // start of that row.
        EXPECT_EQ(data.GetData()[size_t{data.GetPitch()} * 2 + x * 2], 0x84);
        EXPECT_EQ(data.GetData()[size_t{data.GetPitch()} * 2 + x * 2 + 1], 0xFF);
    }
    atlas.Commit();
    atlas.Commit();
    // Two commits ran, but the first one cleared the change, so one update is expected.
    const auto updates = device.log->CallsOf("Texture::Update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].args, "0, 0, 2, 0, 16x1, false, false") << "only the cell's row goes up";
    EXPECT_FALSE(atlas.IsDirty());
}

// The loss takes the texture's pixels and its device texture: a commit before the reset remakes it
// sends nothing and keeps the change, the first one after it sends the whole copy.
TEST_F(GlyphAtlasTest, AfterADeviceLossTheCopyGoesOnceToTheTextureTheResetRemakes) {
    GlyphAtlas atlas(textures);
    atlas.Create(16, image::PixelFormat::A8R8G8B8);
    atlas.Commit();
    atlas.OnDeviceLost();
    textures.ReleaseDeviceTextures();
    device.log->Clear();
    atlas.Commit();
    EXPECT_EQ(device.log->Count("Texture::Update"), 0u);
    EXPECT_TRUE(atlas.IsDirty());
    textures.RecreateInvalidTextures();
    // Clearing the log after the textures are remade keeps calls from that step out of the count.
    device.log->Clear();
    atlas.Commit();
    atlas.Commit();
    EXPECT_EQ(device.log->Count("Texture::Update"), 1u);
    EXPECT_FALSE(atlas.IsDirty());
}

TEST_F(GlyphAtlasTest, WithoutATextureTheAtlasStillPacksButUploadsNothing) {
    TextureMgr withoutDevice{TextureServices{}};
    GlyphAtlas atlas(withoutDevice);
    atlas.Create(32, image::PixelFormat::A8R8G8B8);
    ASSERT_EQ(atlas.GetTexture(), nullptr);
    FontImage* image = atlas.Allocate("a", 4, 4, {0, 0});
    ASSERT_NE(image, nullptr);
    // Sixteen bytes are the 2 by 2 inner pixels of a 4 by 4 cell at four bytes each.
    const std::vector<uint8_t> pixels(16, 0xFF);
    EXPECT_FALSE(atlas.Upload(*image, pixels.data()));
}

}  // namespace
}  // namespace zubo::render
