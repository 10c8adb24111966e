/*
 * Runs the vertex buffers, index buffers and vertex declarations of the Direct3D 9 device against
 * a test machine that notes API calls as text and can be told to fail them. A buffer test creates
 * an engine object through the device, initialises it, then compares the noted calls, the bytes
 * held by the API object and the log. The element table calls the converter directly and needs no
 * device; the other tests share a fixture that has one ready.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/d3d9device/d3d9indexbuffer.h"
#include "engine/d3d9device/d3d9vertexbuffer.h"
#include "engine/d3d9device/d3d9vertexformat.h"
#include "engine/device/vertex_layout.h"
#include "platform/d3d9/d3d9_buffer.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_shader.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

// The log is declared before the device, so it is destroyed after it and still exists while the
// device shuts down.
struct ResourceTest : ::testing::Test {
    void SetUp() override {
        // The machine is renewed before the device initialises on it. The calls made by that
        // start-up are dropped afterwards, so calls[0] in a test is the first call the test itself
        // causes.
        FreshMachine();
        ASSERT_TRUE(device.Initialize(WindowParams()));
        Machine().calls.clear();
    }
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
};

TEST_F(ResourceTest, BuffersLiveInTheManagedPoolWithTheirFirstData) {
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    RefPtr<DeviceVertexBuffer> vertices = device.CreateVertexBuffer(8, 5);
    RefPtr<DeviceIndexBuffer> indices = device.CreateIndexBuffer(8, 5);
    // Creating the engine object does not touch the API: the Direct3D buffer appears only with
    // Init.
    EXPECT_EQ(static_cast<D3D9VertexBuffer*>(vertices.Get())->GetBuffer(), nullptr);
    vertices->Init(data);
    indices->Init(nullptr);
    EXPECT_EQ(Machine().calls[0], "CreateVertexBuffer(8, 0, 0, 1)");
    // Three calls for two buffers: the vertex buffer is created and locked to copy its 8 bytes,
    // while the index buffer got null data and is created without a lock.
    ASSERT_EQ(Machine().calls.size(), 3u);
    EXPECT_EQ(Machine().calls[1], "Buffer::Lock(0, 8, 0)");
    // 101 is D3DFMT_INDEX16 and the last 1 is D3DPOOL_MANAGED. The 5 given at creation does not
    // turn up in either call.
    EXPECT_EQ(Machine().calls[2], "CreateIndexBuffer(8, 0, 101, 1)");
    const IDirect3DVertexBuffer9& api = *static_cast<D3D9VertexBuffer*>(vertices.Get())->GetBuffer();
    EXPECT_EQ(api.Pool(), D3DPOOL_MANAGED);
    EXPECT_EQ(std::memcmp(api.Bytes(), data, 8), 0);
    EXPECT_EQ(static_cast<D3D9IndexBuffer*>(indices.Get())->GetBuffer()->Format(), D3DFMT_INDEX16);

    // Locks of a range, size 0 gives nothing; an update of size 0 writes nothing.
    EXPECT_EQ(vertices->Lock(2, 0, false), nullptr);
    // The true passed here does not become an API lock flag: the call noted below still ends in 0.
    auto* range = static_cast<uint8_t*>(vertices->Lock(2, 4, true));
    ASSERT_EQ(range, api.Bytes() + 2);
    range[0] = 0xEE;
    vertices->Unlock(2, 4);
    EXPECT_EQ(Machine().calls.back(), "Buffer::Lock(2, 4, 0)");
    // Comparing the number of calls shows that the empty update does not even lock the buffer.
    const size_t before = Machine().calls.size();
    vertices->Update(0, 0, data);
    EXPECT_EQ(Machine().calls.size(), before);
    // Bytes 6 and 7 receive data[0] and data[1], so byte 7 changes from 8 to 2, while the 0xEE
    // written through the lock at byte 2 stays.
    vertices->Update(6, 2, data);
    EXPECT_EQ(api.Bytes()[2], 0xEE);
    EXPECT_EQ(api.Bytes()[7], 2);
    // A range past the end is refused by the API and logged.
    EXPECT_EQ(vertices->Lock(6, 4, false), nullptr);
    // Offset 6 plus 4 bytes would end at 10, past the 8 bytes of the buffer.
    EXPECT_TRUE(Logged(log, "engine/d3d9device/d3d9vertexbuffer.cpp"));

    Machine().failures["CreateIndexBuffer"] = {D3DERR_OUTOFVIDEOMEMORY};
    RefPtr<DeviceIndexBuffer> refused = device.CreateIndexBuffer(8, 0);
    refused->Init(data);
    // The number is the HRESULT 0x8876017C, D3DERR_OUTOFVIDEOMEMORY, printed as a signed integer.
    EXPECT_TRUE(Logged(log, "[D3D9IndexBuffer::DoInitialize]Failed! Error code -2005532292."));
    // A buffer whose creation failed stays usable as an object: Lock answers null instead of
    // reaching for an API buffer.
    EXPECT_EQ(refused->Lock(0, 8, false), nullptr);
}

TEST(D3D9VertexElements, TheDeclarationTable) {
    // Inputs come first, then the expected element. With packedColor set, the component type and
    // count no longer matter: three floats and four bytes both become D3DCOLOR.
    const struct {
        uint32_t usage, componentType, count;
        bool normalized, packedColor;
        uint8_t type, d3dUsage, usageIndex;
        bool converted;
    } rows[] = {
        {kUsageColor1, kComponentUByte, 4, false, true, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1, true},
        {kUsageColor0, kComponentFloat, 3, false, true, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, true},
        {kUsageColor0, kComponentUByte, 4, true, false, D3DDECLTYPE_UBYTE4N, D3DDECLUSAGE_COLOR, 0, true},
        {kUsageBlendIndices, kComponentUByte, 4, false, false, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0, true},
        {kUsageBlendWeight, kComponentPacked32, 1, true, false, D3DDECLTYPE_UBYTE4N, D3DDECLUSAGE_BLENDWEIGHT, 0, true},
        {kUsagePosition, kComponentFloat, 3, false, false, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, true},
        {kUsagePosition2, kComponentFloat, 4, false, false, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0, true},
        {kUsageNormal, kComponentShort, 4, true, false, D3DDECLTYPE_SHORT4N, D3DDECLUSAGE_NORMAL, 0, true},
        {kUsageTexCoord0 + 3, kComponentShort, 2, false, false, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 3, true},
        {kUsageTangent, kComponentUShort, 2, true, false, D3DDECLTYPE_USHORT2N, D3DDECLUSAGE_TANGENT, 0, true},
        {kUsageBinormal, kComponentUShort, 4, true, false, D3DDECLTYPE_USHORT4N, D3DDECLUSAGE_BINORMAL, 0, true},
        {kUsageFog, kComponentFloat, 1, false, false, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_FOG, 0, true},
        // No Direct3D 9 type: three 16-bit values, 16-bit floats, unnormalised unsigned shorts.
        {kUsageNormal, kComponentShort, 3, true, false, D3DDECLTYPE_UNUSED, D3DDECLUSAGE_NORMAL, 0, false},
        {kUsageTexCoord0, kComponentHalf, 2, false, false, D3DDECLTYPE_UNUSED, D3DDECLUSAGE_TEXCOORD, 0, false},
        {kUsageTexCoord0, kComponentUShort, 2, false, false, D3DDECLTYPE_UNUSED, D3DDECLUSAGE_TEXCOORD, 0, false},
    };
    for (const auto& row : rows) {
        // Cleared for each row, so no field can pass on a value left by the row before.
        D3DVERTEXELEMENT9 element{};
        const VertexElement word =
            VertexElement::Encode(row.usage, row.componentType, row.count, 2, row.normalized, row.packedColor);
        // A refused row returns false but still fills the element: the type is D3DDECLTYPE_UNUSED,
        // while usage, index, stream and offset are set as for a converted one.
        EXPECT_EQ(ConvertVertexElement(word, 12, &element), row.converted) << row.usage;
        EXPECT_EQ(element.Type, row.type) << row.usage;
        EXPECT_EQ(element.Usage, row.d3dUsage) << row.usage;
        EXPECT_EQ(element.UsageIndex, row.usageIndex) << row.usage;
        EXPECT_EQ(element.Stream, 2);
        EXPECT_EQ(element.Offset, 12);
        EXPECT_EQ(element.Method, D3DDECLMETHOD_DEFAULT);
    }
}

TEST_F(ResourceTest, VertexFormatsMakeTheirDeclarationAtOnce) {
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    declaration.AddElement(kUsageColor0, kComponentUByte, 4, 0, true, true);
    declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 1, false, false);
    RefPtr<DeviceVertexFormat> format = device.CreateVertexFormat(VertexLayout(declaration));
    IDirect3DVertexDeclaration9* api = static_cast<D3D9VertexFormat*>(format.Get())->GetDeclaration();
    ASSERT_NE(api, nullptr);
    UINT count = 0;
    // With a null array the API reports only the count. It is 4 for three elements, because the
    // end marker with stream 0xFF is counted too.
    ASSERT_EQ(api->GetDeclaration(nullptr, &count), D3D_OK);
    std::vector<D3DVERTEXELEMENT9> elements(count);
    api->GetDeclaration(elements.data(), &count);
    ASSERT_EQ(count, 4u);
    // Offsets add up within a stream: the three position floats take 12 bytes, so the colour
    // starts at 12. The texture coordinate is first in stream 1 and starts at 0 again.
    EXPECT_EQ(elements[1].Offset, 12);
    EXPECT_EQ(elements[1].Type, D3DDECLTYPE_D3DCOLOR);
    EXPECT_EQ(elements[2].Stream, 1);
    EXPECT_EQ(elements[2].Offset, 0);
    EXPECT_EQ(elements[3].Stream, 0xFF);
    EXPECT_EQ(elements[3].Type, D3DDECLTYPE_UNUSED);

    VertexDeclaration unconvertible;
    unconvertible.AddElement(kUsageNormal, kComponentShort, 3, 0, true, false);
    // One element without a Direct3D type is enough to leave the format with no declaration. The
    // caller still gets a format object, so the failure shows only in the null declaration and the
    // log.
    RefPtr<DeviceVertexFormat> refused = device.CreateVertexFormat(VertexLayout(unconvertible));
    EXPECT_EQ(static_cast<D3D9VertexFormat*>(refused.Get())->GetDeclaration(), nullptr);
    EXPECT_TRUE(Logged(log, "[D3D9VertexFormat::Initialize] Failed to initialize D3D9VertexFormat."));
}

}  // namespace
}  // namespace zubo::device::testing
