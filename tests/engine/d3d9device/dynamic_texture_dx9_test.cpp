/*
 * Checks how DynamicTextureDx9 turns a provider's pictures into a D3D9 texture. A provider is
 * bound with SetDataProvider, Update pulls a picture if there is a new one, and ExpectPicture
 * locks the texture and compares its bytes. In these tests the providers' bytes follow the number
 * of the fill, so the expected value also tells how many fills took place. ReleaseDeviceTexture
 * and Restore cover the path around a lost device.
 */
#include "engine/d3d9device/dynamic_texture_dx9.h"

#include <gtest/gtest.h>

#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_texture.h"
#include "tests/engine/zbdyntex/test_providers.h"

namespace zubo::dyntex {
namespace {

using testing::ProviderDX9;
using testing::ProviderPBO;
using testing::RecordingLog;

const image::PixelFormat kArgb = image::PixelFormatFromD3DFormat(d3d9api::D3DFMT_A8R8G8B8);

class DynamicTextureDx9Test : public ::testing::Test {
protected:
    void SetUp() override { log = RecordingLog::Install(); }
    // The log is installed globally, so it is taken out again before the fixture that holds it
    // goes away.
    void TearDown() override { SetDynamicTextureLog(nullptr); }

    // Every pixel byte of the texture equals value, read in the stand-in's memory.
    void ExpectPicture(uint32_t width, uint32_t height, int value) {
        d3d9api::IDirect3DTexture9* texture = dynamic.GetTexture();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->Width(), width);
        ASSERT_EQ(texture->Height(), height);
        d3d9api::D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, d3d9api::D3DLOCK_READONLY), d3d9api::D3D_OK);
        for (uint32_t row = 0; row < height; ++row) {
            // Rows are found through the pitch, which may exceed width * 4. Padding bytes are not
            // compared.
            const uint8_t* bytes = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch;
            for (uint32_t i = 0; i < width * 4; ++i) {
                ASSERT_EQ(bytes[i], value) << "row " << row << " byte " << i;
            }
        }
        texture->UnlockRect(0);
    }

    std::shared_ptr<RecordingLog> log;
    d3d9api::IDirect3DDevice9 device;
    // Takes the device's address, so the device must stay declared above it.
    DynamicTextureDx9 dynamic{&device};
};

TEST_F(DynamicTextureDx9Test, PicturesArriveInOrderAcrossASizeChange) {
    auto provider = std::make_shared<ProviderDX9>(4, 2, kArgb);
    dynamic.SetDataProvider(provider);
    dynamic.Update();
    ExpectPicture(4, 2, 1);
    dynamic.Update();
    ExpectPicture(4, 2, 2);
    // A new size can't reuse the 4 x 2 texture; the third fill must land in a new 3 x 5 one.
    provider->width = 3;
    provider->height = 5;
    dynamic.Update();
    ExpectPicture(3, 5, 3);
    EXPECT_EQ(provider->told, (std::pair<uint32_t, uint32_t>{3, 5})) << "the copy is told the size it fills";
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(DynamicTextureDx9Test, NoNewPictureTouchesNothing) {
    auto provider = std::make_shared<ProviderDX9>(2, 2, kArgb);
    dynamic.SetDataProvider(provider);
    provider->dirty = false;
    dynamic.Update();
    // No texture is even created while the provider has nothing new.
    EXPECT_EQ(dynamic.GetTexture(), nullptr);
    provider->dirty = true;
    dynamic.Update();
    provider->dirty = false;
    dynamic.Update();
    EXPECT_EQ(provider->fills, 1);
    ExpectPicture(2, 2, 1);
}

TEST_F(DynamicTextureDx9Test, RefusedProvidersLeaveThePreviousOneBound) {
    auto provider = std::make_shared<ProviderDX9>(2, 2, kArgb);
    dynamic.SetDataProvider(provider);
    dynamic.SetDataProvider(std::make_shared<ProviderPBO>(2, 2, kArgb));
    const image::PixelFormat compressed = image::PixelFormatFromGLInternalFormat(0x8C00);  // PVRTC 4bpp RGB
    // Makes sure the mapping knows the format, so the refusal is about D3D support and not about
    // an unknown format.
    ASSERT_NE(compressed, image::PixelFormat());
    dynamic.SetDataProvider(std::make_shared<ProviderDX9>(2, 2, compressed));
    EXPECT_EQ(log->Lines(),
              (std::vector<std::string>{"DynamicTextureDx9 can only bind to DataProviderDX9",
                                        "Unsupport d3d format " + image::GetPixelFormatName(compressed)}));
    // The fill goes to the first provider, so neither refusal unbound it.
    dynamic.Update();
    EXPECT_EQ(provider->fills, 1);
}

TEST_F(DynamicTextureDx9Test, CreationFailureIsRetriedNextUpdate) {
    // A width of 0 makes the creation fail.
    auto provider = std::make_shared<ProviderDX9>(0, 2, kArgb);
    dynamic.SetDataProvider(provider);
    dynamic.Update();
    ASSERT_EQ(log->Lines().size(), 1u);
    // Searching backwards from position 0 is a test for a prefix; the source line number after it
    // is left open.
    EXPECT_EQ(log->Lines()[0].rfind("(dynamic_texture_dx9.cpp:", 0), 0u);
    EXPECT_NE(log->Lines()[0].find("): Create Dynamic Texture Failed"), std::string::npos);
    provider->width = 2;
    dynamic.Update();
    // Value 1 shows that the failed Update did not use up a fill.
    ExpectPicture(2, 2, 1);
}

TEST_F(DynamicTextureDx9Test, ReleasedTextureComesBackWithTheNextUpdate) {
    auto provider = std::make_shared<ProviderDX9>(2, 2, kArgb);
    dynamic.SetDataProvider(provider);
    dynamic.Update();
    dynamic.ReleaseDeviceTexture();
    EXPECT_EQ(dynamic.GetTexture(), nullptr);
    dynamic.Update();
    ExpectPicture(2, 2, 2);
}

TEST_F(DynamicTextureDx9Test, RestoreRefillsWithoutANewPicture) {
    auto provider = std::make_shared<ProviderDX9>(2, 2, kArgb);
    // With no provider bound there is nothing to restore from, and no texture appears.
    dynamic.Restore();
    EXPECT_EQ(dynamic.GetTexture(), nullptr);
    dynamic.SetDataProvider(provider);
    dynamic.Update();
    dynamic.ReleaseDeviceTexture();
    // Update would do nothing now, so the second fill can only come from Restore.
    provider->dirty = false;
    dynamic.Restore();
    ExpectPicture(2, 2, 2);
}

}  // namespace
}  // namespace zubo::dyntex
