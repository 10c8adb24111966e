/*
 * Checks how device textures reach GL: uploads, partial updates, sampler state, size rules and
 * depth formats. Test pixels come from a surface data class with a chosen pitch, are wrapped in a
 * one-level pyramid for Init, and are compared byte for byte with what GetPixelsData returns. A
 * refused Init shows as a GL name of 0, and refusals are also recognised by their log lines. Two
 * tests alter state that textures consult during Init, the feature record and the format table,
 * and put it back before going on.
 */
#include "engine/gl/device/gles_texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_texture_formats.h"
#include "engine/utils/ref_ptr.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;
using image::PixelFormat;

// Pixels with a row pitch of the test's choosing.
class PitchedSurfaceData : public image::SurfaceData {
public:
    // Fills the bytes with a count that starts at seed and wraps after 255, so two surfaces with
    // different seeds differ from the first byte on. The buffer has 8 bytes beyond pitch times
    // height, which GetSize leaves out.
    PitchedSurfaceData(unsigned width, unsigned height, PixelFormat format, unsigned pitch, uint8_t seed)
        : width(width), height(height), format(format), pitch(pitch), bytes(pitch * height + 8) {
        std::iota(bytes.begin(), bytes.end(), seed);
    }
    uint8_t* GetData() override { return bytes.data(); }
    const uint8_t* GetData() const override { return bytes.data(); }
    uint32_t GetSize() const override { return pitch * height; }
    PixelFormat GetPixelFormat() const override { return format; }
    uint32_t GetPitch() const override { return pitch; }
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    // Returning false refuses the change, so the format given at construction stays the one that
    // describes the bytes.
    bool SetPixelFormat(const PixelFormat&) override { return false; }

    // The rows without their padding.
    std::vector<uint8_t> Packed() const {
        // The size of an image one row high is the number of bytes a row really uses; anything
        // between that and the pitch is padding and is dropped.
        const unsigned row = image::GetImageDataSize(format, width, 1, 0);
        std::vector<uint8_t> packed;
        for (unsigned y = 0; y < height; ++y) {
            packed.insert(packed.end(), bytes.begin() + y * pitch, bytes.begin() + y * pitch + row);
        }
        return packed;
    }

private:
    unsigned width;
    unsigned height;
    PixelFormat format;
    unsigned pitch;
    std::vector<uint8_t> bytes;
};

// Wraps the data as the only level of a pyramid, the form in which Init takes initial pixels.
std::shared_ptr<image::Pyramid> PyramidOf(const std::shared_ptr<image::SurfaceData>& data) {
    return std::make_shared<image::Pyramid>(
        std::vector<std::shared_ptr<image::Mipmap>>{std::make_shared<image::Surface>(data)}, 0);
}

// Reads level 0 into a buffer sized from bytesPerPixel, which must match the texture's format,
// because GetPixelsData is given no length to stay within.
std::vector<uint8_t> PixelsOf(DeviceTexture& texture, unsigned bytesPerPixel) {
    std::vector<uint8_t> pixels(texture.GetWidth() * texture.GetHeight() * bytesPerPixel);
    texture.GetPixelsData(pixels.data());
    return pixels;
}

TEST(GLESTextureRules, LevelCountsAndUnpackAlignment) {
    // Halving 256 down to 1 gives 256, 128, 64, 32, 16, 8, 4, 2 and 1, so the longer side decides
    // on 9 levels. Without mipmaps the requested count of 1 stands.
    EXPECT_EQ(GLESTexture::LevelCount(256, 128, 1, true), 9u);
    EXPECT_EQ(GLESTexture::LevelCount(1, 1, 1, true), 1u);
    EXPECT_EQ(GLESTexture::LevelCount(256, 128, 1, false), 1u);
    // The alignment is the lowest set bit, limited to the 8 that GL allows: 6 is binary 110 and
    // gives 2, while 16 gives 8. Higher bits do not matter, so 0x1006 gives 2 as well.
    const std::pair<uintptr_t, int> alignments[] = {{6, 2}, {12, 4}, {16, 8}, {7, 1}, {0x1000 | 6, 2}};
    for (const auto& [bits, alignment] : alignments) {
        EXPECT_EQ(GLESTexture::UnpackAlignment(bits), alignment) << bits;
    }
}

TEST_F(GLDeviceTest, UploadsWithRowPitchesReadBackUnchanged) {
    struct Case {
        PixelFormat format;
        unsigned width;
        unsigned pitch;
        unsigned bytesPerPixel;
    };
    // Tight rows of 6, 12 and 16 bytes unpack with alignments 2, 4 and 8.
    const Case cases[] = {
        {PixelFormat::R8G8B8, 2, 6, 3}, {PixelFormat::A8R8G8B8, 3, 12, 4}, {PixelFormat::A8R8G8B8, 4, 16, 4}};
    for (const Case& c : cases) {
        auto data = std::make_shared<PitchedSurfaceData>(c.width, 3, c.format, c.pitch, 11);
        RefPtr<DeviceTexture> texture(device->CreateTexture(0, c.width, 3, 1, false, c.format, false));
        texture->Init(PyramidOf(data));
        ASSERT_NE(static_cast<GLESTexture*>(texture.Get())->GetName(), 0u) << c.pitch;
        GLint alignment = 0;
        // Read straight after Init, this is the value the upload left set. A 6 byte row unpacked
        // with GL's default of 4 would be taken as 8 bytes long, and the later rows would come out
        // shifted.
        GL.glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, GLESTexture::UnpackAlignment(c.pitch)) << c.pitch;
        EXPECT_EQ(PixelsOf(*texture, c.bytesPerPixel), data->Packed()) << c.pitch;
        // Under a pack alignment of 4, GL pads rows of 6 bytes to 8 when reading, yet the pixels
        // above came back tight. Reading them must therefore cope with this and still leave GL's
        // default in place.
        GLint pack = 0;
        GL.glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
        EXPECT_EQ(pack, 4);
    }
}

TEST_F(GLDeviceTest, RegionUpdatesAndRespecification) {
    const PixelFormat format = PixelFormat::A8R8G8B8;
    RefPtr<DeviceTexture> texture(device->CreateTexture(0, 64, 64, 1, false, format, false));
    auto whole = std::make_shared<PitchedSurfaceData>(64, 64, format, 256, 0);
    texture->Init(PyramidOf(whole));
    // The seed of 100 makes the patch differ from the pixels it covers, so an update that lands in
    // the wrong place shows.
    auto region = std::make_shared<PitchedSurfaceData>(32, 32, format, 128, 100);
    texture->Update(0, 16, 8, 0, region, nullptr, false);
    std::vector<uint8_t> expected = whole->Packed();
    const std::vector<uint8_t> part = region->Packed();
    for (unsigned row = 0; row < 32; ++row) {
        // Each patch row is 32 pixels of 4 bytes, 128 in all. With the corner at x 16, y 8, its
        // first row goes to byte 8 * 256 + 64 = 2112 of the expected image.
        std::memcpy(expected.data() + (8 + row) * 256 + 16 * 4, part.data() + row * 128, 128);
    }
    EXPECT_EQ(PixelsOf(*texture, 4), expected);
    auto replacement = std::make_shared<PitchedSurfaceData>(64, 64, format, 256, 33);
    // Replacing the full 64 by 64 area must leave nothing of the earlier patch behind.
    texture->Update(0, 0, 0, 0, replacement, nullptr, false);
    EXPECT_EQ(PixelsOf(*texture, 4), replacement->Packed());
}

TEST_F(GLDeviceTest, UpdatesThatDoNotFitAreRefused) {
    const PixelFormat format = PixelFormat::A8R8G8B8;
    RefPtr<DeviceTexture> texture(device->CreateTexture(0, 64, 64, 1, false, format, false));
    auto whole = std::make_shared<PitchedSurfaceData>(64, 64, format, 256, 0);
    texture->Init(PyramidOf(whole));
    auto region = std::make_shared<PitchedSurfaceData>(32, 32, format, 128, 100);
    // x + width wraps round to 16 in 32 bits.
    texture->Update(0, 0xFFFFFFF0u, 0, 0, region, nullptr, false);
    texture->Update(0, 40, 0, 0, region, nullptr, false);
    EXPECT_EQ(LogCount("TextureImpl::Update: 2D bounds exceeds!"), 2u);
    // The texture has a single level, so level 1 is already out of range.
    texture->Update(1, 0, 0, 0, region, nullptr, false);
    EXPECT_TRUE(LogContains("TextureImpl::Update: Mipcount exceeds texture mip"));
    // This patch fits the texture, so its format is the one thing left to refuse.
    auto other = std::make_shared<PitchedSurfaceData>(32, 32, PixelFormat::R8G8B8, 96, 0);
    texture->Update(0, 0, 0, 0, other, nullptr, false);
    EXPECT_TRUE(LogContains("TextureImpl::Update: 2D format mismatch!"));
    // After all four refused updates the original pixels must still be there unchanged.
    EXPECT_EQ(PixelsOf(*texture, 4), whole->Packed());

    RefPtr<DeviceTexture> target(device->CreateTexture(0, 64, 64, 1, false, format, true));
    target->Init(nullptr);
    target->Update(0, 0, 0, 0, region, nullptr, false);
    EXPECT_TRUE(LogContains("Renderalbe texture cannot be updated!"));
}

TEST_F(GLDeviceTest, NonPowerOfTwoRules) {
    const PixelFormat format = PixelFormat::A8R8G8B8;
    RefPtr<DeviceTexture> full(device->CreateTexture(0, 100, 60, 1, true, format, false));
    full->Init(nullptr);
    EXPECT_NE(static_cast<GLESTexture*>(full.Get())->GetName(), 0u);
    // A driver with limited support only: the GL layer's feature record says so.
    auto& features = const_cast<GLFeatures&>(GetGLFeatures());
    const GLFeatures saved = features;
    features = GLFeatures{};
    features.Set(GLFeature::LimitedNonPowerOfTwo2D);
    features.Set(GLFeature::CubeMap);
    RefPtr<DeviceTexture> mipmapped(device->CreateTexture(0, 100, 60, 1, true, format, false));
    mipmapped->Init(nullptr);
    RefPtr<DeviceTexture> single(device->CreateTexture(0, 100, 60, 1, false, format, false));
    single->Init(nullptr);
    auto* glSingle = static_cast<GLESTexture*>(single.Get());
    // Wrapping a non-power-of-two texture is clamped under limited support.
    fx::States* block = device->GetDefaultSamplerStates();
    glSingle->BindSampler(block, 0);
    GLint wrap = 0;
    GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // Restored before the results are checked. No ASSERT may be placed between the change and this
    // line, as a failing one would leave the test with the limited record still active.
    features = saved;
    EXPECT_EQ(static_cast<GLESTexture*>(mipmapped.Get())->GetName(), 0u);
    EXPECT_TRUE(LogContains("Width 100 height 60 mip count not satisfy npot support level 1"));
    EXPECT_NE(glSingle->GetName(), 0u);
    EXPECT_EQ(wrap, static_cast<GLint>(GL_CLAMP_TO_EDGE));
}

TEST_F(GLDeviceTest, SamplerParametersAreSentOncePerChange) {
    const PixelFormat format = PixelFormat::A8R8G8B8;
    RefPtr<DeviceTexture> texture(device->CreateTexture(0, 64, 64, 1, true, format, false));
    texture->Init(nullptr);
    auto* glTexture = static_cast<GLESTexture*>(texture.Get());
    // Works on a copy, so the device's default block keeps its values for other tests and
    // textures.
    std::unique_ptr<fx::States> block = device->GetDefaultSamplerStates()->Clone();
    block->Set(kSsAddressU, 2);
    block->Set(kSsMipFilter, 1);
    // The return value tells whether parameters had to be sent: true the first time, false when
    // the same block comes again with nothing changed.
    EXPECT_TRUE(glTexture->BindSampler(block.get(), 3));
    EXPECT_FALSE(glTexture->BindSampler(block.get(), 3));
    GLint active = 0;
    GL.glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // Binding leaves unit 3 active, so the parameter queries that follow read this texture.
    EXPECT_EQ(active, static_cast<GLint>(GL_TEXTURE0 + 3));
    GLint value = 0;
    GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, static_cast<GLint>(GL_MIRRORED_REPEAT));
    GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    // GL has one minification setting for two engine states, so the mip filter set above shows up
    // as part of the combined value.
    EXPECT_EQ(value, static_cast<GLint>(GL_LINEAR_MIPMAP_LINEAR));
    // The compare mode belongs to the texture and not to the block, so changing it must cause a
    // new send even though the block is the same.
    glTexture->SetCompareMode(true);
    EXPECT_TRUE(glTexture->BindSampler(block.get(), 3));
    GL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &value);
    EXPECT_EQ(value, static_cast<GLint>(GL_COMPARE_REF_TO_TEXTURE));
}

TEST_F(GLDeviceTest, DepthStencilWithoutAnyFallbackIsRefused) {
    EXPECT_EQ(PixelFormat::D24S8.value, 0x81C60600u);
    // An OpenGL ES 2 table has no depth formats at all: every fallback fails too.
    BuildGLTextureFormats(GLInterfaceKind::ES2, GetGLFeatures());
    RefPtr<DeviceTexture> texture(device->CreateTexture(0, 16, 16, 1, false, PixelFormat::D24S8, true));
    texture->Init(nullptr);
    BuildGLTextureFormats(GetGLInterfaceKind(), GetGLFeatures());
    EXPECT_EQ(static_cast<GLESTexture*>(texture.Get())->GetName(), 0u);
    EXPECT_TRUE(LogContains("Don't support format D24S8"));
    EXPECT_TRUE(LogContains("Fallback D24S8 failed!"));
    // The same request now succeeds, which shows that the refusal came from the table and not from
    // the arguments.
    RefPtr<DeviceTexture> restored(device->CreateTexture(0, 16, 16, 1, false, PixelFormat::D24S8, true));
    restored->Init(nullptr);
    EXPECT_NE(static_cast<GLESTexture*>(restored.Get())->GetName(), 0u);
    // A depth format is for targets only.
    RefPtr<DeviceTexture> sampled(device->CreateTexture(0, 16, 16, 1, false, PixelFormat::D24S8, false));
    sampled->Init(nullptr);
    EXPECT_TRUE(LogContains("Format D24S8 can only be initialized as renderable"));
}

TEST_F(GLDeviceTest, DeviceTextureSlotsAndFormats) {
    RefPtr<DeviceTexture> texture(device->CreateTexture(0, 4, 4, 1, false, PixelFormat::A8R8G8B8, false));
    device->SetTexture(0, texture);
    // Slots run from 0 to the maximum minus one, so this call is out of range and must not take a
    // reference.
    device->SetTexture(device->GetMaxSamplerCount(), texture);
    EXPECT_EQ(device->GetBoundTexture(0).Get(), texture.Get());
    // One reference is held here and one by slot 0. ResetStates has to empty the slot, which
    // brings the count back to 1.
    EXPECT_EQ(texture->GetRefCount(), 2u);
    device->ResetStates();
    EXPECT_EQ(texture->GetRefCount(), 1u);
    EXPECT_TRUE(device->IsTextureFormatSupported(PixelFormat::A8R8G8B8));
    EXPECT_TRUE(device->IsVolumeTextureSupported());
}

}  // namespace
}  // namespace zubo::device::testing
