/*
 * Loads textures onto a real OpenGL device and compares their texels with ImageMagick's decoding,
 * or with computed colours where no file exists. Texels come back either through the texture's
 * Lock or straight from the driver through DriverTexels. References are swapped to blue, green,
 * red, alpha order before comparing. The manager points at both the device and the resource files,
 * so the fixture builds it last and drops it first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/device/gles_texture.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/texture/atlas_table.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "tests/engine/gl/device/gl_device_test_support.h"
#include "texture_gl_support.h"
#include "texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

// ImageMagick's rgba bytes in the A8R8G8B8 order of memory (blue, green, red, alpha).
std::string Bgra(const std::string& rgbaFile) {
    std::string bytes = ReadBytes(FixturePath(rgbaFile));
    // The bytes 10 20 30 FF become 30 20 10 FF; the bound keeps the swap inside the string when it
    // is empty or ends in a partial texel.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::swap(bytes[i], bytes[i + 2]);
    }
    return bytes;
}

// Textures loaded through the manager onto the OpenGL device on llvmpipe, read back from the device.
class TextureGLTest : public device::testing::GLDeviceTest {
protected:
    void SetUp() override {
        GLDeviceTest::SetUp();
        // A skip or fatal failure in the base SetUp returns here like a normal call, so the
        // derived part has to stop by itself before it uses the device.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        root = std::make_unique<ResRoot>();
        manager = std::make_unique<TextureMgr>(TextureServices{device.get(), &root->files, nullptr, false});
    }
    void TearDown() override {
        // Reverse order of SetUp: the manager still refers to the files and the device while it
        // frees its textures.
        manager.reset();
        root.reset();
        GLDeviceTest::TearDown();
    }

    TextureBase* Load(const char* path) {
        auto* texture = static_cast<TextureBase*>(manager->CreateTexture(path, -1, 0, 0, nullptr));
        // With no loader attached the file is read inside CreateTexture; this call then works off
        // the pending list, so callers get a texture that already has its device object.
        manager->UpdateTextures();
        return texture;
    }

    std::unique_ptr<ResRoot> root;
    std::unique_ptr<TextureMgr> manager;
};

TEST_F(TextureGLTest, UncompressedFilesReadBackAsImageMagickDecodesThem) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {{"colour.png", "colour_png.rgba"},
                 {"colour.tga", "colour_tga.rgba"},
                 {"colour.bmp", "colour_bmp.rgba"},
                 {"npot.png", "npot_png.rgba"},
                 {"chain.dds", "chain_dds.rgba"}};
    for (const auto& [file, expected] : cases) {
        TextureBase* texture = Load(file);
        ASSERT_TRUE(texture->IsValid()) << file;
        uint32_t width = 0;
        uint32_t height = 0;
        texture->GetSize(&width, &height);
        // Bytes of level 0 without row padding: a 32 x 32 texture of 32-bit texels needs 32 * 32 *
        // 32 / 8 = 4096.
        std::vector<uint8_t> raw(size_t{width} * height * TextureBase::BitsPerTexel(texture->GetFormat()) / 8);
        // The driver answers in the texture's own layout for 32-bit texels; other layouts are read from the file.
        EXPECT_EQ(texture->ReadBack(raw.data()), texture->GetFormat() == image::PixelFormat::A8R8G8B8) << file;
        // The lock shows the device's texels top down, whatever row order the decoder used.
        void* data = nullptr;
        uint32_t pitch = 0;
        ASSERT_TRUE(texture->Lock(&data, &pitch, true, 0, 0, nullptr, 0)) << file;
        // The locked rows are copied into a bitmap of the same format because the format
        // conversion below takes surface data, not a bare pointer.
        std::shared_ptr<image::SurfaceDataBitmap> locked =
            image::SurfaceDataBitmap::Create(width, height, texture->GetFormat(), 0);
        for (uint32_t row = 0; row < height; ++row) {
            // The two pitches may differ, so rows are copied one at a time and the shorter pitch
            // bounds the copy on both sides.
            std::memcpy(locked->GetData() + row * locked->GetPitch(), static_cast<uint8_t*>(data) + row * pitch,
                        std::min(pitch, locked->GetPitch()));
        }
        texture->Unlock(0, 0);
        std::shared_ptr<image::SurfaceData> argb = locked;
        // Texels already in the reference's layout skip the conversion; all others are brought to
        // it, so one comparison serves every file.
        if (texture->GetFormat() != image::PixelFormat::A8R8G8B8) {
            argb = image::ConvertSurfaceData(*locked, image::PixelFormat::A8R8G8B8);
        }
        ASSERT_NE(argb, nullptr) << file;
        std::string texels;
        for (uint32_t row = 0; row < height; ++row) {
            // Takes width * 4 bytes of each row and leaves padding behind, because the reference
            // file is tightly packed.
            texels.append(reinterpret_cast<const char*>(argb->GetData()) + row * argb->GetPitch(), width * 4);
        }
        // No tolerance: these files are not block compressed, so each byte has to match.
        EXPECT_TRUE(WithinSteps(texels, Bgra(expected), 0)) << file;
        texture->Release();
    }
}

TEST_F(TextureGLTest, BlockCompressedAndCubeTexturesMatchWithinAStep) {
    TextureBase* opaque = Load("opaque.dds");
    // Block compressed colours are interpolated, and decoders may round differently, hence one
    // step of tolerance.
    EXPECT_TRUE(WithinSteps(DriverTexels(*opaque, 0), Bgra("opaque_dds.rgba"), 1));
    TextureBase* alpha = Load("alpha1.dds");
    // The file holds a transparent texel, so it asks for the one-bit alpha format; a device
    // without it gets its default colour format with alpha instead.
    EXPECT_EQ(alpha->GetFormat(), device->IsTextureFormatSupported(image::PixelFormat::DXT1_A1)
                                      ? image::PixelFormat::DXT1_A1
                                      : device->GetDefaultColorFormat(true));
    const std::string alphaTexels = DriverTexels(*alpha, 0);
    EXPECT_TRUE(WithinSteps(alphaTexels, Bgra("alpha1_dds.rgba"), 1));
    ASSERT_EQ(alphaTexels.size(), 16u * 16 * 4);
    // Bytes 3 and 7 are the alphas of the first two texels: a transparent one beside an opaque one
    // shows that the alpha bit survived the upload.
    EXPECT_EQ(static_cast<uint8_t>(alphaTexels[3]), 0);
    EXPECT_EQ(static_cast<uint8_t>(alphaTexels[7]), 255);
    TextureBase* cube = Load("sky.cube");
    ASSERT_EQ(cube->GetTextureType(), kTextureTypeCube);
    // The reference files are numbered in GL's face order, so a swapped pair of faces fails here.
    for (uint32_t face = 0; face < 6; ++face) {
        EXPECT_TRUE(WithinSteps(DriverTexels(*cube, face), Bgra("cube_face" + std::to_string(face) + ".rgba"), 0))
            << face;
    }
    for (TextureBase* texture : {opaque, alpha, cube}) {
        texture->Release();
    }
}

TEST_F(TextureGLTest, SubstitutesAndDefaultsHoldTheirTexels) {
    TextureBase* lost = Load("missing.png");
    std::string checker = DriverTexels(*lost, 0);
    ASSERT_EQ(checker.size(), 64u * 64 * 4);
    // Steps of 3 and 5 are no multiples of the 4-texel cells, so the samples fall on both colours
    // and at differing places within a cell.
    for (uint32_t y = 0; y < 64; y += 3) {
        for (uint32_t x = 0; x < 64; x += 5) {
            uint32_t texel = 0;
            std::memcpy(&texel, checker.data() + (y * 64 + x) * 4, 4);
            // At (5, 0) the cell sum is 1 + 0, odd, so green; at (5, 4) it is 1 + 1, even, so red.
            EXPECT_EQ(texel, ((x / 4 + y / 4) % 2 != 0) ? 0xFF00FF00u : 0xFFFF0000u) << x << "," << y;
        }
    }
    ITexture* empty = manager->CreateTexture("", -1, 0, 0, nullptr);
    const std::string white = DriverTexels(*static_cast<TextureBase*>(empty), 0);
    EXPECT_EQ(white, std::string(64 * 64 * 4, '\xff'));
    // Red, green, blue, alpha from the low byte.
    auto* red = static_cast<TextureBase*>(manager->GetDefaultTexture(0x800000FFu, 1));
    // The argument 0x800000FF has red FF in its low byte and alpha 80 on top, which reads back as
    // 0x80FF0000.
    uint32_t texel = 0;
    const std::string redTexels = DriverTexels(*red, 0);
    ASSERT_EQ(redTexels.size(), 16u);
    std::memcpy(&texel, redTexels.data(), 4);
    EXPECT_EQ(texel, 0x80FF0000u);
    auto* colour =
        static_cast<TextureBase*>(manager->CreateColorTexture(4, 4, 0xFF2040C0, image::PixelFormat::A8R8G8B8, false));
    // Offset 20 is texel 5, at (1, 1) of a texture four wide. The temporary string lives until the
    // end of the statement, so its pointer is good for the copy.
    std::memcpy(&texel, DriverTexels(*colour, 0).data() + 20, 4);
    EXPECT_EQ(texel, 0xFF2040C0u);
    // Textures made in memory have no file to re-read: their pixel colours are their current texels, also
    // after a write.
    EXPECT_EQ(colour->GetPixelColor(1, 1), 0xFF2040C0u);
    ITexture* written = manager->CreateEmptyTexture("written", 4, 4, image::PixelFormat::A8R8G8B8, 0, 1, 0, 0);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetPixelColor(4, 0), 0u) << "outside the texture";
    void* data = nullptr;
    uint32_t pitch = 0;
    // Left, top, right, bottom with the last two exclusive: two columns from 2 and two rows from
    // 1. The lock's pointer starts at that corner, not at the texture's origin.
    const math3d::_Rect<int32_t> corner{2, 1, 4, 3};
    // The second value shows that a pixel colour follows the latest write and is not kept from the
    // first read.
    for (const uint32_t value : {0x11223344u, 0xFF8040C0u}) {
        ASSERT_TRUE(written->Lock(&data, &pitch, false, 0, 0, &corner, 0));
        for (uint32_t row = 0; row < 2; ++row) {
            for (uint32_t col = 0; col < 2; ++col)
                std::memcpy(static_cast<uint8_t*>(data) + row * pitch + col * 4, &value, 4);
        }
        written->Unlock(0, 0);
        // Texel (3, 2) is the last one of the rectangle, so a wrong pitch or offset would miss it.
        EXPECT_EQ(written->GetPixelColor(3, 2), value) << "written at the rectangle's corner";
    }
    // A render target of the device's own colour format (red first in memory here) reads back as A8R8G8B8,
    // also after a second write.
    ITexture* target = manager->CreateEmptyTexture("target", 4, 4, image::PixelFormat(0), 1, 1, 0, 0);
    ASSERT_NE(target, nullptr);
    // Format 0 leaves the choice to the device. The expected colours below depend on the red-first
    // format, so any other ends the test here.
    ASSERT_EQ(static_cast<TextureBase*>(target)->GetFormat(), image::PixelFormat::A8B8G8R8);
    for (const uint32_t value : {0x11223344u, 0xFF8040C0u}) {
        ASSERT_TRUE(target->Lock(&data, &pitch, false, 0, 0, &corner, 0));
        for (uint32_t row = 0; row < 2; ++row) {
            for (uint32_t col = 0; col < 2; ++col)
                std::memcpy(static_cast<uint8_t*>(data) + row * pitch + col * 4, &value, 4);
        }
        target->Unlock(0, 0);
        // Alpha and green stay while red and blue trade places: 0x11223344 gives 0x11003300 | 0x22
        // | 0x440000 = 0x11443322.
        const uint32_t argb = (value & 0xFF00FF00u) | (value >> 16 & 0xFFu) | (value & 0xFFu) << 16;
        EXPECT_EQ(target->GetPixelColor(3, 2), argb) << "written at the rectangle's corner";
        // Only the colour is compared; the alpha of untouched texels is left open.
        EXPECT_EQ(target->GetPixelColor(0, 0) & 0x00FFFFFFu, 0u) << "not written";
    }
    for (ITexture* texture : {static_cast<ITexture*>(lost), empty, static_cast<ITexture*>(red),
                              static_cast<ITexture*>(colour), written, target}) {
        texture->Release();
    }
}

TEST_F(TextureGLTest, AnAtlasReadBackFromTheDeviceEqualsImageMagicksComposite) {
    const std::string convert = ZUBO_CONVERT;
    const std::string composite = ZUBO_COMPOSITE;
    // Three sources of two kinds, one of them half transparent, the other with an alpha gradient.
    const char* const commands[] = {
        "-size 64x64 -seed 41 plasma:red-yellow PNG32:a.png",
        // ImageMagick's bottom-left TGA stores its rows top first, which a reader that follows the file turns over:
        // top-left here.
        "-size 32x32 -seed 42 plasma:blue-green -alpha set -channel A -evaluate set 60% +channel -orient TopLeft "
        "b.tga",
        "-size 32x32 gradient:white-none PNG32:c.png",
        "-size 128x128 xc:none PNG32:base.png",
    };
    std::string output;
    for (const char* command : commands) {
        // The images are made inside the resource folder, because the manager later opens a.png,
        // b.tga and c.png by name from there.
        ASSERT_EQ(RunCommand("cd " + root->folder + " && " + convert + " " + command, output), 0) << command;
    }
    const char* const placements[] = {"+0+0 a.png base.png step1.png", "+64+0 b.tga step1.png step2.png",
                                      "+64+64 c.png step2.png PNG32:expected.png"};
    for (const char* placement : placements) {
        // Each step lays one source over the previous step's result, so the placements have to run
        // in this order.
        ASSERT_EQ(RunCommand("cd " + root->folder + " && " + composite + " -geometry " + placement, output), 0);
    }
    std::string expected;
    // The composite arrives as raw bytes on standard output, 128 * 128 * 4 of them at eight bits a
    // channel.
    ASSERT_EQ(RunCommand(convert + " " + root->File("expected.png") + " -depth 8 rgba:-", expected), 0);
    for (size_t i = 0; i + 3 < expected.size(); i += 4) {
        std::swap(expected[i], expected[i + 2]);
    }
    // Each rectangle gives left, top, right and bottom, and matches the offsets used above: b.tga
    // at +64+0 with 32 x 32 texels covers 64, 0 to 96, 32.
    const std::vector<AtlasSource> sources{
        {"a.png", 0, 0, 64, 64}, {"b.tga", 64, 0, 96, 32}, {"c.png", 64, 64, 96, 96}};
    auto* atlas =
        static_cast<TextureBase*>(manager->CreateAtlasTexture("atlas\\tex_atlas_0.tga", sources, 128, 128, -1));
    manager->UpdateTextures();
    ASSERT_TRUE(atlas->IsValid());
    void* data = nullptr;
    uint32_t pitch = 0;
    ASSERT_TRUE(atlas->Lock(&data, &pitch, true, 0, 0, nullptr, 0));
    std::string texels;
    for (uint32_t row = 0; row < 128; ++row) {
        // Rows are joined without their padding so that the string lines up with the composite
        // byte for byte.
        texels.append(static_cast<const char*>(data) + row * pitch, 128 * 4);
    }
    atlas->Unlock(0, 0);
    // One step is allowed because blending the half transparent sources involves rounding.
    EXPECT_TRUE(WithinSteps(texels, expected, 1));
    atlas->Release();
}

}  // namespace
}  // namespace zubo::render::texture_test
