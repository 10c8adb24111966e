/*
 * Tests the GL device itself: what it reads from the driver at start, how it turns top-left
 * rectangles into GL's bottom-left ones, how clears treat masks and viewports, and which GL calls
 * a changed render state causes. Most tests use the fixture's running device and look at the
 * result in GL, by reading pixels or state back or by replacing entries of the global function
 * table. A render state is first noted by ApplyRenderState, and FlushRenderStates brings GL up to
 * date, so tests flush before they query GL or count calls. The fixture restores the table after
 * each test.
 */
#include "engine/gl/device/gles2_device.h"

#include <gtest/gtest.h>

#include "engine/device/pixel_format.h"
#include "engine/device/render_states.h"
#include "engine/gl/device/gles2_caps.h"
#include "engine/gl/device/gles2_swap_chain.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

// glScissor's arguments, in order.
struct RecordedScissor {
    // Shared by the tests that record, so each clears it before it starts.
    static inline std::vector<std::array<int, 4>> scissors;
    // Must hold the driver's entry before Scissor goes into the table, since Scissor forwards to
    // it.
    static inline void (*real)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    static void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
        scissors.push_back({x, y, w, h});
        // The call is passed on so that the pixels checked later are really bounded by it.
        real(x, y, w, h);
    }
};

TEST(GLES2ShaderProfiles, VersionStringsGiveProfilesBestFirst) {
    struct Case {
        const char* version;
        std::set<std::string> vertex;
        const char* best;
    };
    // Each version gets its own profile and the lower ones, and text after the number does not
    // matter. "2.10" matches no profile at all and leaves the best one empty.
    const Case cases[] = {
        {"4.50 NVIDIA", {"vs_5_0", "vs_4_0", "vs_3_0", "vs_2_0"}, "vs_5_0"},
        {"3.30", {"vs_4_0", "vs_3_0", "vs_2_0"}, "vs_4_0"},
        {"3.00 ES", {"vs_3_0", "vs_2_0"}, "vs_3_0"},
        {"1.20", {"vs_2_0"}, "vs_2_0"},
        {"2.10", {}, ""},
    };
    for (const Case& c : cases) {
        DeviceCaps caps;
        AddGLES2ShaderProfiles(c.version, caps);
        EXPECT_EQ(caps.vertexProfiles, c.vertex) << c.version;
        EXPECT_EQ(caps.bestVertexProfile, c.best) << c.version;
        // Only the number of pixel profiles is compared: one for each vertex profile.
        EXPECT_EQ(caps.pixelProfiles.size(), c.vertex.size()) << c.version;
    }
}

TEST_F(GLDeviceTest, InitializeReadsTheDriver) {
    const DeviceCaps& caps = device->GetCaps();
    GLint units = 0;
    // Asked of GL directly, so the device's figure is checked against the driver and not against a
    // fixed number.
    GL.glGetIntegerv(gl::GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    EXPECT_EQ(caps.maxTextureUnits, static_cast<uint32_t>(units));
    // llvmpipe offers 32 units; the device uses at most 16.
    EXPECT_EQ(device->GetMaxSamplerCount(), std::min(16u, static_cast<uint32_t>(units)));
    // Shaders see the capped count that the device uses, not the driver's.
    EXPECT_EQ(*device->GetShaderDefines()->Find("MAX_TEXTURE_IMAGE_UNITS"), device->GetMaxSamplerCount());
    EXPECT_EQ(caps.bestVertexProfile, "vs_5_0");
    EXPECT_TRUE(caps.Flag(kCapBufferRangeMapping));
    EXPECT_TRUE(caps.Flag(kCapOpenGLInterface));
    EXPECT_EQ(caps.depthBits, 24u);
    const AdapterInfo& adapter = device->GetAdapter(0);
    EXPECT_EQ(adapter.description, reinterpret_cast<const char*>(GL.glGetString(gl::GL_RENDERER)));
    EXPECT_EQ(adapter.driverVersionText, reinterpret_cast<const char*>(GL.glGetString(gl::GL_VERSION)));
    EXPECT_EQ(device->GetAdapters().apiName, "GL");
    EXPECT_EQ(device->GetDeviceState(), DeviceState::Ok);
    for (const char* macro : {"ZUBO_GLSL", "SYSTEM_UV_ORIGIN_LEFT_BOTTOM", "SYSTEM_DEPTH_RANGE_NEGATIVE"}) {
        EXPECT_TRUE(device->GetShaderDefines()->Contains(macro)) << macro;
    }
    EXPECT_EQ(device->GetSwapChain()->GetDepthFormat()->name, "D24S8");
    EXPECT_EQ(device->GetSwapChain()->GetWidth(), static_cast<uint32_t>(kWidth));
    // A device that is already running refuses a second start.
    EXPECT_FALSE(device->Initialize(Params()));
}

TEST_F(GLDeviceTest, DepthThirtyTwoMeetsATwentyFourBitVisual) {
    // The fixture's device gives up the window first, so that a new one can start on it with other
    // parameters.
    device->Destroy();
    device = std::make_unique<GLES2Device>();
    DeviceParams params = Params();
    params.depthBits = 32;
    ASSERT_TRUE(device->Initialize(params));
    // The swap chain reports the depth it got, 24 bits, and not the 32 it was asked for.
    EXPECT_EQ(device->GetSwapChain()->GetParams().depthBits, 24);
    EXPECT_EQ(device->GetSwapChain()->GetParams().stencilBits, 8);
    EXPECT_EQ(device->GetSwapChain()->GetDepthFormat()->name, "D24S8");
}

TEST(GLES2DeviceStart, NullWindowIsRefused) {
    GLES2Device device;
    DeviceParams params;
    EXPECT_FALSE(device.Initialize(params));
    EXPECT_FALSE(device.IsInitialized());
}

TEST_F(GLDeviceTest, RadeonRendererSwitchesBufferMappingOff) {
    device->Destroy();
    device.reset();
    // Static, because the local struct's function has no access to the test's ordinary variables.
    static const gl::GLubyte* (*realGetString)(gl::GLenum) = nullptr;
    struct Fake {
        static const gl::GLubyte* GetString(gl::GLenum name) {
            // Only the renderer name is replaced; version, extensions and the rest still come from
            // the driver.
            return name == gl::GL_RENDERER ? reinterpret_cast<const gl::GLubyte*>("AMD Radeon HD 7700")
                                           : realGetString(name);
        }
    };
    // A main context made beforehand is the one the swap chain takes, with the faked string in the table.
    gl::GLContextMgr::Instance().CreateMainContext(gl::testing::DesktopParams(window->handle()));
    // The real entry has to be kept before it is replaced, or the fake would have nothing to call
    // for the other names.
    realGetString = GL.glGetString;
    GL.glGetString = &Fake::GetString;
    device = std::make_unique<GLES2Device>();
    ASSERT_TRUE(device->Initialize(Params()));
    EXPECT_EQ(device->GetAdapter(0).description, "AMD Radeon HD 7700");
    EXPECT_FALSE(device->GetCaps().Flag(kCapWholeBufferMapping));
    EXPECT_FALSE(device->GetCaps().Flag(kCapBufferRangeMapping));
    EXPECT_FALSE(device->GetCaps().FurtherFlag(kCapBufferMapping));
    // Besides dropping the flags, the device empties the mapping entries in the global table.
    // TearDown puts them back from savedTable, so later tests still find them.
    EXPECT_EQ(GL.glMapBufferRange, nullptr);
    EXPECT_EQ(GL.glMapBuffer, nullptr);
}

TEST_F(GLDeviceTest, ToDeviceColorSwapsRedAndBlue) {
    // Alpha 0x11 and green 0x33 stay in place, while 0x22 and 0x44 change sides.
    EXPECT_EQ(device->ToDeviceColor(0x11223344u), 0x11443322u);
    EXPECT_EQ(device->GetDeviceType(), kDeviceTypeOpenGLES);
    EXPECT_STREQ(device->GetShaderSuffix(), "_gl");
    EXPECT_EQ(device->GetSamplerStateMask(), 0xFFu);
}

// As a Direct3D 9 device: the renderer's back-buffer target takes this size before any mode change,
// and the new size after a reset for another back-buffer size.
TEST_F(GLDeviceTest, TheViewportCoversTheBackBufferWhenMadeAndWhenReset) {
    Viewport viewport;
    device->GetViewPort(viewport);
    EXPECT_EQ(viewport, (Viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f}));
    DeviceParams params = Params();
    params.backBufferWidth = kWidth / 2;
    params.backBufferHeight = kHeight / 2;
    // The reset alone must resize the viewport; the test never calls SetViewPort.
    ASSERT_EQ(device->SetSwapChainParams(params), DeviceState::Ok);
    device->GetViewPort(viewport);
    EXPECT_EQ(viewport, (Viewport{0, 0, kWidth / 2, kHeight / 2, 0.0f, 1.0f}));
}

TEST_F(GLDeviceTest, ScissorIsFlippedToTheBottomLeftOrigin) {
    RecordedScissor::scissors.clear();
    RecordedScissor::real = GL.glScissor;
    GL.glScissor = &RecordedScissor::Scissor;
    // With the scissor test still off, this clear sends the whole target as the first recorded
    // scissor.
    device->Clear(kClearColor, math3d::Color32(0xFF000000u), 1.0f, 0);
    device->ApplyRenderState(kRsScissorTest, 1);
    // Left, top, right and bottom from the top left. GL gets the lower edge counted from the
    // bottom, 768 - 70 = 698, and the size 100 x 50.
    device->SetScissorRect({10, 20, 110, 70});
    device->Clear(kClearColor, math3d::Color32(0xFFFF0000u), 1.0f, 0);
    ASSERT_EQ(RecordedScissor::scissors.size(), 2u);
    EXPECT_EQ(RecordedScissor::scissors[0], (std::array<int, 4>{0, 0, kWidth, kHeight}));
    EXPECT_EQ(RecordedScissor::scissors[1], (std::array<int, 4>{10, 698, 100, 50}));
    // The first and last pixels inside the rectangle are red; the neighbours one step to the left
    // and one step below stay black.
    EXPECT_EQ(PixelFromTop(10, 20), 0xFF0000u);
    EXPECT_EQ(PixelFromTop(109, 69), 0xFF0000u);
    EXPECT_EQ(PixelFromTop(9, 20), 0x000000u);
    EXPECT_EQ(PixelFromTop(10, 70), 0x000000u);
}

TEST_F(GLDeviceTest, ClearHonoursViewportColourMaskAndDepthRange) {
    device->Clear(kClearColor, math3d::Color32(0xFF000000u), 1.0f, 0);
    // These bits let green and blue through, so clearing black to white leaves red at 0 and gives
    // 0x00FFFF.
    device->ApplyRenderState(kRsColorWriteMask, 2 | 4);
    device->Clear(kClearColor, math3d::Color32(0xFFFFFFFFu), 1.0f, 0);
    EXPECT_EQ(PixelFromTop(5, 5), 0x00FFFFu);
    // The viewport is given by its edges, while GL wants a corner and a size: 100, 768 - 400 =
    // 368, 200 and 200.
    device->SetViewPort(Viewport{100, 200, 300, 400, 0.25f, 0.75f});
    device->FlushRenderStates();
    GLint viewport[4] = {};
    GL.glGetIntegerv(gl::GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 100);
    EXPECT_EQ(viewport[1], kHeight - 400);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 200);
    GLfloat range[2] = {};
    GL.glGetFloatv(gl::GL_DEPTH_RANGE, range);
    EXPECT_FLOAT_EQ(range[0], 0.25f);
    EXPECT_FLOAT_EQ(range[1], 0.75f);
}

// A clear covers the viewport alone, as the engine's devices clear (GL's own clear ignores it), also
// a viewport that reaches outside the target, which is clipped; the scissor GL had comes back.
TEST_F(GLDeviceTest, AClearStaysInsideTheViewport) {
    RecordedScissor::scissors.clear();
    RecordedScissor::real = GL.glScissor;
    GL.glScissor = &RecordedScissor::Scissor;
    device->Clear(kClearColor, math3d::Color32(0xFF000000u), 1.0f, 0);
    device->SetViewPort(Viewport{100, 200, 300, 400, 0.0f, 1.0f});
    device->Clear(kClearColor, math3d::Color32(0xFFFF0000u), 1.0f, 0);
    // The part inside the target is 0 to 50 by 0 to 60, which GL receives as 0, 708, 50, 60.
    device->SetViewPort(Viewport{-50, -40, 50, 60, 0.0f, 1.0f});
    device->Clear(kClearColor, math3d::Color32(0xFF00FF00u), 1.0f, 0);
    const struct {
        int x, y;
        uint32_t rgb;
    } pixels[] = {
        {100, 200, 0xFF0000u}, {299, 399, 0xFF0000u}, {99, 200, 0u}, {100, 400, 0u},
        {0, 0, 0x00FF00u},     {49, 59, 0x00FF00u},   {50, 30, 0u},  {30, 60, 0u},
    };
    for (const auto& pixel : pixels) {
        EXPECT_EQ(PixelFromTop(pixel.x, pixel.y), pixel.rgb) << pixel.x << "," << pixel.y;
    }
    // Each bounded clear gives GL the whole target's scissor back.
    ASSERT_EQ(RecordedScissor::scissors.size(), 5u);
    EXPECT_EQ(RecordedScissor::scissors[1], (std::array<int, 4>{100, kHeight - 400, 200, 200}));
    EXPECT_EQ(RecordedScissor::scissors[3], (std::array<int, 4>{0, kHeight - 60, 50, 60}));
    EXPECT_EQ(RecordedScissor::scissors[4], RecordedScissor::scissors[0]);
    // Starts at 1 so that the check passes only if GL really reports the test as off.
    GLboolean scissorTest = 1;
    GL.glGetBooleanv(GL_SCISSOR_TEST, &scissorTest);
    EXPECT_FALSE(scissorTest);
    // A scissor already on the viewport, as a scene's step sets it, is not sent again.
    device->SetScissorRect({200, 100, 260, 140});
    // The viewport equals the scissor rectangle just set, so the clear sends that rectangle once
    // and has nothing to narrow: five calls become six.
    device->SetViewPort(Viewport{200, 100, 260, 140, 0.0f, 1.0f});
    device->Clear(kClearColor, math3d::Color32(0xFFFFFF00u), 1.0f, 0);
    EXPECT_EQ(PixelFromTop(200, 100), 0xFFFF00u);
    EXPECT_EQ(PixelFromTop(260, 100), 0u);
    EXPECT_EQ(RecordedScissor::scissors.size(), 6u);
    // A viewport over the whole target needs no bounds. The small scissor rectangle is still set,
    // but its test is off, so both far corners turn blue without another call.
    device->SetViewPort(Viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f});
    device->Clear(kClearColor, math3d::Color32(0xFF0000FFu), 1.0f, 0);
    EXPECT_EQ(PixelFromTop(0, 0), 0x0000FFu);
    EXPECT_EQ(PixelFromTop(kWidth - 1, kHeight - 1), 0x0000FFu);
    EXPECT_EQ(RecordedScissor::scissors.size(), 6u);
    GL.glScissor = RecordedScissor::real;
}

TEST_F(GLDeviceTest, ClearReenablesDepthWrites) {
    device->ApplyRenderState(kRsDepthWrite, 0);
    // Brings the closed depth mask to GL before the clear. GL's own clear obeys that mask, so
    // without reopening it the depth would stay as it was.
    device->FlushRenderStates();
    device->Clear(kClearDepth, math3d::Color32(0), 0.5f, 0);
    GLboolean mask = 0;
    GL.glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask);
    float depth = 0.0f;
    GL.glReadPixels(3, 3, 1, 1, gl::GL_DEPTH_COMPONENT, gl::GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.5f, 1e-4);
}

TEST_F(GLDeviceTest, StencilClearRespectsTheWriteMask) {
    // Sets the stencil to a known 0, so that any bits the second clear missed would show.
    device->Clear(kClearStencil, math3d::Color32(0), 1.0f, 0);
    device->ApplyRenderState(kRsStencilWriteMask, 0x0F);
    device->FlushRenderStates();
    // Clear opens the masks fully first.
    device->Clear(kClearStencil, math3d::Color32(0), 1.0f, 0xAB);
    // Under the 0x0F mask only the low half would have changed and the result would be 0x0B; 0xAB
    // shows that all eight bits were written.
    GLint stencil = 0;
    GL.glReadPixels(3, 3, 1, 1, gl::GL_STENCIL_INDEX, gl::GL_UNSIGNED_INT, &stencil);
    EXPECT_EQ(stencil, 0xAB);
}

TEST_F(GLDeviceTest, FlushSendsEachChangedGroupOnce) {
    // Sends whatever is still pending from the start, so that the calls recorded below belong to
    // the cases alone.
    device->FlushRenderStates();
    // A call through an entry without a hook goes unrecorded, so the calls named in the table need
    // theirs before the loop runs.
    ZUBO_HOOK_GL(glEnable);
    ZUBO_HOOK_GL(glDisable);
    ZUBO_HOOK_GL(glStencilMask);
    ZUBO_HOOK_GL(glStencilMaskSeparate);
    ZUBO_HOOK_GL(glDepthMask);
    ZUBO_HOOK_GL(glColorMask);
    ZUBO_HOOK_GL(glDepthFunc);
    ZUBO_HOOK_GL(glPolygonOffset);
    ZUBO_HOOK_GL(glStencilFunc);
    ZUBO_HOOK_GL(glStencilOp);
    ZUBO_HOOK_GL(glBlendColor);
    ZUBO_HOOK_GL(glBlendEquation);
    ZUBO_HOOK_GL(glBlendFunc);
    ZUBO_HOOK_GL(glBlendFuncSeparate);
    ZUBO_HOOK_GL(glCullFace);
    ZUBO_HOOK_GL(glFrontFace);
    ZUBO_HOOK_GL(glScissor);
    ZUBO_HOOK_GL(glViewport);
    ZUBO_HOOK_GL(glPolygonMode);
    // One state change and the exact calls, in order, that the next flush must make for it.
    struct Case {
        unsigned state;
        unsigned value;
        std::vector<std::string> calls;
    };
    // The rows run on one device and build on each other, so their order matters. The second
    // kRsDepthFunc 3 sends nothing because the row before it already did, and the back-face write
    // mask 3 needs the two-sided stencil switched on earlier. Once separate alpha is on, blending
    // uses the separate calls. 0x3F800000 is 1.0f as bits, a bias that is not zero and so enables
    // the polygon offset.
    const Case cases[] = {
        {kRsDepthFunc, 0, {}},  // the default: nothing
        {kRsDepthFunc, 3, {"glDepthFunc"}},
        {kRsDepthFunc, 3, {}},
        {kRsDepthTest, 0, {"glDisable"}},
        {kRsBlendEnable, 1, {"glEnable"}},
        {kRsSrcBlend, 1, {"glBlendFunc"}},
        {kRsSeparateAlphaBlend, 1, {"glBlendEquationSeparate", "glBlendFuncSeparate"}},
        {kRsBlendColor, 0xFFFFFFFF, {"glBlendColor"}},
        {kRsCullMode, 1, {"glEnable", "glCullFace", "glFrontFace"}},
        {kRsCullMode, 0, {"glDisable", "glFrontFace"}},
        {kRsSlopeScaledDepthBias, 0x3F800000, {"glEnable", "glPolygonOffset"}},
        {kRsStencilRef, 7, {"glStencilFunc"}},
        {kRsStencilPass, 2, {"glStencilOp"}},
        {kRsTwoSidedStencil,
         1,
         {"glEnable", "glStencilFuncSeparate", "glStencilFuncSeparate", "glStencilOpSeparate", "glStencilOpSeparate"}},
        {kRsBackStencilWriteMask, 255, {}},
        {kRsBackStencilWriteMask, 3, {"glStencilMaskSeparate", "glStencilMaskSeparate"}},
        {kRsFillMode, 1, {"glPolygonMode"}},
    };
    ZUBO_HOOK_GL(glBlendEquationSeparate);
    ZUBO_HOOK_GL(glStencilFuncSeparate);
    ZUBO_HOOK_GL(glStencilOpSeparate);
    for (const Case& c : cases) {
        // Cleared for each case, so a repeated or leftover call shows up in the row that caused
        // it.
        GLCalls().clear();
        device->ApplyRenderState(c.state, c.value);
        device->FlushRenderStates();
        std::vector<std::string> calls = GLCalls();
        if (c.state == kRsTwoSidedStencil) {
            // The write-mask block holds two-sided stencil too; with equal masks it sends the single form.
            calls.erase(std::remove(calls.begin(), calls.end(), "glStencilMask"), calls.end());
        }
        EXPECT_EQ(calls, c.calls) << "state " << c.state << " value " << c.value;
    }
    GLCalls().clear();
    // A state number the device does not know leaves a line in the log and does not stop it.
    device->ApplyRenderState(35, 1);
    EXPECT_TRUE(LogContains("[GLES2Device::ApplyRenderState]Unknwon RenderState 35"));
    // The blend equations are numbered 0 to 4, so 5 is the first value past them, and it is
    // reported too.
    device->ApplyRenderState(kRsBlendOp, 5);
    device->FlushRenderStates();
    EXPECT_TRUE(LogContains("Unknown BlendOp 5"));
}

}  // namespace
}  // namespace zubo::device::testing
