/*
 * Tests the texture manager against a device that records its calls, so results are read from the
 * call log, the kept levels and the engine log. A loaded file is pending until UpdateTextures
 * gives it its device texture, which is why tests that inspect that texture call it first. Covered
 * on the way are name lookup, sharing by reference count, format fallbacks, generated textures,
 * locks and reloads. The last part frees textures while the device lives, after it has gone, and
 * after one that never started.
 */
#include "engine/render/texture/texture_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "engine/device/device_texture.h"
#include "engine/math3d/rect.h"
#include "engine/render/texture/texture_kinds.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/support/recording_device/recording_resources.h"
#include "engine/utils/hashing.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbdyntex/i_dynamic_texture.h"
#include "engine/utils/tiny_xml_doc.h"
#include "texture_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The disabler is a local object, so leaks are ignored for what this thread allocates until the
// enclosing scope ends. It therefore has to stand at the start of a test body.
#define ZUBO_LEAKS_EXPECTED() __lsan::ScopedDisabler leaksExpected
#else
// Without the leak checker the macro is still a complete statement, so its uses need no condition
// of their own.
#define ZUBO_LEAKS_EXPECTED() (void)0
#endif

namespace zubo::render::texture_test {
namespace {

// ImageMagick's rgba bytes in the A8R8G8B8 order of memory (blue, green, red, alpha).
std::string RgbaToBgra(std::string bytes) {
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::swap(bytes[i], bytes[i + 2]);
    }
    return bytes;
}

using TextureMgrTest = TextureTest;

// A provider with a fixed size of 48 x 16, numbers that no default would give, so the test can
// tell that the texture took its size from here.
class FixedProvider final : public dyntex::IDataProvider {
public:
    dyntex::DataProviderTransform GetTransform() override { return {}; }
    uint32_t GetWidth() override { return 48; }
    uint32_t GetHeight() override { return 16; }
    image::PixelFormat GetPixelFormat() override { return image::PixelFormat::A8R8G8B8; }
    int GetProviderType() override { return 0; }
    // Not being dirty does not stop the per-frame update: the test still expects one Update for
    // each UpdateTextures.
    bool IsDirty() override { return false; }
};

// Counts the frames' updates and the releases of its device object.
class CountingDynamicTexture final : public dyntex::IDynamicTexture {
public:
    void Update() override { ++updates; }
    void ReleaseDeviceTexture() override { ++releases; }
    void SetDataProvider(const std::shared_ptr<dyntex::IDataProvider>&) override {}
    int updates = 0;
    int releases = 0;
};

// A device texture that hands out its dynamic part; through it the manager's per-frame updates and
// releases reach the counters.
class DynamicDeviceTexture final : public device::DeviceTexture {
public:
    DynamicDeviceTexture(uint32_t width, uint32_t height, std::shared_ptr<CountingDynamicTexture> dynamic)
        : DeviceTexture(device::TextureKind::Dynamic, width, height, 1, 1, image::PixelFormat::A8R8G8B8, false),
          dynamic(std::move(dynamic)) {}
    void Init(std::shared_ptr<image::Pyramid>) override {}
    void Update(unsigned, unsigned, unsigned, unsigned, std::shared_ptr<image::SurfaceData>,
                std::shared_ptr<image::VolumeData>, bool) override {}
    void GetPixelsData(void*) override {}
    std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() override { return dynamic; }
    std::shared_ptr<CountingDynamicTexture> dynamic;
};

class DynamicDevice final : public testing::RecordingDevice {
public:
    device::DeviceTexture* CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) override {
        // The base call is made for its record; the object handed back is the one below, which
        // carries the counters.
        RecordingDevice::CreateDynamicTexture(provider);
        return new DynamicDeviceTexture(provider->GetWidth(), provider->GetHeight(), dynamic);
    }
    // Shared with every texture this device makes, so the test can read the counters without going
    // through the texture.
    std::shared_ptr<CountingDynamicTexture> dynamic = std::make_shared<CountingDynamicTexture>();
};

TEST(TextureMgrDynamic, DynamicTexturesUpdateEachFrameWhileTheyLive) {
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    {
        ResRoot root;
        DynamicDevice device;
        TextureMgr manager(TextureServices{&device, &root.files, nullptr, false});
        ITexture* dynamic = manager.CreateDynamicTexture(std::make_shared<FixedProvider>());
        ASSERT_NE(dynamic, nullptr);
        EXPECT_STREQ(dynamic->GetName(), "<dynamic_tex_000000>");
        uint32_t width = 0;
        uint32_t height = 0;
        dynamic->GetSize(&width, &height);
        EXPECT_EQ(width, 48u);
        EXPECT_EQ(height, 16u);
        manager.UpdateTextures();
        manager.UpdateTextures();
        EXPECT_EQ(device.dynamic->updates, 2);
        // Releasing the device textures goes through to the dynamic object once, while the texture
        // itself stays listed.
        manager.ReleaseDeviceTextures();
        EXPECT_EQ(device.dynamic->releases, 1);
        // The order matters: the texture gives up its reference, then the device drops its own,
        // and the last UpdateTextures runs with the counter object gone. A manager that still
        // listed the texture would reach into freed memory here.
        dynamic->Release();
        device.dynamic.reset();
        manager.UpdateTextures();
    }
    common::SetEngineLog(nullptr);
}

TEST_F(TextureMgrTest, OneNameSharesOneTextureAndAFormatMakesAnotherEntry) {
    TextureBase* first = Load("colour.png");
    TextureBase* again = Load("colour.png");
    // The same file with an explicit format gets a cache entry of its own, even though the format
    // equals the one the plain load arrives at.
    auto* formatted = static_cast<TextureBase*>(
        manager->CreateTextureEx("colour.png", image::PixelFormat::A8R8G8B8, 0, 0, -1, 0, 0, nullptr));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, formatted);
    EXPECT_EQ(first->GetTextureType(), kTextureTypeNormal);
    EXPECT_EQ(first->GetRefCount(), 2 + 1);  // two callers and the pending list
    EXPECT_EQ(manager->GetCacheSize(), 2u);
    first->Release();
    again->Release();
    formatted->Release();
    // The pending list still holds references after the callers have released theirs; working it
    // off lets the last ones go, and the cache empties.
    manager->UpdateTextures();
    EXPECT_EQ(manager->GetCacheSize(), 0u);
}

TEST_F(TextureMgrTest, NamesWhoseHashesCollideNeverShareATexture) {
    // Maps each hash to the first name that produced it.
    std::map<uint32_t, std::string> seen;
    std::string first;
    std::string second;
    for (int i = 0; first.empty(); ++i) {
        const std::string name = "c" + std::to_string(i) + ".png";
        // When the hash is already present emplace adds nothing and returns the older entry, so
        // that entry and the current name are two different names with one hash. Setting first
        // ends the loop.
        auto [entry, added] = seen.emplace(common::HashString(name.c_str()), name);
        if (!added) {
            first = entry->second;
            second = name;
        }
    }
    root.Copy("colour.png", first);
    root.Copy("npot.png", second);
    TextureBase* a = Load(first.c_str());
    TextureBase* b = Load(second.c_str());
    ASSERT_NE(a, b);
    EXPECT_STREQ(a->GetName(), first.c_str());
    EXPECT_STREQ(b->GetName(), second.c_str());
    uint32_t width = 0;
    uint32_t height = 0;
    b->GetSize(&width, &height);
    // The second name was given the 100 texel wide file, so this width proves that its own file
    // was read and not the first name's.
    EXPECT_EQ(width, 100u);
    // The lookup must also find the second texture again behind the colliding first one, instead
    // of adding a duplicate.
    TextureBase* b2 = Load(second.c_str());
    EXPECT_EQ(b2, b);
    a->Release();
    b->Release();
    b2->Release();
}

TEST_F(TextureMgrTest, MissingOddAndOutsideNamesGiveLostTextures) {
    // A plain missing file, names without a usable image extension, and two paths that leave the
    // resource root, one relative and one absolute.
    const char* names[] = {"missing.png",   "noextension",     "group.tg|clip",
                           "fx\\sheet.spr", "..\\outside.png", "/etc/passwd.png"};
    for (const char* name : names) {
        TextureBase* texture = Load(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_EQ(texture->GetTextureType(), kTextureTypeLost) << name;
        EXPECT_FALSE(texture->IsValid()) << name;
        // A lost texture is not valid, yet it has something to draw with: the checkerboard stands
        // in.
        EXPECT_EQ(texture->GetDeviceTexture(), manager->GetCheckerboard()) << name;
        texture->Release();
    }
    EXPECT_TRUE(log.Contains("Texture file \"missing.png\" is not found!"));
    EXPECT_TRUE(log.Contains("is not in resource root path"));
    // Lost textures do not stay behind in the cache once their caller has let go.
    EXPECT_EQ(manager->GetCacheSize(), 0u);
}

TEST_F(TextureMgrTest, EmptyNameGivesTheNullTexture) {
    ITexture* a = manager->CreateTexture("", -1, 0, 0, nullptr);
    ITexture* b = manager->CreateTexture(nullptr, -1, 0, 0, nullptr);
    // A null name and an empty one count as the same request, so both callers share one texture.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetTextureType(), kTextureTypeNull);
    EXPECT_TRUE(a->IsValid());
    a->Release();
    b->Release();
}

// The manager is made before the renderer creates the device: the built-ins get their texels once it exists.
TEST_F(TextureMgrTest, CheckerboardTexelsAndBuiltIns) {
    const auto* checker = static_cast<const testing::RecordingTexture*>(manager->GetCheckerboard());
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->levels, nullptr);
    manager->InitBuiltInTexturesOnDevice();
    // The device has not been initialized yet, so the call must leave the texels unset and remain
    // repeatable; the second call below fills them.
    EXPECT_EQ(checker->levels, nullptr);
    ASSERT_TRUE(device->Initialize(device::DeviceParams{}));
    manager->InitBuiltInTexturesOnDevice();
    ASSERT_NE(checker->levels, nullptr);
    const std::shared_ptr<image::Surface> surface = checker->levels->GetSurface(0, 0);
    ASSERT_EQ(surface->GetWidth(), 64u);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            uint32_t texel = 0;
            // Row by row through the pitch, since rows may be padded.
            std::memcpy(&texel, surface->GetData()->GetData() + y * surface->GetData()->GetPitch() + x * 4, 4);
            // Cells are 4 x 4 texels: (4, 0) gives 1 + 0, odd, so green, and (4, 4) gives 1 + 1,
            // even, so red.
            ASSERT_EQ(texel, ((x / 4 + y / 4) % 2 != 0) ? 0xFF00FF00u : 0xFFFF0000u) << x << "," << y;
        }
    }
}

TEST_F(TextureMgrTest, KindsSizesAndWarnings) {
    TextureBase* cube = Load("sky.cube");
    TextureBase* npot = Load("npot.png");
    manager->UpdateTextures();
    EXPECT_EQ(cube->GetTextureType(), kTextureTypeCube);
    EXPECT_TRUE(cube->IsValid());
    EXPECT_EQ(cube->GetDeviceTexture()->GetKind(), device::TextureKind::Cube);
    // Six faces of 16 x 16 texels at four bytes each: 6144.
    EXPECT_EQ(cube->GetMemSize(), 16u * 16 * 4 * 6);
    // The size is only warned about; the texture keeps its 100 x 64 texels, as checked below.
    EXPECT_TRUE(log.Contains("Try to load texture file npot.png with non-power-2 size (100 X 64)!"));
    uint32_t width = 0;
    uint32_t height = 0;
    npot->GetSize(&width, &height);
    EXPECT_EQ(width, 100u);
    EXPECT_EQ(height, 64u);
    cube->Release();
    npot->Release();
}

TEST_F(TextureMgrTest, ResolvedNamesFollowTheFilesPresent) {
    root.Copy("colour.png", "a.png");
    std::string resolved;
    manager->ResolvePath("a.png", resolved);
    EXPECT_EQ(resolved, "a.png");
    root.Copy("opaque.dds", "a.dds");
    // With the manager's initial suffix a dds file next to the png is preferred, though the caller
    // asked for the png.
    manager->ResolvePath("a.png", resolved);
    EXPECT_EQ(resolved, "a.dds");
    root.Copy("colour.png", "a_low.png");
    manager->SetTextureAppendix("_low");
    // The file with the appendix wins over the plain dds.
    manager->ResolvePath("a.png", resolved);
    EXPECT_EQ(resolved, "a_low.png");
    root.Copy("colour.png", "a_low.astc");
    // The astc file is present but ignored until its use is switched on, after which the same
    // request resolves to it.
    manager->ResolvePath("a.png", resolved);
    EXPECT_EQ(resolved, "a_low.png");
    manager->SetUseAstc(true);
    manager->ResolvePath("a.png", resolved);
    EXPECT_EQ(resolved, "a_low.astc");
    manager->SetTextureAppendix(nullptr);
    manager->SetTextureSuffix(nullptr);
    manager->SetUseAstc(false);
    // With appendix, suffix and astc all off the name resolves to itself, although a.dds and the
    // _low files are still there.
    manager->ResolvePath("a.png", resolved);
    EXPECT_EQ(resolved, "a.png");
    // The suffix changes the file read, never the name or the key.
    manager->SetTextureSuffix(".dds");
    TextureBase* texture = Load("a.png");
    EXPECT_STREQ(texture->GetName(), "a.png");
    EXPECT_EQ(texture->GetFilePath(), "a.dds");
    // The format confirms that the dds file was really read under the png's name.
    EXPECT_EQ(texture->GetFormat(), image::PixelFormat::DXT1);
    texture->Release();
}

TEST_F(TextureMgrTest, SkipLevelsAndLightmaps) {
    root.Copy("two_levels.dds", "nomip\\two.dds");
    root.Copy("two_levels.dds", "nomip\\lightmap_two.dds");
    manager->SetNoMipmapFolder("nomip");
    manager->SetSkipLevel(3);
    const struct {
        const char* name;
        uint32_t width;
        uint32_t skip;
    } cases[] = {{"nomip\\two.dds", 4, 1}, {"nomip\\lightmap_two.dds", 8, 0}, {"chain.dds", 4, 3}};
    // Each skipped level halves the width: chain.dds goes from 32 to 4 in three steps and two.dds
    // from 8 to 4 in one. The lightmap is a copy of the same file in the same folder but skips
    // nothing and stays 8 wide.
    for (const auto& [name, width, skip] : cases) {
        TextureBase* texture = Load(name);
        manager->UpdateTextures();
        EXPECT_EQ(texture->GetSkipLevel(), skip) << name;
        EXPECT_EQ(texture->GetDeviceTexture()->GetWidth(), width) << name;
        texture->Release();
    }
}

TEST_F(TextureMgrTest, DxtOneWithATransparentTexelTurnsOneBitAlpha) {
    TextureBase* opaque = Load("opaque.dds");
    TextureBase* alpha = Load("alpha1.dds");
    EXPECT_EQ(opaque->GetFormat(), image::PixelFormat::DXT1);
    EXPECT_EQ(alpha->GetFormat(), image::PixelFormat::DXT1_A1);
    // Exactly one report: the opaque file uses the same compression but has no transparent texel,
    // so it keeps its format and is not mentioned.
    EXPECT_EQ(log.Count("use DXT1 texture with 1bit alpha"), 1u);
    EXPECT_TRUE(log.Contains("Texture alpha1.dds use DXT1 texture with 1bit alpha"));
    opaque->Release();
    alpha->Release();
}

TEST_F(TextureMgrTest, UnsupportedFormatsConvertToTheDefault) {
    // From here the device refuses every format it is asked about, which forces the conversion
    // path.
    device->answers.textureFormatSupported = false;
    TextureBase* texture = Load("opaque.dds");
    EXPECT_EQ(texture->GetFormat(), image::PixelFormat::A8R8G8B8);
    EXPECT_TRUE(log.Contains("Device do not support texture opaque.dds format DXT1, try to convert it to A8R8G8B8"));
    texture->Release();
}

TEST_F(TextureMgrTest, GeneratedTextures) {
    EXPECT_EQ(manager->GetDefaultTexture(0xFF0000FF, 3), nullptr);
    EXPECT_TRUE(log.Contains("unsupport default tex type: 3"));
    ITexture* white = manager->GetDefaultTexture(0xFFFFFFFF, 1);
    ITexture* again = manager->GetDefaultTexture(0xFFFFFFFF, 1);
    ITexture* cube = manager->GetDefaultTexture(0xFF00FF00, 2);
    EXPECT_EQ(white, again);
    // The key shows the colour as a signed 32-bit number: 0xFFFFFFFF is -1 and 0xFF00FF00 is
    // -16711936.
    EXPECT_STREQ(white->GetId(), "default:-1");
    EXPECT_STREQ(cube->GetId(), "default cubemap:-16711936");
    EXPECT_EQ(cube->GetTextureType(), kTextureTypeCube);
    // One write for the flat white texture and six for the faces of the cube; the second request
    // for white was served from the first and wrote nothing.
    EXPECT_EQ(device->log->Count("Texture::Update"), 1u + 6u);

    auto* color = static_cast<TextureBase*>(manager->CreateColorTexture(4, 2, 0xFF00FF00, image::PixelFormat(), false));
    ASSERT_NE(color, nullptr);
    EXPECT_STREQ(color->GetName(), "<color_tex_4_2_ff00ff00>");
    ITexture* empty = manager->CreateEmptyTexture("rt", 8, 8, image::PixelFormat(), 1, 1, 1, 0);
    ITexture* volume = manager->CreateEmptyTexture("fog", 8, 4, image::PixelFormat::A8R8G8B8, 0, 1, 5, 0);
    // The one argument that sets this call apart from the accepted ones is the 7, a kind that is
    // refused with null.
    EXPECT_EQ(manager->CreateEmptyTexture("bad", 8, 8, image::PixelFormat(), 0, 1, 7, 0), nullptr);
    EXPECT_STREQ(empty->GetName(), "<rt_empty_tex_000001>");
    EXPECT_STREQ(volume->GetName(), "<fog_empty_tex_000002>");
    EXPECT_EQ(volume->GetTextureType(), kTextureTypeVolume);
    // The caller passes no depth; an 8 x 4 request comes out 4 deep.
    EXPECT_EQ(volume->GetDeviceTexture()->GetDepth(), 4u);

    // A generated name is made again empty, never read from a file.
    const size_t creations = device->log->Count("CreateTexture");
    // Dropping the device texture first makes Reload create a new one, which shows as one more
    // creation in the log.
    color->ReleaseDeviceTexture();
    EXPECT_TRUE(color->Reload());
    EXPECT_EQ(device->log->Count("CreateTexture"), creations + 1);
    EXPECT_FALSE(log.Contains("is not found"));
    for (ITexture* texture : {white, again, cube, static_cast<ITexture*>(color), empty, volume}) {
        texture->Release();
    }
}

// A device makes depth textures only as something to draw into, whatever usage the caller asked for them with.
TEST_F(TextureMgrTest, EmptyDepthTexturesAreMadeRenderable) {
    // D24S8 comes out renderable with usage 0, 1 and 5 alike. For the colour format the usage
    // decides: 0 gives a plain texture and 4 a renderable one.
    const struct {
        image::PixelFormat format;
        int32_t usage;
        bool renderable;
    } cases[] = {
        {image::PixelFormat::D24S8, 1, true},    {image::PixelFormat::D24S8, 0, true},
        {image::PixelFormat::D24S8, 5, true},    {image::PixelFormat::A8R8G8B8, 0, false},
        {image::PixelFormat::A8R8G8B8, 4, true},
    };
    for (const auto& entry : cases) {
        ITexture* texture = manager->CreateEmptyTexture("depth", 8, 8, entry.format, entry.usage, 1, 0, 0);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDeviceTexture()->IsRenderable(), entry.renderable) << entry.usage;
        texture->Release();
    }
}

TEST_F(TextureMgrTest, ReadLocksHoldTheTexelsOrFail) {
    TextureBase* texture = Load("colour.png");
    manager->UpdateTextures();
    void* data = nullptr;
    uint32_t pitch = 0;
    ASSERT_TRUE(texture->Lock(&data, &pitch, true, 0, 0, nullptr, 0));
    const std::string expected = RgbaToBgra(ReadBytes(FixturePath("colour_png.rgba")));
    // With a pitch of exactly 32 * 4 there is no padding, so the whole image can be compared in
    // one go.
    ASSERT_EQ(pitch, 32u * 4);
    EXPECT_EQ(std::string(static_cast<const char*>(data), expected.size()), expected);
    EXPECT_FALSE(texture->Lock(&data, &pitch, false, 0, 0, nullptr, 0));  // one lock at a time
    texture->Unlock(0, 0);
    const math3d::_Rect<int32_t> rect{4, 2, 12, 6};
    ASSERT_TRUE(texture->Lock(&data, &pitch, true, 0, 0, &rect, 0));
    // The rectangle starts at column 4, row 2, so its data begins 2 * 128 + 16 = 272 bytes into
    // the image; its first row is 12 - 4 = 8 texels, 32 bytes.
    EXPECT_EQ(std::memcmp(data, expected.data() + 2 * 32 * 4 + 4 * 4, 8 * 4), 0);
    texture->Unlock(0, 0);
    // Both locks were read-only, so their unlocks must not send anything to the device.
    EXPECT_EQ(device->log->Count("Texture::Update"), 0u);

    ITexture* color = manager->CreateColorTexture(4, 4, 0xFF102030, image::PixelFormat::A8R8G8B8, false);
    // A colour texture has no file to take texels from, and on this device the read lock fails. A
    // write lock needs no old texels and succeeds.
    EXPECT_FALSE(color->Lock(&data, &pitch, true, 0, 0, nullptr, 0));
    EXPECT_TRUE(color->Lock(&data, &pitch, false, 0, 0, nullptr, 0));
    color->Unlock(0, 0);
    // The count of one comes from the unlock of the write lock; making the colour texture added no
    // update.
    EXPECT_EQ(device->log->Count("Texture::Update"), 1u);
    color->Release();
    texture->Release();
}

// Written texels reach the device texture at Unlock: without one, the lock or the unlock says so.
TEST_F(TextureMgrTest, WritesWithoutADeviceTextureAreReported) {
    TextureBase* color =
        static_cast<TextureBase*>(manager->CreateColorTexture(4, 4, 0xFF102030, image::PixelFormat::A8R8G8B8, false));
    void* data = nullptr;
    uint32_t pitch = 0;
    ASSERT_TRUE(color->Lock(&data, &pitch, false, 0, 0, nullptr, 0));
    // The device texture is taken away between Lock and Unlock, so the unlock has nowhere to put
    // the texels and has to say so instead of failing silently.
    color->ReleaseDeviceTexture();
    color->Unlock(0, 0);
    EXPECT_TRUE(log.Contains("lost its device texture while locked: the written texels are dropped"));
    // The next write lock is refused at once, before the caller has written anything.
    EXPECT_FALSE(color->Lock(&data, &pitch, false, 0, 0, nullptr, 0));
    EXPECT_TRUE(log.Contains("has no device texture to write to"));
    EXPECT_EQ(device->log->Count("Texture::Update"), 0u);
    color->Release();
}

TEST_F(TextureMgrTest, PixelColours) {
    TextureBase* texture = Load("colour.png");
    const std::string expected = RgbaToBgra(ReadBytes(FixturePath("colour_png.rgba")));
    uint32_t texel = 0;
    // Row 5, column 7 of a 32 wide image is texel 167, at byte 668.
    std::memcpy(&texel, expected.data() + (5 * 32 + 7) * 4, 4);
    // UpdateTextures has not been called in this test, so the colour is available before the
    // device texture is made.
    EXPECT_EQ(texture->GetPixelColor(7, 5), texel);
    EXPECT_EQ(texture->GetPixelColor(-1, 0), 0u);
    // Columns run from 0 to 31, so 32 is the first one outside; both outside positions answer 0.
    EXPECT_EQ(texture->GetPixelColor(32, 0), 0u);
    texture->Release();
}

TEST_F(TextureMgrTest, HitTestsFollowTheMaskNumpyMakes) {
    TextureBase* texture = Load("mask.png");
    // Before the mask is built every point counts as a hit, even this transparent corner.
    EXPECT_TRUE(texture->HitTest(0.0f, 0.0f));
    texture->BuildAlphaMask();
    EXPECT_FALSE(texture->HitTest(0.0f, 0.0f));
    // numpy answers each (u, v) from ImageMagick's alpha: v counts from the bottom row, off the texture is no hit.
    const float points[] = {-0.5f, -0.01f, 0.0f, 0.1f, 0.3f, 0.49f, 0.5f, 0.51f, 0.7f, 0.9f, 0.99f, 1.0f, 1.01f, 3.0f};
    std::string script =
        "import numpy as np\n"
        "a = np.fromfile('" +
        FixturePath("mask_png.rgba") +
        "', dtype=np.uint8).reshape(16, 16, 4)[:, :, 3]\n"
        "pts = [";
    for (float p : points) {
        script += std::to_string(p) + ",";
    }
    // The script scales in 32-bit floats so that products round as in C++. At 1.0 the product is
    // 16 and is clamped to 15; u = 0.5 gives column 8, and v = 0.5 gives row 15 - 8 = 7 counted
    // from the top.
    script +=
        "]\n"
        "out = ''\n"
        "for u in pts:\n"
        "  for v in pts:\n"
        "    if not (0 <= u <= 1 and 0 <= v <= 1): out += '0'; continue\n"
        "    c = min(int(np.float32(16) * np.float32(u)), 15); r = min(int(np.float32(16) * np.float32(v)), 15)\n"
        "    out += '1' if a[15 - r, c] != 0 else '0'\n"
        "print(out)\n";
    root.Write("mask.py", script);
    std::string expected;
    ASSERT_EQ(RunCommand(std::string(ZUBO_NUMPY_PYTHON) + " " + root.File("mask.py"), expected), 0);
    std::string actual;
    // The loops nest as in the script, u outside and v inside, because the answers are compared by
    // position: 14 * 14 = 196 digits.
    for (float u : points) {
        for (float v : points) {
            actual += texture->HitTest(u, v) ? '1' : '0';
        }
    }
    // The added line break is the one Python's print puts after its output.
    EXPECT_EQ(actual + "\n", expected);
    texture->Release();
}

TEST_F(TextureMgrTest, ChangedFilesReloadAndLostDevicesRecreate) {
    TextureBase* texture = Load("colour.png");
    manager->UpdateTextures();
    ASSERT_TRUE(texture->IsValid());
    // The file has not changed since it was loaded, and the texture keeps its size.
    manager->ReloadTexture("colour.png");
    uint32_t width = 0;
    uint32_t height = 0;
    texture->GetSize(&width, &height);
    EXPECT_EQ(width, 32u);
    root.Copy("npot.png", "colour.png");
    // The time is pushed 10 seconds ahead so that the change shows even when both copies fall
    // within one tick of the file clock.
    std::filesystem::last_write_time(root.File("colour.png"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
    manager->ReloadTexture("colour.png");
    manager->UpdateTextures();
    texture->GetSize(&width, &height);
    EXPECT_EQ(width, 100u);
    EXPECT_TRUE(texture->IsValid());

    manager->ReleaseDeviceTextures();
    EXPECT_FALSE(texture->IsValid());
    // Without a device texture no memory is accounted to it; the size returns after the texture
    // has been recreated.
    EXPECT_EQ(texture->GetMemSize(), 0u);
    manager->RecreateInvalidTextures();
    manager->UpdateTextures();
    EXPECT_TRUE(texture->IsValid());
    // The full chain of the 100 x 64 image, each side halved and rounded down (25 becomes 12),
    // adds up to 34108 bytes.
    EXPECT_EQ(texture->GetMemSize(),
              100u * 64 * 4 + 50 * 32 * 4 + 25 * 16 * 4 + 12 * 8 * 4 + 6 * 4 * 4 + 3 * 2 * 4 + 1 * 1 * 4);
    // A retained texture is passed over by ReleaseDeviceTextures and stays valid.
    texture->SetRetain(true);
    manager->ReleaseDeviceTextures();
    EXPECT_TRUE(texture->IsValid());
    texture->Release();
}

TEST_F(TextureMgrTest, StatisticsDocuments) {
    TextureBase* texture = Load("colour.png");
    TextureBase* dxt = Load("opaque.dds");
    manager->UpdateTextures();
    texture->SetMark(7);
    // The document is given back with Release and not deleted, and its text is copied out before
    // that.
    auto* document = new utils::TinyXmlDoc();
    ASSERT_TRUE(document->NewDocument("Stats"));
    manager->DumpTextures(*document);
    manager->DumpTextureSizes(*document);
    manager->DumpTextureInfo("opaque.dds", *document);
    const std::string text = document->ToText();
    document->Release();
    // The size is in units of 1024 bytes and counts the whole chain: 4096 + 1024 + 256 + 64 + 16 +
    // 4 = 5460 bytes, shown as 5.33.
    EXPECT_NE(text.find("name=\"colour.png\" width=\"32\" height=\"32\" format=\"PIXEL_FMT_A8R8G8B8\" "
                        "mip_levels=\"-1\" mem_size=\"5.33\" video_mem_size=\"5.33\" ref_count=\"1\" "
                        "src_valid=\"true\" mark=\"7\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("format=\"PIXEL_FMT_DXT1\""), std::string::npos) << text;
    EXPECT_NE(text.find("texture_count=\"2\""), std::string::npos) << text;
    EXPECT_NE(text.find("desc=\"32 x 32 @ A8R8G8B8(sepAlpha: false)\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Tex name=\"opaque.dds\" mem_size=\"" + std::to_string(dxt->GetMemSize()) + "\""),
              std::string::npos)
        << text;
    // Released before the manager goes, which leaves colour.png as the one texture still held.
    dxt->Release();
    // The texture still held at shutdown is reported and freed.
    manager.reset();
    EXPECT_TRUE(log.Contains("Texture file: colour.png, id: , ref count is 1!"));
}

// A device that started (before the manager, as the renderer's does) or failed to: the built-ins' texels wait
// for a device that did not start yet.
class StartedDevice final : public testing::RecordingDevice {
public:
    explicit StartedDevice(bool started) : started(started) {}
    bool IsInitialized() override { return started; }
    const bool started;
};

TEST(TextureMgrShutdown, ReleaseAllTouchesNoDeviceObjectOnceTheDeviceIsGone) {
    // The device objects a destroyed device leaves behind are given up, never freed.
    ZUBO_LEAKS_EXPECTED();
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    {
        ResRoot root;
        auto device = std::make_unique<StartedDevice>(true);
        // The test shares ownership of the call log, so the counts can still be read after the
        // device is destroyed.
        const std::shared_ptr<testing::CallLog> calls = device->log;
        TextureMgr manager(TextureServices{device.get(), &root.files, nullptr, false});
        ITexture* held = manager.CreateTexture("colour.png", -1, 0, 0, nullptr);
        ITexture* lost = manager.CreateTexture("missing.png", -1, 0, 0, nullptr);
        manager.GetDefaultTexture(0xFFFFFFFF, 1)->Release();
        manager.UpdateTextures();
        EXPECT_TRUE(held->IsValid());
        // Taken while the device still exists, so the equality below speaks for ReleaseAll alone.
        const size_t destroyed = calls->Count("Texture::Destroy");
        // The manager's plain pointer to the device is dead from here on, so ReleaseAll must
        // manage without calling through it.
        device.reset();
        manager.ReleaseAll();
        EXPECT_EQ(calls->Count("Texture::Destroy"), destroyed);
        EXPECT_TRUE(log.Contains("Texture file: colour.png, id: , ref count is 1!"));
        EXPECT_TRUE(log.Contains("Texture file: missing.png, id: , ref count is 1!"));
        (void)lost;
    }
    common::SetEngineLog(nullptr);
}

TEST(TextureMgrShutdown, TexturesOfADeviceThatNeverStartedAreFreedAfterIt) {
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    {
        ResRoot root;
        // This device reports that it is not initialized for its whole life, so the built-in
        // textures never receive texels from it.
        auto device = std::make_unique<StartedDevice>(false);
        const std::shared_ptr<testing::CallLog> calls = device->log;
        TextureMgr manager(TextureServices{device.get(), &root.files, nullptr, false});
        // The lost texture stands in with the checkerboard, the null texture with the white one.
        ITexture* lost = manager.CreateTexture("missing.png", -1, 0, 0, nullptr);
        const size_t destroyed = calls->Count("Texture::Destroy");
        device.reset();
        // In contrast to the started device, the device textures are destroyed here although the
        // device has already gone.
        manager.ReleaseAll();
        // The checkerboard, white and four-colour textures; left behind, the leak check finds them.
        EXPECT_EQ(calls->Count("Texture::Destroy"), destroyed + 3);
        (void)lost;
    }
    common::SetEngineLog(nullptr);
}

TEST_F(TextureMgrTest, ReleaseAllFreesDeviceObjectsWhileTheDeviceLives) {
    // The returned reference is not kept or released, so the texture still counts as held when
    // ReleaseAll runs and must be freed all the same.
    manager->CreateTexture("colour.png", -1, 0, 0, nullptr);
    manager->UpdateTextures();
    const size_t destroyed = device->log->Count("Texture::Destroy");
    manager->ReleaseAll();
    // The file's texture and the three built-in ones.
    EXPECT_EQ(device->log->Count("Texture::Destroy"), destroyed + 4);
}

TEST_F(TextureMgrTest, BrokenFilesGiveLostTextures) {
    // Goes through whatever the folder holds, so a broken file added to the fixtures is tested
    // without a change here.
    for (const auto& entry : std::filesystem::directory_iterator(root.File("broken"))) {
        // Resource names use the backslash as separator, while the folder on disk is read with the
        // platform's own paths.
        const std::string name = "broken\\" + entry.path().filename().string();
        TextureBase* texture = Load(name.c_str());
        EXPECT_EQ(texture->GetTextureType(), kTextureTypeLost) << name;
        texture->Release();
    }
    // Each name was loaded and released, and none of them may leave an entry behind.
    EXPECT_EQ(manager->GetCacheSize(), 0u);
}

TEST_F(TextureMgrTest, FormatNames) {
    // A default format has a name of its own, while a format without an entry, such as the one-bit
    // alpha variant below, is called "other".
    EXPECT_STREQ(TextureMgr::GetTextureFormatName(image::PixelFormat()), "PIXEL_FMT_UNKNOWN");
    EXPECT_STREQ(TextureMgr::GetTextureFormatName(image::PixelFormat::DXT5), "PIXEL_FMT_DXT5");
    EXPECT_STREQ(TextureMgr::GetTextureFormatName(image::PixelFormat::R32f), "PIXEL_FMT_R32F");
    EXPECT_STREQ(TextureMgr::GetTextureFormatName(image::PixelFormat::DXT1_A1), "other");
}

}  // namespace
}  // namespace zubo::render::texture_test
