/*
 * Loads texture groups from XML fixtures through a TextureGroupMgr and checks the textures, clips
 * and log messages that come out, and the null returned for unusable files. A clip is a rectangle
 * of a texture in 0 to 1 coordinates, and the tests trace sizes, coordinates, hit tests and locked
 * texels through it. Groups and clips are reference counted, and GetGroupCount() shows whether a
 * released group is really gone.
 */
#include "engine/render/texture_group/texture_group.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/rect.h"
#include "engine/render/texture/texture_kinds.h"
#include "engine/render/texture_group/texture_clip.h"
#include "engine/render/texture_group/texture_group_mgr.h"
#include "tests/engine/render/texture/texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

using Rect = math3d::_Rect<float>;

class TextureGroupTest : public TextureTest {
protected:
    TextureGroup* Load(const char* path) { return groups.CreateTextureGroup(path, true, -1, 0, 0); }

    // Built while the fixture is constructed, which gtest does before SetUp(), so manager has to
    // be set by the base constructor.
    TextureGroupMgr groups{*manager};
};

TEST_F(TextureGroupTest, TheFixturesAreWellFormedXmlButTheBrokenOne) {
    for (const auto& [file, wellFormed] : {std::pair{"ui/ui.xml", true}, std::pair{"ui/broken.xml", false}}) {
        std::string output;
        const int status = RunCommand(std::string(ZUBO_XMLLINT) + " --noout " + FixturePath(file) + " 2>&1", output);
        EXPECT_EQ(status == 0, wellFormed) << file << output;
    }
}

TEST_F(TextureGroupTest, TexturesAndClipsComeInFileOrderWithBadEntriesSkipped) {
    TextureGroup* group = Load("ui\\ui.xml");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetVersion(), 3);
    EXPECT_EQ(group->GetTextureCount(), 4) << "the second \"sheet\" is skipped";
    EXPECT_STREQ(group->GetTexture(0)->GetName(), "ui\\sheet.png");
    EXPECT_STREQ(group->GetTexture("rooted")->GetName(), "ui\\square.png");
    EXPECT_EQ(group->GetTexture(4), nullptr);
    EXPECT_EQ(group->GetTexture("nothing"), nullptr);
    EXPECT_TRUE(log.Contains("[TextureGroup ui\\ui.xml] TextureName sheet duplicated!"));
    EXPECT_TRUE(log.Contains("[TextureGroup ui\\ui.xml] ClipName icon is duplicated!"));
    EXPECT_TRUE(log.Contains("[TextureGroup ui\\ui.xml Clip stray] TexName nothing is not found!"));
    EXPECT_TRUE(log.Contains("[TextureGroup ui\\ui.xml Clip sizeless] TexName flat has no size!"));
    ASSERT_EQ(group->GetClipCount(), 4);
    // Expected sizes are the rectangle's extent times the texture's size: icon spans 0.25 to 0.5
    // of the 256 wide sheet, (0.5 - 0.25) * 256 = 64, and half of its 128 rows, also 64.
    const struct {
        const char* clip;
        Rect rect;
        uint32_t width;
        uint32_t height;
    } clips[] = {
        {"icon", {0.25f, 0.0f, 0.5f, 0.5f}, 64, 64},
        {"edge", {0.375f, 0.0f, 0.625f, 0.5f}, 64, 64},
        // Placed on the declared 512 x 512, drawn from the 256 x 256 file.
        {"quarter", {0.0f, 0.5f, 0.5f, 1.0f}, 128, 128},
        {"whole", {0.0f, 0.0f, 1.0f, 1.0f}, 256, 256},
    };
    for (const auto& [name, rect, width, height] : clips) {
        ITexture* clip = group->GetClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->GetTextureType(), kTextureTypeClip);
        EXPECT_EQ(clip->GetUVRect(), rect) << name;
        uint32_t clipWidth = 0;
        uint32_t clipHeight = 0;
        clip->GetSize(&clipWidth, &clipHeight);
        EXPECT_EQ(clipWidth, width) << name;
        EXPECT_EQ(clipHeight, height) << name;
        EXPECT_EQ(std::string(clip->GetName()), std::string("ui\\ui.xml|") + name);
    }
    EXPECT_EQ(group->GetClip(0), group->GetClip("icon"));
    EXPECT_EQ(group->GetClip(-1), nullptr);
    // Nothing fetched by the getters is released here, yet one Release() empties the manager: the
    // getters lend pointers that must not be used once the group is gone.
    group->Release();
    EXPECT_EQ(groups.GetGroupCount(), 0u);
}

TEST_F(TextureGroupTest, MissingAndUnparsableFilesMakeNoGroup) {
    EXPECT_EQ(Load("ui\\absent.xml"), nullptr);
    EXPECT_TRUE(log.Contains("TextureGroup ui\\absent.xml is not found!"));
    EXPECT_EQ(Load("ui\\broken.xml"), nullptr);
    EXPECT_TRUE(log.Contains("TextureGroup ui\\broken.xml parse error!"));
    EXPECT_EQ(Load("..\\outside.xml"), nullptr);
    EXPECT_EQ(groups.GetGroupCount(), 0u);
}

TEST_F(TextureGroupTest, TwoRequestsOfOneClipShareItAndKeepTheGroupAlive) {
    ITexture* first = groups.CreateClipTexture("ui\\ui.xml|icon", -1);
    // The forward slash spelling must reach the same group entry and the same clip.
    ITexture* second = groups.CreateClipTexture("ui/ui.xml|icon", -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(static_cast<TextureClip*>(first)->GetRefCount(), 2);
    EXPECT_EQ(groups.GetGroupCount(), 1u);
    // The test holds no group itself; the remaining clip is what keeps it registered until the
    // second Release().
    first->Release();
    EXPECT_EQ(groups.GetGroupCount(), 1u);
    second->Release();
    EXPECT_EQ(groups.GetGroupCount(), 0u);
    // A known file with an unknown clip: the group must not stay registered when no clip is
    // returned.
    EXPECT_EQ(groups.CreateClipTexture("ui\\ui.xml|nothing", -1), nullptr);
    EXPECT_EQ(groups.GetGroupCount(), 0u);
}

TEST_F(TextureGroupTest, ClipsMapCoordinatesHitTestsAndTexelsIntoTheirRectangle) {
    TextureGroup* group = Load("ui\\ui.xml");
    ASSERT_NE(group, nullptr);
    ITexture* edge = group->GetClip("edge");
    float u = 0.5f;
    float v = 0.5f;
    // edge spans 0.375 to 0.625 across and 0 to 0.5 down: u = 0.375 + 0.5 * 0.25 = 0.5, v = 0 +
    // 0.5 * 0.5 = 0.25.
    edge->TransformUV(&u, &v);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    math3d::_Matrix4<float> transform;
    // The same mapping as a matrix: the diagonal holds the rectangle's extent and row 2 its top
    // left corner.
    edge->GetFrameUVTransform(&transform);
    EXPECT_FLOAT_EQ(transform.m[0][0], 0.25f);
    EXPECT_FLOAT_EQ(transform.m[1][1], 0.5f);
    EXPECT_FLOAT_EQ(transform.m[2][0], 0.375f);
    EXPECT_FLOAT_EQ(transform.m[2][1], 0.0f);
    EXPECT_TRUE(edge->HitTest(0.9f, 0.5f)) << "no mask yet";
    edge->BuildAlphaMask();
    // The sheet is opaque left of x = 128: the clip covers 96 to 160.
    EXPECT_TRUE(edge->HitTest(0.1f, 0.5f));
    // 0.9 maps to 0.375 + 0.9 * 0.25 = 0.6, column 153 of 256 and past the opaque part; 0.1 maps
    // to 0.4, column 102, inside it.
    EXPECT_FALSE(edge->HitTest(0.9f, 0.5f));
    // The first texel of the icon clip is the sheet's texel (64, 0), as ImageMagick decodes it.
    std::string expected;
    ASSERT_EQ(
        RunCommand(std::string(ZUBO_CONVERT) + " " + FixturePath("ui/sheet.png") + " -crop 1x1+64+0 -depth 8 rgba:-",
                   expected),
        0);
    ASSERT_EQ(expected.size(), 4u);
    ITexture* icon = group->GetClip("icon");
    void* data = nullptr;
    uint32_t pitch = 0;
    ASSERT_TRUE(icon->Lock(&data, &pitch, true, 0, 0, nullptr, 0));
    const auto* texel = static_cast<const uint8_t*>(data);
    // The lock yields blue, green, red, alpha while the converter writes red, green, blue, alpha.
    // The casts matter where char is signed: a byte of 255 would otherwise compare as -1.
    EXPECT_EQ(texel[2], static_cast<uint8_t>(expected[0]));
    EXPECT_EQ(texel[1], static_cast<uint8_t>(expected[1]));
    EXPECT_EQ(texel[0], static_cast<uint8_t>(expected[2]));
    EXPECT_EQ(texel[3], static_cast<uint8_t>(expected[3]));
    icon->Unlock(0, 0);
    group->Release();
}

// A texture whose lock hands out a fixed buffer of a given pitch, to see where a clip's lock points.
class FixedLockTexture final : public TextureNormal {
public:
    FixedLockTexture(TextureMgr& manager, image::PixelFormat texelFormat, uint32_t rowPitch)
        : TextureNormal(manager), rowPitch(rowPitch) {
        width = 256;
        height = 128;
        format = texelFormat;
    }
    // Ignores the requested rectangle, so the offset the test measures comes from the clip's own
    // arithmetic.
    bool Lock(void** data, uint32_t* pitch, bool, uint32_t, uint32_t, const math3d::_Rect<int32_t>*,
              uint32_t) override {
        *data = buffer;
        *pitch = rowPitch;
        return true;
    }
    void Unlock(uint32_t, uint32_t) override {}

    uint8_t buffer[1];
    uint32_t rowPitch;
};

TEST_F(TextureGroupTest, AClipLockOnBlockCompressedTexelsStartsAtAWholeBlock) {
    // The rectangle starts at column 66, row 6: inside the block at block column 16, block row 1.
    const struct {
        image::PixelFormat format;
        uint32_t pitch;
        // Blocks are 4 x 4 texels, so 66 / 4 = 16 and 6 / 4 = 1, and the pitch spans a row of
        // blocks. A block takes 16 bytes in DXT5 and 8 in DXT1, giving 1280 and 640; an
        // uncompressed texel takes 4 bytes, giving 6408.
        size_t offset;
    } cases[] = {
        {image::PixelFormat::A8R8G8B8, 1024, 6 * 1024 + 66 * 4},
        {image::PixelFormat::DXT5, 1024, 1 * 1024 + 16 * 16},
        {image::PixelFormat::DXT1, 512, 1 * 512 + 16 * 8},
    };
    for (const auto& [format, pitch, offset] : cases) {
        auto* texture = new FixedLockTexture(*manager, format, pitch);
        texture->AddRef();
        TextureClip* clip = TextureClip::CreateStandalone(*texture, {66.0f / 256.0f, 6.0f / 128.0f, 0.5f, 0.5f});
        // The clip holds its own reference, which keeps texture valid for the checks below.
        texture->Release();
        void* data = nullptr;
        uint32_t lockedPitch = 0;
        ASSERT_TRUE(clip->Lock(&data, &lockedPitch, false, 0, 0, nullptr, 0));
        EXPECT_EQ(static_cast<size_t>(static_cast<uint8_t*>(data) - texture->buffer), offset)
            << image::GetPixelFormatName(format);
        clip->Unlock(0, 0);
        // A standalone clip has no group to be named after and reports its texture's name.
        EXPECT_STREQ(clip->GetName(), texture->GetName());
        clip->Release();
    }
}

}  // namespace
}  // namespace zubo::render::texture_test
