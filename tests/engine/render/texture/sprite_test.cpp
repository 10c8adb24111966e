/*
 * Covers sprite files from parsing to playback. The parser tests pin which headers and frame lines
 * are accepted; the fixture tests write a file under the test root, create the sprite through the
 * manager and query frames by time or index. Parsed data is shared between sprites of one file,
 * while each sprite keeps its own playing state. Playback advances when the manager updates its
 * textures, by the time that the fixture's clock gives.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math3d/rect.h"
#include "engine/render/texture/image_size_cache.h"
#include "engine/render/texture/sprite_file.h"
#include "engine/render/texture/texture_sprite.h"
#include "engine/render/texture/texture_sprite_data.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/tiny_xml_doc.h"
#include "texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

using UvRect = math3d::_Rect<float>;

// A 256 x 256 sheet cut in four quarters, four frames over a second.
constexpr char kQuarters[] =
    "1 256 256\n4\n1000\n"
    "colour.png 0 0 128 128\ncolour.png 128 0 256 128\ncolour.png 0 128 128 256\ncolour.png 128 128 256 256\n";

// Line one is a number with an optional sheet size, line two the frame count, line three the
// duration. Sizes and duration must be positive, the count must lie in 1 to 65534, and at least
// one frame line must follow. One line for a count of four is enough.
TEST(SpriteFile, HeadersOutsideTheFormatAreRefused) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"1 64 64\n4\n100\na.png\n", true},
        {"1\n65534\n100\na.png\n", true},
        {"1\n4\n0\na.png\n", false},
        {"1\n4\n-5\na.png\n", false},
        {"1\n0\n100\na.png\n", false},
        {"1\n-1\n100\na.png\n", false},
        {"1\n65535\n100\na.png\n", false},
        {"1 0 64\n4\n100\na.png\n", false},
        {"1 64 -2\n4\n100\na.png\n", false},
        {"1\n4\n100\n", false},
        {"1\n4\n100", false},
        {"", false},
    };
    for (const auto& [text, accepted] : cases) {
        SpriteFile parsed;
        EXPECT_EQ(ParseSpriteFile(text, parsed), accepted) << text;
    }
}

// Blanks and tabs both separate the values. Fewer than four integers leave the image usable
// without a rectangle, while a sprite file as the image, in any case of its extension, gives an
// empty name.
TEST(SpriteFile, FrameLinesGiveTheirImageAndFourIntegers) {
    const struct {
        const char* line;
        const char* image;
        bool hasRect;
    } cases[] = {
        {"a.png 1 2 3 4", "a.png", true}, {"a.png\t1\t2 3\t4", "a.png", true}, {"a.png 1 2 3", "a.png", false},
        {"a.png", "a.png", false},        {"b.SpR 0 0 1 1", "", false},        {"", "", false},
    };
    for (const auto& [line, image, hasRect] : cases) {
        const SpriteFrameLine frame = ParseSpriteFrameLine(line);
        EXPECT_EQ(frame.image, image) << line;
        EXPECT_EQ(frame.hasRect, hasRect) << line;
    }
    const SpriteFrameLine frame = ParseSpriteFrameLine("a.png 1 2 3 4");
    // Each value gets its own decimal digit, 1 + 20 + 300 + 4000, so one comparison also catches
    // swapped values.
    EXPECT_EQ(frame.rect[0] + frame.rect[1] * 10 + frame.rect[2] * 100 + frame.rect[3] * 1000, 4321);
}

TEST(ImageSizeCacheTest, KeepsFiftyEntriesAndDropsTheLeastRecentlyUsed) {
    ImageSizeCache cache;
    for (uint32_t hash = 1; hash <= 50; ++hash) {
        cache.Insert(hash, hash, hash * 2);
    }
    uint32_t width = 0;
    uint32_t height = 0;
    // Reading entry 1 makes entry 2 the least recently used, so inserting 51 pushes out 2 and
    // keeps 1.
    ASSERT_TRUE(cache.Find(1, &width, &height));
    EXPECT_EQ(height, 2u);
    cache.Insert(51, 51, 102);
    EXPECT_EQ(cache.GetCount(), 50u);
    EXPECT_TRUE(cache.Find(1, &width, &height)) << "a hit moved it to the front";
    EXPECT_FALSE(cache.Find(2, &width, &height));
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
}

class SpriteTest : public TextureTest {
protected:
    SpriteTest() {
        // Replaces the manager made by the base fixture with one that is given the clock; the
        // other services stay with the fixture.
        manager = std::make_unique<TextureMgr>(TextureServices{device.get(), &root.files, nullptr, false, &clock});
    }

    // Returns null when the file was refused, after releasing the lost texture that the manager
    // gave instead. The type is checked first because the cast holds only for sprites. On success
    // the caller owns the reference.
    TextureSprite* Sprite(const char* name, const char* text, uint32_t width = 0, uint32_t height = 0) {
        root.Write(name, text);
        ITexture* made = manager->CreateTextureEx(name, image::PixelFormat(), width, height, -1, 0, 0, nullptr);
        if (made->GetTextureType() != kTextureTypeSprite) {
            made->Release();
            return nullptr;
        }
        return static_cast<TextureSprite*>(made);
    }

    // The texture pointer starts as null, so a frame without an image reports null. The tests do
    // not release the texture obtained here, unlike the ones they create.
    static UvRect FrameRect(ITexture& sprite, uint32_t index, ITexture** texture = nullptr) {
        ITexture* frameTexture = nullptr;
        UvRect rect;
        sprite.GetFrameByIndex(index, &frameTexture, &rect);
        if (texture != nullptr) {
            *texture = frameTexture;
        }
        return rect;
    }

    FrameTimeControl clock;
};

TEST_F(SpriteTest, TheQuarterSheetShowsFrameTwoFromHalfASecond) {
    TextureSprite* sprite = Sprite("quarters.spr", kQuarters);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->IsValid());
    EXPECT_EQ(sprite->GetFrameCount(), 4u);
    uint32_t width = 0;
    uint32_t height = 0;
    // The size of a sprite is that of a frame, 128, not that of the 256 sheet.
    sprite->GetSize(&width, &height);
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 128u);
    const struct {
        float time;
        uint32_t frame;
    } times[] = {{0.0f, 0}, {499.0f, 1}, {500.0f, 2}, {749.0f, 2}, {750.0f, 3}, {999.0f, 3}};
    // Four frames in 1000 ms last 250 ms each, and a frame begins exactly on its boundary: 499 is
    // still frame 1, 500 already frame 2.
    for (const auto& [time, frame] : times) {
        EXPECT_EQ(sprite->GetFrameAtTime(time), frame) << time;
    }
    ITexture* texture = nullptr;
    UvRect rect;
    // The return value is the progress within the frame: frame 2 starts at 500, and (600 - 500) /
    // 250 is 0.4.
    EXPECT_FLOAT_EQ(sprite->GetFrameByTime(600.0f, &texture, &rect), 0.4f);
    // Pixels 0, 128, 128, 256 divided by the sheet's side of 256.
    EXPECT_EQ(rect, (UvRect{0.0f, 0.5f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(sprite->GetData().GetKeyTime(4), 1000.0f);
    // The keys lie at 0, 250, 500, 750 and 1000. Asking beyond them gives 2000, not the 1250 that
    // the spacing would suggest.
    EXPECT_FLOAT_EQ(sprite->GetData().GetKeyTime(5), 2000.0f) << "the key after the last";
    EXPECT_EQ(FrameRect(*sprite, 5), FrameRect(*sprite, 1)) << "index N + 1 is frame 1";
    EXPECT_EQ(FrameRect(*sprite, 1), (UvRect{0.5f, 0.0f, 1.0f, 0.5f}));
    EXPECT_TRUE(sprite->IsSingleTexture());
    sprite->GetNextFrameByTime(900.0f, &texture, &rect);
    EXPECT_EQ(rect, FrameRect(*sprite, 0)) << "frame 0 follows the last";
    sprite->Release();
    EXPECT_EQ(manager->GetSpriteCount(), 0u);
}

// A frame is 128 wide and 64 is asked for, a scale of one half, so the 256 sheet is requested at
// 128.
TEST_F(SpriteTest, ASizedRequestAsksForTheSheetAtTheFrameScale) {
    TextureSprite* sprite = Sprite("quarters.spr", kQuarters, 64, 64);
    ASSERT_NE(sprite, nullptr);
    ITexture* sheet = nullptr;
    FrameRect(*sprite, 0, &sheet);
    ASSERT_NE(sheet, nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    sheet->GetSize(&width, &height);
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 128u);
    sprite->Release();
}

TEST_F(SpriteTest, TheSheetSizeComesFromTheImageHeaderWhenLineOneHasNone) {
    TextureSprite* sprite =
        Sprite("anim\\walk.spr", ReadBytes(std::string(ZUBO_SPRITE_FIXTURES) + "/header_sized_crlf.spr").c_str());
    ASSERT_NE(sprite, nullptr);
    // The rectangles are divided by the real image size here: a right edge of 0.5 is pixel 50 of
    // 100.
    ITexture* texture = nullptr;
    // npot.png is 100 x 64 and lies beside the fixtures' root, not beside the sprite file.
    EXPECT_EQ(FrameRect(*sprite, 0, &texture), (UvRect{0.0f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(texture->GetTextureType(), kTextureTypeNormal);
    // The empty line still takes up an index, so the line after it remains frame 2.
    FrameRect(*sprite, 1, &texture);
    EXPECT_EQ(texture, nullptr) << "an empty line leaves the frame empty";
    EXPECT_EQ(FrameRect(*sprite, 2), (UvRect{0.5f, 0.5f, 1.0f, 1.0f}));
    sprite->Release();
}

TEST_F(SpriteTest, ANestedSpriteFrameIsEmptyAndAMissingImageIsLost) {
    TextureSprite* sprite = Sprite("nested.spr", "7 64 64\n2\n250\nother.spr 0 0 1 1\nmissing.png 1 2 3 4 5\n");
    ASSERT_NE(sprite, nullptr);
    // Validity follows the frame on show, so the sprite is invalid although its file was accepted
    // and frame 1 has a texture.
    EXPECT_FALSE(sprite->IsValid()) << "frame 0 has no texture";
    ITexture* texture = nullptr;
    FrameRect(*sprite, 0, &texture);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(sprite->GetDeviceTexture(), nullptr);
    EXPECT_EQ(FrameRect(*sprite, 1, &texture), (UvRect{0.0f, 0.0f, 1.0f, 1.0f})) << "five integers are not four";
    ASSERT_NE(texture, nullptr);
    // A missing image differs from a nested sprite: the frame gets the lost texture, not null.
    EXPECT_EQ(texture->GetTextureType(), kTextureTypeLost);
    sprite->Release();
}

TEST_F(SpriteTest, RefusedAndMissingFilesGiveTheLostTexture) {
    const char* const refused[] = {"1\n4\n1000\n", "1\n4\n0\ncolour.png\n", "1\n0\n1000\ncolour.png\n",
                                   "1\n70000\n1000\ncolour.png\n", "1 0 0\n4\n1000\ncolour.png 0 0 1 1\n"};
    for (const char* text : refused) {
        root.Write("refused.spr", text);
        ITexture* made = manager->CreateTexture("refused.spr", -1, 0, 0, nullptr);
        EXPECT_EQ(made->GetTextureType(), kTextureTypeLost) << text;
        made->Release();
    }
    ITexture* missing = manager->CreateTexture("absent.spr", -1, 0, 0, nullptr);
    EXPECT_EQ(missing->GetTextureType(), kTextureTypeLost);
    missing->Release();
    // One message for each refused text and one for the absent file, so no failure is silent or
    // logged twice.
    EXPECT_EQ(log.Count("Sprite texture file"), std::size(refused) + 1);
    EXPECT_EQ(manager->GetSpriteCount(), 0u);
}

TEST_F(SpriteTest, OneFileIsSharedAndEachRequestPlaysOnItsOwn) {
    TextureSprite* first = Sprite("quarters.spr", kQuarters);
    TextureSprite* second = Sprite("quarters.spr", kQuarters);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Both sprites point to the same parsed data, whose count follows the number of sprites using
    // it.
    EXPECT_EQ(&first->GetData(), &second->GetData());
    EXPECT_EQ(first->GetData().GetRefCount(), 2);
    // The id belongs to one sprite, not to the shared data, so the dump must show it with its own
    // entry.
    first->SetId("walk");
    auto* document = new utils::TinyXmlDoc();
    ASSERT_TRUE(document->NewDocument("Stats"));
    manager->DumpTextures(*document);
    const std::string text = document->ToText();
    // The document is given back through Release, after its text has been copied out.
    document->Release();
    EXPECT_NE(text.find("<Sprite name=\"quarters.spr\" id=\"walk\" width=\"128\" height=\"128\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("sprite_count=\"2\""), std::string::npos) << text;
    first->Release();
    second->Release();
}

TEST_F(SpriteTest, PlaybackFollowsTheInjectedClock) {
    // A fixed frame time makes each UpdateTextures advance by exactly 100 ms, whatever the real
    // time.
    clock.SetFixedFrameTime(100.0f);
    TextureSprite* sprite = Sprite("quarters.spr", kQuarters);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->IsLoop());
    EXPECT_FLOAT_EQ(sprite->GetTimeLength(), 1000.0f);
    for (int frame = 0; frame < 5; ++frame) {
        manager->UpdateTextures();
    }
    // Five updates of 100 ms reach 500, the start of frame 2.
    EXPECT_FLOAT_EQ(sprite->GetCurTime(), 500.0f);
    EXPECT_EQ(sprite->GetCurFrame(), 2u);
    // Stopping keeps the position, so Play goes on from 500 and five more updates reach the end at
    // 1000. With looping off the sprite stops there by itself.
    sprite->Stop();
    manager->UpdateTextures();
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_FLOAT_EQ(sprite->GetCurTime(), 500.0f);
    sprite->SetLoop(false);
    EXPECT_TRUE(sprite->Play());
    for (int frame = 0; frame < 5; ++frame) {
        manager->UpdateTextures();
    }
    EXPECT_TRUE(sprite->IsAtEnd());
    EXPECT_TRUE(sprite->IsJustEnded());
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_EQ(sprite->GetCurFrame(), 3u) << "held to the last frame";
    // Acknowledging clears only the notice that the end was just reached; the sprite remains at
    // its end until it is played again.
    sprite->AcknowledgeEnd();
    EXPECT_FALSE(sprite->IsJustEnded());
    EXPECT_TRUE(sprite->IsAtEnd());
    EXPECT_TRUE(sprite->Play());
    EXPECT_FLOAT_EQ(sprite->GetCurTime(), 0.0f) << "playing again from the end starts over";
    // Choosing a frame moves the time to its start, 3 * 250 = 750. An index past the last frame is
    // ignored, not wrapped as in GetFrameByIndex.
    sprite->SetCurFrame(3);
    EXPECT_FLOAT_EQ(sprite->GetCurTime(), 750.0f);
    sprite->SetCurFrame(4);
    EXPECT_FLOAT_EQ(sprite->GetCurTime(), 750.0f) << "no frame 4";
    // The rate scales the clock's step: 750 + 100 * 2 = 950. The sprite is still playing from the
    // Play call above, without which the time would stand still.
    sprite->SetSpeedRate(2.0f);
    manager->UpdateTextures();
    EXPECT_FLOAT_EQ(sprite->GetCurTime(), 950.0f);
    EXPECT_TRUE(sprite->GetUserFlag());
    sprite->Release();
}

}  // namespace
}  // namespace zubo::render::texture_test
