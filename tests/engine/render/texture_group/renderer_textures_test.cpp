// The renderer reaching texture groups, clips and the atlas table through the texture services the render module
// hands it.
#include "engine/render/texture_group/renderer_textures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_caps.h"
#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/rect.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_kinds.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/render/texture_group/texture_group.h"
#include "engine/render/texture_group/texture_group_mgr.h"
#include "engine/render/texture_group/texture_group_res_loader.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "engine/zbimage/volume_data.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/engine/render/texture/texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

// Replaces the manager inherited from TextureTest with one on the device that D3DDevice makes.
// Member order matters: the inherited manager is dropped first, then the owner, the render targets
// and the renderer are built, each from those before it. Groups and virtual textures are filled in
// the constructor body, once the new manager exists.
class RendererTexturesTest : public TextureTest {
protected:
    // The device owner makes the process's device, so the textures are made again on it.
    RendererTexturesTest() {
        manager = std::make_unique<TextureMgr>(TextureServices{owner->GetDevice(), &root.files, nullptr, false});
        groups = std::make_unique<TextureGroupMgr>(*manager);
        virtuals = std::make_unique<VirtualTextureMgr>(*manager);
        // The renderer gets a pointer to services, not the managers themselves, so every manager
        // is in place before the tests make a renderer call.
        renderer->SetTextures(&services);
    }
    ~RendererTexturesTest() override {
        // Settings live in a registry shared by the whole process, so an atlas switched on by one
        // test must be switched off for the next.
        LoadSettings("settings/atlas_off.xml");
        // Virtual textures and groups were built on the manager and go before it. The manager must
        // go here too: it is a base class member and would otherwise outlive the device of owner.
        virtuals.reset();
        groups.reset();
        manager.reset();
    }

    // The options of a settings file, as the program loads zubo.xml.
    static void LoadSettings(const char* fixture) {
        utils::XmlDocHandle settings;
        // The settings come from the original fixture folder, not from the copy in root. A fatal
        // assertion leaves this function only, so the calling test carries on.
        ASSERT_TRUE(settings.LoadFile(FixturePath(fixture).c_str())) << fixture;
        utils::ZuboConfigItemRegistry::Instance().LoadAll(settings);
    }

    // The fixture's first textures go while their device is still the process's.
    bool firstTexturesDropped = (manager.reset(), true);
    std::unique_ptr<D3DDevice> owner =
        std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<testing::RecordingBackEnds>());
    // Declared after owner and before renderer because it refers to the first and is used by the
    // second.
    RenderTargetMgr targets{*owner};
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(*owner, targets);
    std::unique_ptr<TextureGroupMgr> groups;
    std::unique_ptr<VirtualTextureMgr> virtuals;
    // The functions look up the managers when called, so services can be built while groups and
    // virtuals are still null.
    RendererTextures services{[this]() -> TextureMgr& { return *manager; },
                              [this]() -> TextureGroupMgr& { return *groups; },
                              [this]() -> VirtualTextureMgr& { return *virtuals; }};
};

TEST_F(RendererTexturesTest, VolumeTexturesAreMadeAndWrittenWhole) {
    // The 4 is the edge for both width and height, and the 2 is the depth, which matches the 4 x 4
    // x 2 data written below.
    ITexture* volume = renderer->CreateVolumeTexture("probes", 4, 2, image::PixelFormat::A8R8G8B8.value);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetTextureType(), kTextureTypeVolume);
    EXPECT_EQ(volume->GetDeviceTexture()->GetDepth(), 2u);
    // An edge of zero is refused with null.
    EXPECT_EQ(renderer->CreateVolumeTexture("none", 0, 2, 0), nullptr);
    // 4 x 4 x 2 texels of 4 bytes make 128 bytes, zeroed by the trailing parentheses. The array
    // deleter is needed because shared_ptr<uint8_t> would otherwise use plain delete.
    std::shared_ptr<uint8_t> texels(new uint8_t[4 * 4 * 2 * 4](), std::default_delete<uint8_t[]>());
    const std::shared_ptr<image::VolumeData> data =
        image::VolumeData::Create(texels, 0, image::PixelFormat::A8R8G8B8, 4, 4, 2, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(renderer->WriteVolumeTexture(volume, data));
    // Only a volume takes a volume.
    ITexture* flat = renderer->CreateEmptyTexture("flat", 4, 4, image::PixelFormat::A8R8G8B8.value, false, 1, 0, 0);
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(renderer->WriteVolumeTexture(flat, data));
    flat->Release();
    volume->Release();
}

TEST_F(RendererTexturesTest, AGroupAndClipNameLoadsTheClip) {
    // The bar separates the group file from the name of the clip inside it.
    ITexture* clip = renderer->LoadTexture("ui\\ui.xml|icon", -1, 0, 0, nullptr, 0);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetTextureType(), kTextureTypeClip);
    EXPECT_STREQ(clip->GetName(), "ui\\ui.xml|icon");
    EXPECT_EQ(clip->GetUVRect(), (math3d::_Rect<float>{0.25f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(groups->GetGroupCount(), 1u) << "the clip keeps its group";
    // An unknown clip gives null and must not leave a reference on the group, or the count below
    // would not fall to 0.
    EXPECT_EQ(renderer->LoadTexture("ui\\ui.xml|nothing", -1, 0, 0, nullptr, 0), nullptr);
    clip->Release();
    EXPECT_EQ(groups->GetGroupCount(), 0u);
    // Without a bar the name is an ordinary file and gives a normal texture.
    ITexture* plain = renderer->LoadTexture("ui\\sheet.png", -1, 0, 0, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetTextureType(), kTextureTypeNormal);
    plain->Release();
}

TEST_F(RendererTexturesTest, ScriptsReachGroupsOfFilesAndOfLoadedResources) {
    ITextureGroup* group = renderer->LoadTextureGroup("ui\\ui.xml", -1, 0, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetClipCount(), 4);
    // A group file that does not exist gives null.
    EXPECT_EQ(renderer->LoadTextureGroup("ui\\absent.xml", -1, 0, 0), nullptr);
    group->Release();

    // The loader's factory makes the resource; the renderer hands its group out once it is loaded.
    TextureGroupResLoader factory(*groups);
    common::AsyncData* resource = factory.Create("ui\\ui.xml", 0);
    ASSERT_NE(resource, nullptr);
    // The factory only creates the resource and does not read it, so the renderer refuses it and
    // logs the reason until SyncLoad has succeeded.
    EXPECT_EQ(renderer->CreateTextureGroup(resource), nullptr);
    EXPECT_TRUE(log.Contains("TextureGroup [ui\\ui.xml] is not loaded(0, "));
    ASSERT_TRUE(resource->SyncLoad());
    ITextureGroup* loaded = renderer->CreateTextureGroup(resource);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->GetClip("edge"), nullptr);
    loaded->Release();
    // The resource still holds the group after the caller has released it; the group goes with the
    // resource.
    EXPECT_EQ(groups->GetGroupCount(), 1u);
    resource->Release();
    EXPECT_EQ(groups->GetGroupCount(), 0u);
}

// The scripts' suffix, appendix and ASTC switch decide which file a texture name reads.
TEST_F(RendererTexturesTest, SuffixAppendixAndAstcReachTheFileNames) {
    // ResolvePath only picks names, so the contents need not be real images.
    for (const char* name : {"a.pvr", "a_low.png", "a_low.astc"}) {
        root.Write(name, "present");
    }
    struct Step {
        const char* suffix;
        const char* appendix;
        bool astc;
        const char* expected;
    };
    // The suffix replaces the extension, the appendix goes in front of it, and ASTC changes it to
    // .astc: a.png with _low and ASTC on becomes a_low.astc.
    const Step steps[] = {
        {"", "", false, "a.png"},
        {".pvr", "", false, "a.pvr"},
        {"", "_low", false, "a_low.png"},
        {"", "_low", true, "a_low.astc"},
    };
    for (const Step& step : steps) {
        // The renderer keeps these values between steps, so each step sets all three, the empty
        // ones included.
        renderer->SetTextureSuffix(step.suffix);
        renderer->SetTextureAppendix(step.appendix);
        renderer->SetUseAstc(step.astc);
        EXPECT_EQ(renderer->IsAstcUsed(), step.astc);
        std::string resolved;
        manager->ResolvePath("a.png", resolved);
        EXPECT_EQ(resolved, step.expected) << step.suffix << " " << step.appendix << " " << step.astc;
    }
}

TEST_F(RendererTexturesTest, TheAtlasTableIsReadAtStartWhenTheSettingsAskForIt) {
    ITexture* atlas = nullptr;
    float rect[4] = {};
    LoadSettings("settings/atlas_off.xml");
    // The atlas option is read in this call, so the settings must be loaded before it, and a
    // change takes effect only after another call.
    renderer->StartBeforeInit();
    EXPECT_FALSE(manager->IsAtlasEnabled());
    EXPECT_FALSE(renderer->GetAtlasSubTexture("ui\\sheet.png", &atlas, rect));

    LoadSettings("settings/atlas_on.xml");
    renderer->StartBeforeInit();
    EXPECT_TRUE(manager->IsAtlasEnabled());
    ASSERT_TRUE(renderer->GetAtlasSubTexture("ui\\sheet.png", &atlas, rect));
    ASSERT_NE(atlas, nullptr);
    EXPECT_STREQ(atlas->GetName(), "atlas\\tex_atlas_0.tga");
    // The rectangle is x, y, width and height as fractions of the atlas: the right half, and the
    // top quarter of its height.
    EXPECT_EQ((std::vector<float>(rect, rect + 4)), (std::vector<float>{0.5f, 0.0f, 0.5f, 0.25f}));
    // A successful query hands out a reference to the atlas that the caller must release.
    atlas->Release();
    // The query hashes the name as it is given.
    EXPECT_FALSE(renderer->GetAtlasSubTexture("ui/sheet.png", &atlas, rect));
    // A file that is not in the table is reported as not found, even with the atlas enabled.
    EXPECT_FALSE(renderer->GetAtlasSubTexture("ui\\square.png", &atlas, rect));
}

// The effects' virtual textures: a packed file is the atlas texture over its area, any other the file whole;
// the renderer asks for projected sizes while thumbnails compete for the texture budget.
TEST_F(RendererTexturesTest, EffectsVirtualTexturesHoldTheAtlasAreaOfAPackedFile) {
    LoadSettings("settings/atlas_on.xml");
    renderer->StartBeforeInit();
    // The first flag allows the atlas. The packed file then comes back as type 0, a direct
    // texture, although the other two flags also ask for a thumbnail and levels of detail.
    IVirtualTexture* packed = renderer->CreateVirtualTexture("ui\\sheet.png", true, true, true);
    ASSERT_NE(packed, nullptr);
    ASSERT_NE(packed->GetTexture(), nullptr);
    EXPECT_STREQ(packed->GetTexture()->GetName(), "atlas\\tex_atlas_0.tga");
    float area[4] = {};
    packed->GetRect(&area[0], &area[1], &area[2], &area[3]);
    EXPECT_EQ((std::vector<float>(area, area + 4)), (std::vector<float>{0.5f, 0.0f, 0.5f, 0.25f}));
    EXPECT_EQ(packed->GetVirtualType(), 0u);
    packed->Release();
    // The same file without the atlas flag covers the full 0 to 1 range of its own texture.
    IVirtualTexture* whole = renderer->CreateVirtualTexture("ui\\sheet.png", false, true, true);
    ASSERT_NE(whole, nullptr);
    whole->GetRect(&area[0], &area[1], &area[2], &area[3]);
    EXPECT_EQ((std::vector<float>(area, area + 4)), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    whole->Release();
    EXPECT_FALSE(renderer->WantsProjectedSize());
    // Projected sizes follow this switch alone: they are wanted while the budget is in use,
    // whatever thumbnails exist.
    virtuals->SetUseTextureBudget(true);
    EXPECT_TRUE(renderer->WantsProjectedSize());
    virtuals->SetUseTextureBudget(false);
}

TEST_F(RendererTexturesTest, ColourTexturesAreMadeOnlyOfASizeTheDeviceCanMake) {
    struct Case {
        int32_t width;
        int32_t height;
        bool made;
    };
    // Refused before any texel is filled, however large the script's size.
    const auto beyond = static_cast<int32_t>(owner->GetDevice()->GetCaps().maxTextureSize + 1);
    // The last case would need 2 to the power of 60 texels, so trying to fill it before checking
    // the size could not succeed.
    for (const Case& item : {Case{4, 2, true}, Case{0, 2, false}, Case{4, -1, false}, Case{-3, -3, false},
                             Case{beyond, 2, false}, Case{4, beyond, false}, Case{1 << 30, 1 << 30, false}}) {
        ITexture* color = renderer->CreateColorTexture(item.width, item.height, 0x80FF2000, 0, false);
        ASSERT_EQ(color != nullptr, item.made) << item.width << " x " << item.height;
        if (color == nullptr) {
            continue;
        }
        // Only the 4 x 2 case is made, so the expected values can be fixed. The name holds the
        // width, the height and the colour in lower-case hexadecimal.
        EXPECT_STREQ(color->GetName(), "<color_tex_4_2_80ff2000>");
        uint32_t width = 0;
        uint32_t height = 0;
        color->GetSize(&width, &height);
        EXPECT_EQ(width, 4u);
        EXPECT_EQ(height, 2u);
        color->Release();
    }
}

// The format asked for is part of the request: a texture of its own, still in the file's format.
TEST_F(RendererTexturesTest, AFileTextureAskedInAFormatIsARequestOfItsOwn) {
    // A format of 0 asks for none in particular, while the second request names R5G6B5.
    ITexture* plain = renderer->LoadTextureEx("ui\\sheet.png", 0, 0, 0, 0, -1, 0, 0, 0, 0, nullptr, false);
    const image::PixelFormat narrow = image::PixelFormat::R5G6B5;
    ITexture* converted =
        renderer->LoadTextureEx("ui\\sheet.png", narrow.value, 0, 0, 0, -1, 0, 0, 0, 0, nullptr, false);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(converted, nullptr);
    // Both calls name one file, yet sharing a texture between them would be wrong because the
    // requests differ.
    EXPECT_NE(plain, converted);
    EXPECT_EQ(converted->GetFormat().value, plain->GetFormat().value);
    plain->Release();
    converted->Release();
}

TEST_F(RendererTexturesTest, TheBaseQualityMovesLevelsOfDetailOnlyWhenApplied) {
    // Levels of detail must be on before the texture is created, or the cast below would not find
    // an LODVirtualTexture.
    virtuals->SetTextureLOD(true);
    auto* levels =
        dynamic_cast<LODVirtualTexture*>(virtuals->CreateVirtualTexture("ui\\sheet.png", false, false, true));
    ASSERT_NE(levels, nullptr);
    renderer->SetTextureBaseQuality(2);
    // The new base quality is only stored so far; ApplyTextureQuality is what moves existing
    // textures to level 2.
    EXPECT_EQ(levels->GetLevel(), 0u);
    renderer->ApplyTextureQuality();
    EXPECT_EQ(levels->GetLevel(), 2u);
    levels->Release();
    // 500 exceeds what the signed byte counter can hold, so it is kept as 127.
    renderer->SetTextureBudgetTimeToLive(500);
    EXPECT_EQ(virtuals->GetTextureTimeToLive(), 127);
}

TEST_F(RendererTexturesTest, ReloadingAllTexturesReadsTheChangedFiles) {
    ITexture* sheet = renderer->LoadTexture("ui\\sheet.png", -1, 0, 0, nullptr, 0);
    ASSERT_NE(sheet, nullptr);
    // The replacement is 256 texels high and the original 128, so the height tells which file was
    // read.
    root.Copy("ui/square.png", "ui/sheet.png");
    // The copy may be written so soon after the first read that the two times look equal; ten
    // seconds ahead makes the file clearly newer.
    std::filesystem::last_write_time(root.File("ui/sheet.png"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
    uint32_t width = 0;
    uint32_t height = 0;
    sheet->GetSize(&width, &height);
    // Changing the file does nothing to a loaded texture until the reload, which then updates the
    // same object that the caller holds.
    EXPECT_EQ(height, 128u);
    renderer->ReloadAllTextures();
    sheet->GetSize(&width, &height);
    EXPECT_EQ(height, 256u);
    sheet->Release();
}

// The texture options of zubo.xml as the renderer's start hands them to the texture manager.
struct StartCase {
    const char* settings;
    // What the device answers when asked whether it supports a texture format.
    bool deviceDecodesAstc;
    const char* resolved;
    // Whether a texture from the flat folder ends up with more than one mip level.
    bool flatHasLevels;
};

class RendererTextureStartTest : public RendererTexturesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RendererTextureStartTest, TheOptionsNameTheFilesAndTheFlatFolder) {
    const StartCase& given = GetParam();
    for (const char* name : {"a.pvr", "a_low.png", "a_low.astc"}) {
        root.Write(name, "present");
    }
    root.Copy("ui/square.png", "flat/square.png");
    LoadSettings(given.settings);
    // The cast holds because the owner was built with recording back ends. This local name hides
    // the inherited device, which the renderer does not use.
    testing::RecordingAnswers& device = static_cast<testing::RecordingDevice*>(owner->GetDevice())->answers;
    // Must be set before Init, during which the renderer finds out whether ASTC can be used.
    device.textureFormatSupported = given.deviceDecodesAstc;
    RenderMode mode;
    mode.width = 64;
    mode.height = 64;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer->Init(nullptr, mode));
    EXPECT_EQ(renderer->IsAstcSupported(), given.deviceDecodesAstc);
    std::string resolved;
    manager->ResolvePath("a.png", resolved);
    EXPECT_EQ(resolved, given.resolved);
    // The answer is a single flag and not one per format, so it returns to true before a real
    // texture is loaded.
    device.textureFormatSupported = true;
    ITexture* flat = renderer->LoadTexture("flat\\square.png", -1, 0, 0, nullptr, 0);
    ASSERT_NE(flat, nullptr);
    // The device texture is made here, so the mip count is read only afterwards.
    manager->UpdateTextures();
    EXPECT_EQ(flat->GetMipLevels() > 1, given.flatHasLevels);
    flat->Release();
    // The fixture's destructor turns only the atlas off, so the name options are put back here for
    // later tests.
    LoadSettings("settings/names_reset.xml");
}

// The first two cases share their settings and differ only in the device's answer: without ASTC
// support the name falls back to a_low.png and keeps its appendix. The third swaps the extension
// for .pvr and expects the flat folder's texture to have a single level.
INSTANTIATE_TEST_SUITE_P(Options, RendererTextureStartTest,
                         ::testing::Values(StartCase{"settings/names_astc.xml", true, "a_low.astc", true},
                                           StartCase{"settings/names_astc.xml", false, "a_low.png", true},
                                           StartCase{"settings/names_suffix.xml", true, "a.pvr", false}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace zubo::render::texture_test
