/*
 * Checks how D3D9Device starts up, against a simulated Direct3D 9 machine held in memory. A test
 * that starts the device resets that machine, sets the adapters, modes, caps or failure switches
 * it needs, calls Initialize with window parameters, and then reads the outcome through the
 * device's getters, the captured log or the machine's recorded calls. FreshMachine has to run
 * before Initialize, because the machine is shared and would otherwise keep what an earlier test
 * set. One test leaves Initialize out, to pin the answers that a merely constructed device gives.
 */
#include <gtest/gtest.h>

#include "engine/d3d9device/d3d9adapters.h"
#include "engine/d3d9device/d3d9swapchain.h"
#include "engine/device/pixel_format.h"
#include "engine/zbimage/pixel_format.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_surface.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

TEST(D3D9StartUp, AdaptersListUsableModesMergedWithTheirDriverFacts) {
    D3D9Machine& machine = FreshMachine();
    D3D9Adapter& adapter = machine.adapters[0];
    // Five rows hold four different sizes, and three modes are expected back: the two 1280 x 720
    // rows share one entry, and one of the two 480-line sizes is left out.
    adapter.modes = {{640, 480, 60, D3DFMT_X8R8G8B8},
                     {600, 480, 75, D3DFMT_X8R8G8B8},
                     {1280, 720, 60, D3DFMT_X8R8G8B8},
                     {1360, 768, 60, D3DFMT_X8R8G8B8},
                     {1280, 720, 75, D3DFMT_X8R8G8B8}};
    adapter.desktop = {1366, 768, 60, D3DFMT_X8R8G8B8};
    adapter.fullScreen = false;
    // Copied after the modes are set, so both adapters list the same ones and differ just in
    // vendor id. The copy comes before push_back, which may move the elements, so the adapter
    // reference must not be used after that call.
    D3D9Adapter second = adapter;
    second.identifier.VendorId = 0x8086;
    machine.adapters.push_back(second);
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    const AdapterList& list = device.GetAdapters();
    EXPECT_EQ(list.apiName, "DirectX 9");
    EXPECT_EQ(list.apiKind, 1u);
    ASSERT_EQ(list.adapters.size(), 2u);
    const AdapterInfo& info = list.adapters[0];
    EXPECT_EQ(info.vendorName, "NVIDIA");
    EXPECT_EQ(list.adapters[1].vendorName, "Intel");
    EXPECT_EQ(info.description, "Test Adapter");
    EXPECT_EQ(info.driverVersionText, "8.15.11.3114");
    ASSERT_EQ(info.modes.size(), 3u);
    // Of the 60 and 75 Hz rows for 1280 x 720, the merged entry reports 75.
    EXPECT_EQ(info.modes[1].width, 1280u);
    EXPECT_EQ(info.modes[1].refreshRate, 75u);
    EXPECT_EQ(info.modes[1].usage, kModeWindowed);
    // 1366 x 768 is closest in area to 1360 x 768.
    EXPECT_EQ(info.currentMode, 2u);
}

TEST(D3D9StartUp, BestMatchTakesAnEqualSizeElseTheClosestArea) {
    const auto mode = [](uint32_t width, uint32_t height) {
        DisplayMode m;
        m.width = width;
        m.height = height;
        m.format = PixelFormat::X8R8G8B8();
        return m;
    };
    const std::vector<DisplayMode> modes = {mode(1280, 720), mode(1360, 768), mode(800, 600)};
    // With no equal size, area decides: 1366 x 768 is 1049088 pixels, 4608 more than 1360 x 768
    // but 127488 more than 1280 x 720, so index 1 wins.
    EXPECT_EQ(BestModeIndex(mode(1366, 768), modes), 1u);
    EXPECT_EQ(BestModeIndex(mode(800, 600), modes), 2u);
    DisplayMode other = mode(800, 600);
    // The size 800 x 600 is in the list, but not in this format. With no mode to compare, the
    // answer falls back to index 0, which a caller cannot tell from a real match on the first
    // mode.
    other.format = PixelFormat::R5G6B5();
    EXPECT_EQ(BestModeIndex(other, modes), 0u);
}

TEST(D3D9StartUp, ShaderProfilesFollowTheVersionsAndTheirCaps) {
    // The first two rows differ on the vertex side by one temporary register: 13 gives vs_2_a, 12
    // stops at vs_2_x. On the pixel side, caps 0x1F with 24 temporaries add ps_2_a, and 0x10 with
    // 32 add ps_2_b. Pixel version 0.0 in the last row must give an empty name and an empty list.
    const struct {
        DWORD vertexVersion;
        DWORD vsCaps;
        INT vsTemps;
        DWORD pixelVersion;
        DWORD psCaps;
        INT psTemps;
        std::string bestVertex;
        size_t vertexCount;
        // Not always the most specific variant: the first row supports ps_2_a and still reports
        // ps_2_x as its best.
        std::string bestPixel;
        std::vector<std::string> pixel;
    } rows[] = {
        {D3DVS_VERSION(2, 0),
         D3DVS20CAPS_PREDICATION,
         13,
         D3DPS_VERSION(2, 0),
         0x1F,
         24,
         "vs_2_a",
         4,
         "ps_2_x",
         {"ps_2_x", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {D3DVS_VERSION(2, 0),
         D3DVS20CAPS_PREDICATION,
         12,
         D3DPS_VERSION(1, 3),
         0,
         0,
         "vs_2_x",
         3,
         "ps_1_3",
         {"ps_1_3", "ps_1_2", "ps_1_1"}},
        {D3DVS_VERSION(3, 0),
         0,
         0,
         D3DPS_VERSION(3, 1),
         0x10,
         32,
         "vs_3_0",
         3,
         "ps_3_x",
         {"ps_3_x", "ps_3_0", "ps_2_x", "ps_2_b", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {D3DVS_VERSION(1, 1), 0, 0, D3DPS_VERSION(0, 0), 0, 0, "vs_1_1", 1, "", {}},
    };
    for (const auto& row : rows) {
        D3D9Machine& machine = FreshMachine();
        D3DCAPS9& caps = machine.adapters[0].caps;
        caps.VertexShaderVersion = row.vertexVersion;
        caps.VS20Caps = {row.vsCaps, 1, row.vsTemps, 0};
        caps.PixelShaderVersion = row.pixelVersion;
        caps.PS20Caps = {row.psCaps, 0, row.psTemps, 0, 0};
        ::zubo::testing::EngineWideLog log;
        D3D9Device device;
        ASSERT_TRUE(device.Initialize(WindowParams()));
        const DeviceCaps& result = device.GetCaps();
        EXPECT_EQ(result.bestVertexProfile, row.bestVertex);
        EXPECT_EQ(result.vertexProfiles.size(), row.vertexCount);
        EXPECT_EQ(result.bestPixelProfile, row.bestPixel);
        EXPECT_EQ(std::vector<std::string>(result.pixelProfiles.begin(), result.pixelProfiles.end()), [&] {
            // The rows list pixel profiles from newest to oldest, while the device's container is
            // expected to iterate in ascending text order.
            std::vector<std::string> sorted = row.pixel;
            std::sort(sorted.begin(), sorted.end());
            return sorted;
        }());
    }
}

TEST(D3D9StartUp, CapsTakeTheAdapterBitsAndTheDepthTextureAnswer) {
    for (const bool intz : {false, true}) {
        D3D9Machine& machine = FreshMachine();
        D3DCAPS9& caps = machine.adapters[0].caps;
        caps.PrimitiveMiscCaps = D3DPMISCCAPS_SEPARATEALPHABLEND;
        caps.StencilCaps = D3DSTENCILCAPS_TWOSIDED;
        caps.TextureCaps = D3DPTEXTURECAPS_POW2;
        caps.MaxAnisotropy = 16;
        if (intz) {
            // This format is the one difference between the two rounds, so kCapDepthTextures has
            // to follow the format query and not a caps bit.
            machine.depthStencilFormats.insert(D3DFMT_INTZ);
        }
        ::zubo::testing::EngineWideLog log;
        D3D9Device device;
        ASSERT_TRUE(device.Initialize(WindowParams()));
        const DeviceCaps& result = device.GetCaps();
        EXPECT_EQ(result.FurtherFlag(kCapDepthTextures), intz);
        EXPECT_TRUE(result.Flag(kCapSeparateAlphaBlend));
        EXPECT_TRUE(result.Flag(kCapTwoSidedStencil));
        // The D3DPTEXTURECAPS_POW2 limit set above is what turns this flag off.
        EXPECT_FALSE(result.Flag(kCapAnyTextureSize));
        EXPECT_TRUE(result.Flag(kCapInstancing));
        EXPECT_EQ(result.maxAnisotropy, 16.0f);
        EXPECT_EQ(result.maxTextureSize, 4096u);
        EXPECT_EQ(device.GetRenderTargetCount(), 4u);
    }
}

TEST(D3D9StartUp, InitializeRefusesAndReportsEachFailure) {
    ::zubo::testing::EngineWideLog log;
    {
        FreshMachine();
        D3D9Device device;
        DeviceParams params = WindowParams();
        params.window = nullptr;
        EXPECT_FALSE(device.Initialize(params));
        EXPECT_TRUE(Logged(log, "[D3D9Device::Initialize] Encounters invalid window handle."));
        // A refused window must leave the object reusable: the same device starts with a valid
        // window, and the call after that is refused as a second start.
        EXPECT_TRUE(device.Initialize(WindowParams()));
        EXPECT_FALSE(device.Initialize(WindowParams()));
        EXPECT_TRUE(Logged(log, "[D3D9Device::Initialize] Device has already been initialized."));
    }
    {
        // The log is declared outside the blocks and keeps earlier lines, so each block has to
        // look for message texts of its own.
        FreshMachine().createFails = true;
        D3D9Device device;
        EXPECT_FALSE(device.Initialize(WindowParams()));
        EXPECT_TRUE(Logged(log, "Direct3DCreate9 failed."));
        EXPECT_TRUE(Logged(log, "[D3D9Device::Initialize] InitDriver failed."));
    }
    {
        // Direct3D itself is created here, but each CreateDevice attempt is turned down, and both
        // the device and its primary swap chain report it.
        FreshMachine().acceptDevice = [](UINT, D3DDEVTYPE, DWORD) { return false; };
        D3D9Device device;
        EXPECT_FALSE(device.Initialize(WindowParams()));
        EXPECT_TRUE(Logged(log, "D3D9 Device init failed!"));
        EXPECT_TRUE(Logged(log, "D3D9 primary swapchain init failed!"));
    }
}

TEST(D3D9StartUp, CreateDeviceRetriesInOrderOnAClampedAdapter) {
    D3D9Machine& machine = FreshMachine();
    D3D9Adapter perf = machine.adapters[0];
    std::snprintf(perf.identifier.Description, sizeof(perf.identifier.Description), "NVIDIA PerfHUD");
    machine.adapters.push_back(perf);
    // Accepting software vertex processing alone makes the earlier attempts fail, so the retry
    // order shows in the recorded calls.
    machine.acceptDevice = [](UINT, D3DDEVTYPE, DWORD flags) {
        return (flags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    };
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    DeviceParams params = WindowParams();
    // Adapters 0 and 1 exist. The expected calls show 7 being replaced by 0, not by the last
    // index.
    params.adapter = 7;
    ASSERT_TRUE(device.Initialize(params));
    std::vector<std::string> creates;
    for (const std::string& call : machine.calls) {
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        if (call.rfind("CreateDevice(", 0) == 0) {
            creates.push_back(call);
        }
    }
    // The numbers are adapter, device type and flags. The second adapter is tried first, with type
    // 2, because of its description; adapter 0 follows with type 1. The flags share the bits 6 and
    // add 64, 128 and 32 in turn, for hardware, mixed and software vertex processing, so 38 is the
    // first that the lambda accepts.
    const std::vector<std::string> expected = {"CreateDevice(1, 2, 70)", "CreateDevice(0, 1, 70)",
                                               "CreateDevice(0, 1, 134)", "CreateDevice(0, 1, 38)"};
    EXPECT_EQ(creates, expected);
    EXPECT_TRUE(device.IsInitialized());
    EXPECT_EQ(device.GetPrimarySwapChain(), device.GetCurrentSwapChain());
}

TEST(D3D9StartUp, FixedAnswersAndShaderDefines) {
    FreshMachine();
    D3D9Device device;
    EXPECT_EQ(device.GetDeviceType(), 0);
    EXPECT_STREQ(device.GetShaderSuffix(), "");
    EXPECT_EQ(device.GetMaxSamplerCount(), 16u);
    // Without Initialize the list carries this name; a started device reports "DirectX 9" instead.
    EXPECT_EQ(device.GetAdapters().apiName, "D3D9");
    // Construction alone registers the device as the current instance.
    EXPECT_EQ(D3D9Device::GetInstance(), &device);
    EXPECT_EQ(device.GetDefaultColorFormat(true), image::PixelFormat::A8R8G8B8);
    EXPECT_EQ(device.GetDefaultColorFormat(false), image::PixelFormat::R8G8B8);
    const std::map<std::string, uint32_t> defines = {{"FALSE", 0},
                                                     {"SYSTEM_DEPTH_RANGE_NEGATIVE", 0},
                                                     {"SYSTEM_UV_ORIGIN_LEFT_BOTTOM", 0},
                                                     {"TRUE", 1},
                                                     {"ZUBO_D3D9", 1},
                                                     {"ZUBO_HLSL", 1}};
    EXPECT_EQ(device.GetShaderDefines()->GetValues(), defines);
}

}  // namespace
}  // namespace zubo::device::testing
