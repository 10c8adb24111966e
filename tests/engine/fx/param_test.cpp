/*
 * Pins down how a parameter's buffer, name hash and texture reference behave. Init either sizes a
 * zeroed buffer from kind, dimension and count or refuses, logs one error and leaves the parameter
 * with no kind, size or shape. Strings and samplers are accepted with no buffer bytes, and
 * GetValue then tells them apart. The texture test follows the device object's reference count as
 * the parameter is copied, read and cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/device_texture.h"
#include "engine/fx/param.h"
#include <murmurhash.h>
#include "engine/zbimage/pixel_format.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::fx {
namespace {

// One Init call and its outcome. The size is in bytes, and a null message means that no error may
// be logged.
struct InitCase {
    ParamKind type;
    uint32_t dimension;
    uint32_t count;
    bool accepted;
    uint32_t size;
    const char* message;
};

TEST(Param, InitShapesTheBufferOrLeavesTheParameterReset) {
    // Ints and floats take four bytes per component and bools take one: Int 4 x 3 gives 48, while
    // Bool 4 x 2 gives 8.
    const InitCase cases[] = {
        {ParamKind::Int, 4, 3, true, 48, nullptr},
        {ParamKind::Float, 16, 2, true, 128, nullptr},
        {ParamKind::Bool, 4, 2, true, 8, nullptr},
        {ParamKind::String, 1, 1, true, 0, nullptr},
        {ParamKind::Sampler, 0, 0, true, 0, nullptr},
        {ParamKind::Sampler, 1, 1, true, 0, nullptr},
        {ParamKind::String, 2, 1, false, 0, "string type do not support multi-dimension or array!"},
        {ParamKind::String, 1, 2, false, 0, "string type do not support multi-dimension or array!"},
        {ParamKind::Sampler, 1, 4, false, 0, "texture type do not support multi-dimension or array!"},
        {static_cast<ParamKind>(9), 1, 1, false, 0, "Unknown Param Type 9"},
        {ParamKind::None, 1, 1, false, 0, "Unknown Param Type 0"},
        // dimension x count x 4 would wrap to 0 in 32 bits.
        {ParamKind::Float, 0x10000, 0x4000, false, 0, "Param big of 65536 x 16384 elements is too large!"},
        {ParamKind::Bool, 0x10000, 0x10000, false, 0, "Param big of 65536 x 65536 elements is too large!"},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        testing::CapturingLogSink log;
        Param param;
        param.SetName("big");
        // This first Init succeeds and leaves 16 bytes behind, so a refused second one passes only
        // if it clears them.
        ASSERT_TRUE(param.Init(ParamKind::Int, 2, 2));
        EXPECT_EQ(param.Init(c.type, c.dimension, c.count), c.accepted);
        EXPECT_EQ(param.size, c.size);
        EXPECT_EQ(param.value, std::vector<uint8_t>(c.size, 0));
        EXPECT_EQ(param.kind, c.accepted ? c.type : ParamKind::None);
        EXPECT_EQ(param.dimension, c.accepted ? c.dimension : 0);
        EXPECT_EQ(param.count, c.accepted ? c.count : 0);
        EXPECT_EQ(log.Errors(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST(Param, StringsHoldAnEmptyTextAndTexturesNoValue) {
    Param text;
    ASSERT_TRUE(text.Init(ParamKind::String, 1, 1));
    // A string's size is 0, yet its pointer must still be readable as a C string.
    ASSERT_NE(text.GetValue(), nullptr);
    EXPECT_STREQ(static_cast<const char*>(text.GetValue()), "");
    Param texture;
    ASSERT_TRUE(texture.Init(ParamKind::Sampler, 1, 1));
    EXPECT_EQ(texture.GetValue(), nullptr);
}

TEST(Param, SetNameKeepsTheHashEqualToTheName) {
    Param param;
    param.SetName("WorldViewProj");
    EXPECT_EQ(param.name, "WorldViewProj");
    uint32_t expected = 0;
    // 13 is the length of the name without its terminator. The next argument is the hash seed,
    // which must match the one SetName uses for the two hashes to agree.
    lmmh_x86_32("WorldViewProj", 13, 0x9747b28c, &expected);
    EXPECT_EQ(param.nameHash, expected);
}

}  // namespace
}  // namespace zubo::fx

namespace zubo::fx {
namespace {

TEST(ParamTexture, CountsTheDeviceTextureItHolds) {
    zubo::testing::RecordingDevice device;
    const RefPtr<device::DeviceTexture> texture(
        device.CreateTexture(0, 4, 4, 1, false, image::PixelFormat::A8R8G8B8, false));
    ASSERT_EQ(texture->GetRefCount(), 1u);
    {
        auto param = std::make_shared<Param>();
        param->Init(ParamKind::Sampler, 1, 1);
        param->texture = texture;
        EXPECT_EQ(texture->GetRefCount(), 2u);
        const Param copy = *param;
        EXPECT_EQ(copy.texture.Get(), texture.Get());
        EXPECT_EQ(texture->GetRefCount(), 3u);
        const RefPtr<device::DeviceTexture> back = param->texture;
        EXPECT_EQ(back, texture);
        EXPECT_EQ(texture->GetRefCount(), 4u);
        // Gives up the parameter's own reference only: the outer pointer, copy and back still hold
        // theirs, which makes 3.
        param->texture = ParamTexture();
        EXPECT_FALSE(param->texture);
        EXPECT_EQ(texture->GetRefCount(), 3u);
    }
    // Leaving the block releases copy and back; param had nothing left to release.
    EXPECT_EQ(texture->GetRefCount(), 1u);
}

}  // namespace
}  // namespace zubo::fx
