/*
 * Checks vertex formats from their element words up to the device formats and draws made with
 * them. The manager turns a layout, optional stream flags and a number into a shared VertexFormat,
 * which answers questions about sizes, strides and streams. That format then builds a device
 * format for an instancing type on request and keeps it. A VertexBuffer joins a format with device
 * buffers, and its draws are compared with the state the recording device saw bound.
 */
#include "engine/device/device_vertex_format.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_format.h"
#include "tests/engine/render/vertex/vertex_test_support.h"

namespace zubo::render::testing {
namespace {

using VertexFormatTest = VertexFixture;

TEST_F(VertexFormatTest, ElementWordsSizesAndStrideRounding) {
    // The four values are usage, component type, component count and stream.
    const auto layout = MakeLayout({{kUsagePosition, kComponentFloat, 3, 0},
                                    {3, kComponentUByte, 3, 0},
                                    {kUsageTexCoord0, kComponentFloat, 2, 1}});
    VertexFormat* format = manager.CreateVertexFormat({layout, nullptr, 1});
    // Word of the position: usage 0, float, count 3, packed colour, stream 0.
    EXPECT_EQ(layout->GetDeclaration().GetElement(0).word, 3u << 9 | 1u << 13);
    // Usage 8 sits in the low bits, the count 2 from bit 9 and stream 1 from bit 14.
    EXPECT_EQ(layout->GetDeclaration().GetElement(2).word, 8u | 2u << 9 | 1u << 13 | 1u << 14);
    uint32_t offset = 0;
    // Three bytes take 3 in the element and 4 in the stride.
    EXPECT_EQ(format->GetElement(1, &offset), 3u);
    EXPECT_EQ(offset, 12u);
    // 12 bytes of position plus 3 rounded up to 4 make 16.
    EXPECT_EQ(format->GetStreamStride(0), 16u);
    EXPECT_EQ(format->GetStreamStride(1), 8u);
    EXPECT_EQ(format->GetStreamCount(), 2u);
    // Index 3 is one past the last element: the size is 0 and the offset is set to kNoElement.
    EXPECT_EQ(format->GetElement(3, &offset), 0u);
    EXPECT_EQ(offset, kNoElement);
    EXPECT_EQ(format->GetStreamOfUsage(kUsageTexCoord0), 1u);
    EXPECT_EQ(format->GetStreamOfUsage(device::kUsageNormal), kNoElement);
}

TEST_F(VertexFormatTest, IdentityTakesIndexingAndStreamFlags) {
    const auto layout = MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}});
    const auto same = MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}});
    const uint32_t zero[] = {0};
    const uint32_t external[] = {kStreamFlagExternal};
    VertexFormat* plain = manager.CreateVertexFormat({layout, nullptr, 1});
    // Formats are matched by content: an equal layout in another object, with a zero flag word in
    // place of null, finds the same format.
    EXPECT_EQ(manager.CreateVertexFormat({same, zero, 1}), plain);
    EXPECT_NE(manager.CreateVertexFormat({layout, nullptr, 0}), plain);
    // A caller's 0x8 is never handed to a pool that asked for device buffers.
    VertexFormat* flagged = manager.CreateVertexFormat({layout, external, 1});
    EXPECT_NE(flagged, plain);
    EXPECT_EQ(plain->GetStreamFlags(0), 0u);
    EXPECT_EQ(flagged->GetStreamFlags(0), kStreamFlagExternal);
}

TEST_F(VertexFormatTest, DeviceFormatsOfInstancingTypes) {
    VertexFormat* format = manager.CreateVertexFormat(
        {MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}, {kUsageTexCoord0 + 7, kComponentFloat, 2, 0}}), nullptr,
         1});
    device::DeviceVertexFormat* plain = format->GetDeviceFormat(0);
    ASSERT_NE(plain, nullptr);
    // These types add nothing to the vertex, so they share the format of type 0, while the next
    // group has no device format at all.
    for (uint32_t type : {7u, 8u, 10u}) {
        EXPECT_EQ(format->GetDeviceFormat(type), plain) << type;
    }
    for (uint32_t type : {4u, 6u, 15u, 99u}) {
        EXPECT_EQ(format->GetDeviceFormat(type), nullptr) << type;
    }
    // Type 2 adds TEXTURE4 to TEXTURE7 in stream 4; TEXTURE7 is refused, the vertex has it.
    device::DeviceVertexFormat* variant = format->GetDeviceFormat(2);
    ASSERT_NE(variant, nullptr);
    // The second request returns the kept object instead of building another.
    EXPECT_EQ(format->GetDeviceFormat(2), variant);
    EXPECT_EQ(variant->GetInstanceMask(), 1u << 4);
    EXPECT_EQ(variant->GetStride(4), 48u);
    // The element found for the doubled usage is the vertex's own in stream 0, not one of the
    // instance stream.
    EXPECT_EQ(variant->GetElement(kUsageTexCoord0 + 7).stream, 0u);
    // Type 5 ends with four unsigned bytes.
    device::DeviceVertexFormat* bytes =
        manager.CreateVertexFormat({MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}}), nullptr, 0})
            ->GetDeviceFormat(5);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->GetStride(4), 52u);
}

TEST_F(VertexFormatTest, RefusedDeviceFormatIsRetried) {
    device.answers.createVertexFormat = false;
    VertexFormat* format =
        manager.CreateVertexFormat({MakeLayout({{kUsagePosition, kComponentFloat, 2, 0}}), nullptr, 0});
    EXPECT_EQ(format->GetDeviceFormat(0), nullptr);
    EXPECT_TRUE(Logged("VertexDeclaration create error"));
    device.answers.createVertexFormat = true;
    // The earlier failure was not remembered as a result, so the same call asks the device again.
    EXPECT_NE(format->GetDeviceFormat(0), nullptr);
}

TEST_F(VertexFormatTest, PlainBufferDrawsRangesWithItsStreams) {
    VertexBuffer* buffer = manager.CreateVertexBuffer(
        {MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}, {kUsageTexCoord0, kComponentFloat, 2, 1}}), nullptr, 1},
        "plain");
    RefPtr<device::DeviceVertexBuffer> positions = device.CreateVertexBuffer(1200, 0);
    RefPtr<device::DeviceVertexBuffer> uvs = device.CreateVertexBuffer(800, 0);
    RefPtr<device::DeviceIndexBuffer> indices = device.CreateIndexBuffer(600, 0);
    // The 24 bytes are a start offset inside the buffer, added to whatever offset a draw works
    // out.
    EXPECT_TRUE(buffer->SetStream(0, positions.Get(), 24));
    EXPECT_TRUE(buffer->SetStreamByUsage(kUsageTexCoord0, uvs.Get(), 0));
    EXPECT_FALSE(buffer->SetStreamByUsage(device::kUsageNormal, uvs.Get(), 0));
    buffer->SetPrimitiveType(3);
    buffer->SetIndexBuffer(indices.Get());
    buffer->Draw({2, 10, 1, 30, 10, 5});
    ASSERT_EQ(device.draws.size(), 1u);
    const device::StreamBoundState& bound = device.draws[0].streams;
    // First index 10 at two bytes each gives 20. With indices bound, the streams move by the base
    // vertex 5 and not by the first vertex 2: 24 + 5 * 12 = 84 for positions and 5 * 8 = 40 for
    // UVs.
    EXPECT_EQ(bound.indexOffset, 20u);
    EXPECT_EQ(bound.indexBuffer, indices.Get());
    EXPECT_EQ(bound.primitiveCount, 10u);
    EXPECT_EQ(bound.vertexCount, 30u);
    EXPECT_EQ(bound.streams[0].buffer, positions.Get());
    EXPECT_EQ(bound.streams[0].offset, 24u + 5 * 12);
    EXPECT_EQ(bound.streams[1].offset, 5u * 8);
    // Without indices the base is the first vertex; an unknown primitive type draws points.
    buffer->SetIndexBuffer(nullptr);
    buffer->SetPrimitiveType(9);
    buffer->Draw({2, 4, 0, 4, 0, 0});
    // First vertex 2 at 8 bytes gives 16.
    EXPECT_EQ(device.draws[1].streams.streams[1].offset, 16u);
    EXPECT_EQ(device.draws[1].streams.primitiveType, device::PrimitiveType::PointList);
    buffer->Release();
}

}  // namespace
}  // namespace zubo::render::testing
