/*
 * Checks how engine state becomes Direct3D 9 state, first in the translation tables alone and then
 * through whole draws. The draw tests set states, samplers, textures, streams or a viewport on the
 * device, call Draw, and compare the text of the API calls the test machine noted. Much of this
 * concerns what is not sent: the device remembers what the API already holds, so an unchanged
 * value causes no call, while a device reset or a failed call makes it send again. The shared
 * fixture therefore draws once and clears the calls before a test begins.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d9device/d3d9indexbuffer.h"
#include "engine/d3d9device/d3d9rendersurface.h"
#include "engine/d3d9device/d3d9statetables.h"
#include "engine/d3d9device/d3d9texture.h"
#include "engine/d3d9device/d3d9vertexbuffer.h"
#include "engine/d3d9device/d3d9vertexformat.h"
#include "engine/device/render_states.h"
#include "engine/device/vertex_layout.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/zbimage/pixel_format.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_states.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

// Each kind of value is translated by position: the engine value is the index and the entry is the
// Direct3D constant expected for it.
TEST(D3D9StateTables, EveryValueRowWithItsFallbackAndMessage) {
    using K = D3D9ValueKind;
    // Under Blend, values 12 and 13 give the same results as 10 and 11, since Direct3D 9 has one
    // blend factor for colour and alpha alike.
    const struct {
        K kind;
        std::vector<DWORD> values;
        const char* message;
        DWORD fallback;
    } tables[] = {
        {K::Compare,
         {D3DCMP_LESSEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_LESS, D3DCMP_GREATER, D3DCMP_EQUAL, D3DCMP_NOTEQUAL,
          D3DCMP_ALWAYS, D3DCMP_NEVER},
         "Unknown Compare Func 8",
         D3DCMP_ALWAYS},
        {K::StencilOp,
         {D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO, D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCRSAT, D3DSTENCILOP_INCR,
          D3DSTENCILOP_DECRSAT, D3DSTENCILOP_DECR, D3DSTENCILOP_INVERT},
         "Unknown stencil op 8",
         D3DSTENCILOP_KEEP},
        {K::Blend,
         {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR, D3DBLEND_DESTCOLOR,
          D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA,
          D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR, D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR,
          D3DBLEND_SRCALPHASAT},
         "Unknown blend 15",
         D3DBLEND_ONE},
        {K::BlendOp,
         {D3DBLENDOP_ADD, D3DBLENDOP_SUBTRACT, D3DBLENDOP_REVSUBTRACT, D3DBLENDOP_MIN, D3DBLENDOP_MAX},
         "Unknown blendop 5",
         D3DBLENDOP_ADD},
        {K::Fill, {D3DFILL_SOLID, D3DFILL_WIREFRAME}, "Unkown fill mode 2", D3DFILL_SOLID},
        {K::Address,
         {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_BORDER},
         "Unknown texture address 4",
         D3DTADDRESS_CLAMP},
        {K::Filter, {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_NONE}, "Unknown texture filter mode 3", D3DTEXF_POINT},
    };
    ::zubo::testing::EngineWideLog log;
    for (const auto& table : tables) {
        for (uint32_t value = 0; value < table.values.size(); ++value) {
            EXPECT_EQ(TranslateD3D9Value(table.kind, value), table.values[value]) << table.message << " " << value;
        }
        // The table size is the first value out of range, which is why the number in each message
        // equals the number of entries: Compare has 8 and reports 8. The result is then the
        // fallback, not the input.
        EXPECT_EQ(TranslateD3D9Value(table.kind, static_cast<uint32_t>(table.values.size())), table.fallback);
        EXPECT_TRUE(Logged(log, table.message)) << table.message;
    }
    const DWORD primitives[] = {D3DPT_POINTLIST,    D3DPT_LINELIST,      D3DPT_LINESTRIP,
                                D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN};
    for (uint32_t value = 0; value < 6; ++value) {
        EXPECT_EQ(TranslateD3D9Primitive(value), primitives[value]);
    }
    // An unknown primitive type is drawn as a triangle list and logged; it does not stop the
    // translation.
    EXPECT_EQ(TranslateD3D9Primitive(6), D3DPT_TRIANGLELIST);
    EXPECT_TRUE(Logged(log, "Unsupport prim type 6"));
    // Booleans are reduced to 0 or 1, so 7 arrives as 1.
    EXPECT_EQ(TranslateD3D9Value(K::Boolean, 7), 1u);
    // The engine stores the anisotropy less one, so 0 stands for 1 and the 3 used in the sampler
    // test becomes 4.
    EXPECT_EQ(TranslateD3D9Value(K::AnisotropyPlusOne, 0), 1u);
    // 1000 depth-buffer units times 1.44e-6.
    float bias = 1000.0f;
    uint32_t bits = 0;
    // Float states travel as their bit pattern in a 32-bit integer. A plain conversion would
    // change the number, so the bytes are copied both ways.
    std::memcpy(&bits, &bias, 4);
    const DWORD sent = TranslateD3D9Value(K::DepthBias, bits);
    std::memcpy(&bias, &sent, 4);
    EXPECT_FLOAT_EQ(bias, 0.00144f);

    // Mode 1 culls the front faces and mode 2 the back faces; front 0 means clockwise and 1
    // counter-clockwise. Mode 2 with front 1 therefore culls clockwise triangles, just like mode 1
    // with front 0. The unknown mode 3 culls nothing.
    const struct {
        uint32_t mode, front;
        DWORD cull;
    } culls[] = {{0, 0, D3DCULL_NONE}, {0, 1, D3DCULL_NONE}, {1, 0, D3DCULL_CW},  {1, 1, D3DCULL_CCW},
                 {2, 0, D3DCULL_CCW},  {2, 1, D3DCULL_CW},   {3, 1, D3DCULL_NONE}};
    for (const auto& row : culls) {
        EXPECT_EQ(D3D9CullMode(row.mode, row.front), row.cull) << row.mode << " " << row.front;
    }
}

// Holds an initialised device, two vertex streams and a bound state that is ready to draw two
// triangles. Tests alter the state and draw again, so the calls they see are the differences from
// the draw in SetUp.
struct DrawTest : ::testing::Test {
    void SetUp() override {
        FreshMachine();
        ASSERT_TRUE(device.Initialize(WindowParams(320, 240)));
        VertexDeclaration declaration;
        declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
        declaration.AddElement(kUsageTexCoord0, kComponentFloat, 4, 1, false, false);
        VertexLayout layout(declaration);
        // Stream 1 advances per instance. The mark matters only once instanceCount is set; in the
        // other tests the stream is bound like an ordinary one.
        layout.SetInstanced(1, true);
        format = device.CreateVertexFormat(layout);
        vertices = device.CreateVertexBuffer(96, 0);
        vertices->Init(nullptr);
        instances = device.CreateVertexBuffer(48, 0);
        instances->Init(nullptr);
        indices = device.CreateIndexBuffer(24, 0);
        // 24 bytes hold twelve 16-bit indices. The buffer is not put into the state here, so draws
        // are unindexed until a test binds it.
        indices->Init(nullptr);
        state.vertexFormat = format.Get();
        state.streams[0] = {0, vertices.Get()};
        state.streams[1] = {0, instances.Get()};
        state.primitiveType = PrimitiveType::TriangleList;
        state.primitiveCount = 2;
        state.vertexCount = 4;
        // This first draw sends the device's starting states and bindings. Without it they would
        // mix with the calls a test expects from its own change.
        Draw();
        Machine().calls.clear();
    }
    void Draw() { device.Draw(&state); }
    // Gives the API buffer behind an engine buffer, for comparison with the pointers the API
    // device has bound.
    IDirect3DVertexBuffer9* Api(const RefPtr<DeviceVertexBuffer>& buffer) const {
        return static_cast<D3D9VertexBuffer*>(buffer.Get())->GetBuffer();
    }

    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    RefPtr<DeviceVertexFormat> format;
    RefPtr<DeviceVertexBuffer> vertices;
    RefPtr<DeviceVertexBuffer> instances;
    RefPtr<DeviceIndexBuffer> indices;
    StreamBoundState state;
};

TEST_F(DrawTest, EachRenderStateGoesToItsCounterpartOnceAndOnlyWhenChanged) {
    // Values are in engine numbering and the calls in Direct3D numbering. Depth function 3 is the
    // fourth Compare entry, D3DCMP_GREATER, so 5 is sent to state 23. The slope-scaled bias passes
    // its float bits through: 0x3F800000 is 1065353216. A new row needs a value that differs from
    // the one already in force, or no call will follow.
    const struct {
        unsigned state;
        uint32_t value;
        const char* call;
    } rows[] = {
        {kRsDepthTest, 5, "SetRenderState(7, 1)"},
        {kRsDepthFunc, 3, "SetRenderState(23, 5)"},
        {kRsDepthWrite, 0, "SetRenderState(14, 0)"},
        {kRsSlopeScaledDepthBias, 0x3F800000, "SetRenderState(175, 1065353216)"},
        {kRsStencilRef, 9, "SetRenderState(57, 9)"},
        {kRsStencilReadMask, 0xF0, "SetRenderState(58, 240)"},
        {kRsStencilWriteMask, 0x0F, "SetRenderState(59, 15)"},
        {kRsStencilEnable, 1, "SetRenderState(52, 1)"},
        {kRsStencilPass, 2, "SetRenderState(55, 3)"},
        {kRsStencilFail, 4, "SetRenderState(53, 7)"},
        {kRsStencilDepthFail, 7, "SetRenderState(54, 6)"},
        {kRsStencilFunc, 5, "SetRenderState(56, 6)"},
        {kRsTwoSidedStencil, 1, "SetRenderState(185, 1)"},
        {kRsBackStencilPass, 1, "SetRenderState(188, 2)"},
        {kRsBackStencilFail, 1, "SetRenderState(186, 2)"},
        {kRsBackStencilDepthFail, 1, "SetRenderState(187, 2)"},
        {kRsBackStencilFunc, 2, "SetRenderState(189, 2)"},
        {kRsBlendEnable, 1, "SetRenderState(27, 1)"},
        {kRsBlendColor, 0x80402010, "SetRenderState(193, 2151686160)"},
        {kRsSrcBlend, 8, "SetRenderState(19, 7)"},
        {kRsDestBlend, 9, "SetRenderState(20, 8)"},
        {kRsBlendOp, 2, "SetRenderState(171, 3)"},
        {kRsSeparateAlphaBlend, 1, "SetRenderState(206, 1)"},
        {kRsSrcBlendAlpha, 14, "SetRenderState(207, 11)"},
        {kRsDestBlendAlpha, 12, "SetRenderState(208, 14)"},
        {kRsBlendOpAlpha, 4, "SetRenderState(209, 5)"},
        {kRsScissorTest, 1, "SetRenderState(174, 1)"},
        {kRsColorWriteMask, 7, "SetRenderState(168, 7)"},
        {kRsFillMode, 1, "SetRenderState(8, 2)"},
    };
    for (const auto& row : rows) {
        Machine().calls.clear();
        device.ApplyRenderState(row.state, row.value);
        // Setting the same value twice must still lead to one call.
        device.ApplyRenderState(row.state, row.value);
        Draw();
        EXPECT_EQ(CallsOf("SetRenderState"), std::vector<std::string>{row.call}) << row.state;
        Machine().calls.clear();
        // A second draw without a change proves that the state was remembered as sent.
        Draw();
        EXPECT_TRUE(CallsOf("SetRenderState").empty()) << row.state;
    }
    // Back-face reference and masks have no counterpart.
    Machine().calls.clear();
    device.ApplyRenderState(kRsBackStencilRef, 3);
    device.ApplyRenderState(kRsBackStencilReadMask, 3);
    device.ApplyRenderState(kRsBackStencilWriteMask, 3);
    Draw();
    EXPECT_TRUE(CallsOf("SetRenderState").empty());

    // Cull from mode and front face, sent only when the combination changes.
    device.ApplyRenderState(kRsCullMode, 1);
    device.ApplyRenderState(kRsFrontFace, 0);
    Draw();
    EXPECT_EQ(CallsOf("SetRenderState"), std::vector<std::string>{"SetRenderState(22, 2)"});
    Machine().calls.clear();
    // After this line alone the pair is mode 2 with front 0, which would be counter-clockwise. No
    // call results, so the cull is worked out at the draw from both values and not at each setter.
    device.ApplyRenderState(kRsCullMode, 2);
    device.ApplyRenderState(kRsFrontFace, 1);
    Draw();
    // Back faces culled with counter-clockwise front faces: the same Direct3D cull as before.
    EXPECT_TRUE(CallsOf("SetRenderState").empty());
    device.ApplyRenderState(kRsCullMode, 0);
    Draw();
    // State 22 is the Direct3D cull mode and 1 is D3DCULL_NONE.
    EXPECT_EQ(CallsOf("SetRenderState"), std::vector<std::string>{"SetRenderState(22, 1)"});

    device.ApplyRenderState(35, 1);
    EXPECT_TRUE(Logged(log, "[D3D9Device::ApplyRenderState]Unknown RenderState 35"));
}

TEST_F(DrawTest, SamplerStatesTranslateAndRefuseOutOfRange) {
    // The five states are set in a different order from the calls expected below, because the draw
    // sends changed sampler states in its own order and not in the order they were set.
    device.ApplySamplerState(2, kSsMaxAnisotropyMinusOne, 3);
    device.ApplySamplerState(2, kSsAddressU, 3);
    device.ApplySamplerState(2, kSsMipFilter, 2);
    device.ApplySamplerState(2, kSsBorderColor, 0xFF00FF00);
    device.ApplySamplerState(2, kSsMipLodBias, 0x3F000000);
    Draw();
    // Address 3 becomes D3DTADDRESS_BORDER, 4, and mip filter 2 becomes D3DTEXF_NONE, 0. The bias
    // 0x3F000000 and the border colour keep their bits and are merely printed in decimal.
    const std::vector<std::string> expected = {"SetSamplerState(2, 7, 0)", "SetSamplerState(2, 8, 1056964608)",
                                               "SetSamplerState(2, 1, 4)", "SetSamplerState(2, 10, 4)",
                                               "SetSamplerState(2, 4, 4278255360)"};
    EXPECT_EQ(CallsOf("SetSamplerState"), expected);
    // There are 16 samplers with 9 states each, so index 16 and state 9 are the first ones
    // refused.
    device.ApplySamplerState(16, 0, 0);
    device.ApplySamplerState(0, 9, 0);
    EXPECT_TRUE(Logged(log, "[D3D9Device::ApplySamplerState]Sample index 16 exceeds max 16"));
    EXPECT_TRUE(Logged(log, "[D3D9Device::ApplySamplerState]Unknown SampleState 9"));
}

TEST_F(DrawTest, ResetDeviceSendsEverythingAgainAndAFailedCallIsRetried) {
    device.ApplyRenderState(kRsDepthFunc, 2);
    Draw();
    Machine().calls.clear();
    // Shows the quiet case first: with nothing changed, a draw sends no states, viewport or
    // streams. The counts after the reset are measured against this.
    Draw();
    EXPECT_TRUE(CallsOf("SetRenderState").empty());
    EXPECT_TRUE(CallsOf("SetViewport").empty());
    EXPECT_TRUE(CallsOf("SetStreamSource").empty());

    // The reset makes the device forget what the API holds. Calls are cleared after it, so those
    // counted below come from the draw alone.
    EXPECT_EQ(device.ResetDevice(), DeviceState::Ok);
    Machine().calls.clear();
    Draw();
    // Every render state with a counterpart, every sampler state, scissor, viewport, declaration and streams.
    EXPECT_EQ(CallsOf("SetRenderState").size(), 30u);
    EXPECT_EQ(CallsOf("SetSamplerState").size(), 16u * 9u);
    EXPECT_EQ(CallsOf("SetScissorRect"), std::vector<std::string>{"SetScissorRect(0, 0, 320, 240)"});
    EXPECT_EQ(CallsOf("SetViewport"), std::vector<std::string>{"SetViewport(0, 0, 320, 240, 0, 1)"});
    EXPECT_EQ(CallsOf("SetVertexDeclaration").size(), 1u);
    EXPECT_EQ(CallsOf("SetStreamSource").size(), 2u);

    // One failure is queued for each of the two calls, so the next draw fails on both and the draw
    // after that succeeds.
    Machine().failures["SetRenderState"] = {D3DERR_INVALIDCALL};
    Machine().failures["SetScissorRect"] = {D3DERR_INVALIDCALL};
    device.ApplyRenderState(kRsDepthFunc, 4);
    device.SetScissorRect({1, 2, 30, 40});
    Draw();
    EXPECT_TRUE(Logged(log, "Dx9 Error 0x8876086c in"));
    Machine().calls.clear();
    // Nothing is set again before this draw. The depth function and scissor arrive only because a
    // failed call does not count as sent; otherwise the API would keep the old values for good.
    Draw();
    EXPECT_EQ(CallsOf("SetRenderState"), std::vector<std::string>{"SetRenderState(23, 3)"});
    EXPECT_EQ(CallsOf("SetScissorRect"), std::vector<std::string>{"SetScissorRect(1, 2, 30, 40)"});
}

TEST_F(DrawTest, ScissorAndViewportDefaultToTheSwapChainAndClearSendsThem) {
    // The engine viewport holds edges while the API takes a size: from 10 to 110 gives width 100,
    // and from 20 to 70 gives height 50.
    Viewport port{10, 20, 110, 70, 0.25f, 0.75f};
    EXPECT_TRUE(device.SetViewPort(port));
    Viewport read;
    device.GetViewPort(read);
    EXPECT_EQ(read, port);
    // Left and right are both 5, so the rectangle is empty; the clear below sends no scissor call
    // for it.
    device.SetScissorRect({5, 5, 5, 50});
    // Clear has to send the viewport first, because Direct3D 9 limits a clear to the current
    // viewport. Colour and depth combine to flags 3, and 287454020 is 0x11223344 in decimal.
    device.Clear(kClearColor | kClearDepth, math3d::Color32(0x11223344), 1.0f, 7);
    EXPECT_EQ(CallsOf("SetViewport"), std::vector<std::string>{"SetViewport(10, 20, 100, 50, 0.25, 0.75)"});
    EXPECT_TRUE(CallsOf("SetScissorRect").empty());
    EXPECT_EQ(CallsOf("Clear"), std::vector<std::string>{"Clear(0, 3, 287454020, 7)"});
    // A changed target sends the viewport again.
    device.SetRenderTarget(nullptr);
    RefPtr<DeviceRenderSurface> color = device.CreateRenderSurface(8, 8, image::PixelFormat::X8R8G8B8, 1);
    color->Init();
    RefPtr<DeviceRenderTarget> target = device.CreateRenderTarget(&color, 1, nullptr, nullptr);
    target->Init();
    device.SetRenderTarget(target.Get());
    // Cleared after binding the target, so the one viewport call comes from the draw. Direct3D 9
    // sets its viewport to the whole target when target 0 changes, so the remembered one no longer
    // holds.
    Machine().calls.clear();
    Draw();
    EXPECT_EQ(CallsOf("SetViewport").size(), 1u);
    // The target is local and the device is a fixture member, so the binding is dropped before the
    // target's reference ends.
    device.SetRenderTarget(nullptr);
}

TEST_F(DrawTest, DeclarationsAndStreamsAreSetAndCleared) {
    // The draw in SetUp has already bound the declaration and streams. That is why no call is
    // noted, while the API device below still reports them as bound.
    EXPECT_TRUE(CallsOf("SetVertexDeclaration").empty());
    const IDirect3DDevice9& d3d = *device.GetD3DDevice();
    EXPECT_EQ(d3d.BoundStream(0), Api(vertices));
    EXPECT_EQ(d3d.BoundStream(1), Api(instances));
    EXPECT_EQ(d3d.BoundDeclaration(), static_cast<D3D9VertexFormat*>(format.Get())->GetDeclaration());

    // A draw without indices, then one with index offset 12: it starts at index 6.
    state.indexBuffer = indices.Get();
    // The offset is in bytes and the API wants an index number, so 12 is divided by the two bytes
    // of a 16-bit index.
    state.indexOffset = 12;
    state.minVertexIndex = 1;
    Draw();
    EXPECT_EQ(CallsOf("DrawIndexedPrimitive"), std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 1, 4, 6, 2)"});
    EXPECT_EQ(d3d.BoundIndices(), static_cast<D3D9IndexBuffer*>(indices.Get())->GetBuffer());

    // A format with stream 0 only unbinds stream 1 and the indices.
    VertexDeclaration single;
    single.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    RefPtr<DeviceVertexFormat> plain = device.CreateVertexFormat(VertexLayout(single));
    StreamBoundState other;
    other.vertexFormat = plain.Get();
    // The 16 is a byte offset and reaches SetStreamSource as such. The stride of 12 next to it
    // comes from the format, whose only element is three floats.
    other.streams[0] = {16, vertices.Get()};
    other.primitiveType = PrimitiveType::LineStrip;
    other.primitiveCount = 5;
    Machine().calls.clear();
    device.Draw(&other);
    // The order counts as well: declaration first, then streams, then indices, then the draw.
    // Stream 1 and the indices are cleared with null because the draw before had them bound.
    const std::vector<std::string> expected = {
        "SetVertexDeclaration(" + FormatPointer(static_cast<D3D9VertexFormat*>(plain.Get())->GetDeclaration()) + ")",
        "SetStreamSource(0, " + FormatPointer(Api(vertices)) + ", 16, 12)",
        "SetStreamSourceFreq(0, 1)",
        "SetStreamSource(1, " + FormatPointer(nullptr) + ", 0, 0)",
        "SetIndices(" + FormatPointer(nullptr) + ")",
        "DrawPrimitive(3, 0, 5)"};
    // State calls are left out, so only binding and drawing calls are compared. A search from
    // position 0 that returns 0 means the text starts with that name.
    std::vector<std::string> drawCalls;
    for (const std::string& call : Machine().calls) {
        if (call.rfind("SetRenderState", 0) != 0 && call.rfind("SetSamplerState", 0) != 0) {
            drawCalls.push_back(call);
        }
    }
    EXPECT_EQ(drawCalls, expected);

    // Without a vertex format the declaration is unbound; with none applied the draw fails.
    StreamBoundState none;
    Machine().calls.clear();
    device.Draw(&none);
    EXPECT_EQ(CallsOf("SetVertexDeclaration"),
              std::vector<std::string>{"SetVertexDeclaration(" + FormatPointer(nullptr) + ")"});
    Machine().calls.clear();
    // Calls were cleared after the first draw, so the last check covers this one, which stops
    // before reaching DrawPrimitive.
    device.Draw(&none);
    EXPECT_TRUE(Logged(log, "[D3D9Device::DrawVertice] Failed to set up d3d declaration."));
    EXPECT_TRUE(CallsOf("DrawPrimitive").empty());
}

TEST_F(DrawTest, InstancingSetsFrequenciesThenAPlainDrawResetsThem) {
    // Stream 0 holds the geometry and is repeated 3 times; stream 1 moves on by one element per
    // instance. The flags joined to these numbers tell the API which stream has which part.
    state.instanceCount = 3;
    Draw();
    const std::vector<std::string> instanced = {
        "SetStreamSourceFreq(0, " + std::to_string(D3DSTREAMSOURCE_INDEXEDDATA | 3) + ")",
        "SetStreamSourceFreq(1, " + std::to_string(D3DSTREAMSOURCE_INSTANCEDATA | 1) + ")"};
    EXPECT_EQ(CallsOf("SetStreamSourceFreq"), instanced);
    Machine().calls.clear();
    // Frequencies stay set in the API, so a plain draw has to put both streams back to 1 or it
    // would still run as an instanced one.
    state.instanceCount = 0;
    Draw();
    EXPECT_EQ(CallsOf("SetStreamSourceFreq"),
              (std::vector<std::string>{"SetStreamSourceFreq(0, 1)", "SetStreamSourceFreq(1, 1)"}));

    const struct {
        const char* failing;
        const char* message;
    } failures[] = {{"SetStreamSourceFreq", "[D3D9Device::DrawIndiceInstance]Failed to set indexed data."},
                    {"SetStreamSource", "[D3D9Device::DrawVertice] Failed to set up d3d streams."},
                    {"DrawPrimitive", "[D3D9Device::DrawIndice] Failed to Draw."}};
    state.instanceCount = 3;
    for (const auto& row : failures) {
        log.Clear();
        // Without this reset the unchanged streams would not be sent again and the queued failure
        // would not be met. The log is cleared as well, so a message from an earlier row cannot
        // satisfy this one.
        device.ResetDevice();
        Machine().failures[row.failing] = {D3DERR_INVALIDCALL};
        Draw();
        EXPECT_TRUE(Logged(log, row.message)) << row.failing;
        // Drops results left in the queue, so they cannot fail a call in the next row.
        Machine().failures.clear();
    }
    log.Clear();
    // Queued results are used in order: stream 0 succeeds and stream 1 fails. The error is logged
    // by the instancing step and again by the draw that called it.
    Machine().failures["SetStreamSourceFreq"] = {D3D_OK, D3DERR_INVALIDCALL};
    Draw();
    EXPECT_TRUE(Logged(log, "[D3D9Device::DrawIndiceInstance]Failed to set instanced data."));
    EXPECT_TRUE(Logged(log, "[D3D9Device::DrawVertice] Failed to set up d3d streams."));
}

TEST_F(DrawTest, TexturesAreSentWhenTheyChange) {
    RefPtr<DeviceTexture> texture = device.CreateTexture(0, 4, 4, 1, false, image::PixelFormat::A8R8G8B8, false);
    texture->Init(nullptr);
    device.SetTexture(3, texture);
    // Slot 16 is past the last sampler, so this causes no call; the expected list below has slot 3
    // alone.
    device.SetTexture(16, texture);
    Draw();
    const auto* own = static_cast<D3D9Texture*>(texture.Get());
    EXPECT_EQ(CallsOf("SetTexture"),
              std::vector<std::string>{"SetTexture(3, " + FormatPointer(own->GetHandle()) + ")"});
    EXPECT_EQ(device.GetD3DDevice()->BoundTexture(3), own->GetHandle());
    Machine().calls.clear();
    Draw();
    EXPECT_TRUE(CallsOf("SetTexture").empty());
    // Null is a change like any other and is sent, so the API does not keep the old texture bound.
    device.SetTexture(3, nullptr);
    Draw();
    EXPECT_EQ(CallsOf("SetTexture"), std::vector<std::string>{"SetTexture(3, " + FormatPointer(nullptr) + ")"});
}

}  // namespace
}  // namespace zubo::device::testing
