/*
 * Drives D3DDevice against recorded back ends, so that choosing a back end, creating, resetting
 * and switching modes can be checked without a real graphics device. The Owner fixture keeps a
 * copy of the back ends whose lists stay shared with the D3DDevice. A test scripts a device's
 * answers through that copy, calls the D3DDevice, then reads the recorded calls, logs or callback
 * journal. The D3DDevice constructor already makes the first device, but it counts as lost until
 * Create succeeds, so most tests call Create first.
 */
#include "engine/render/d3d_device.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_caps.h"
#include "recording_back_ends.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using testing::RecordingBackEnds;
using testing::RecordingDevice;

// Callbacks append to one shared journal, so the order between different listeners can be compared
// as well as the calls themselves. The journal is held by reference and must outlive the callback.
class RecordingCallback : public IDeviceCallback {
public:
    RecordingCallback(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void OnDeviceLost() override { journal.push_back(name + " lost"); }
    // The journal word is "reset", not "restored"; the expected lists below depend on it.
    void OnDeviceRestored() override { journal.push_back(name + " reset"); }

private:
    std::vector<std::string>& journal;
    std::string name;
};

// Fields other than size and colour depth keep their RenderMode defaults, so two calls with equal
// arguments give modes that compare equal.
RenderMode Mode(int width, int height) {
    RenderMode mode;
    mode.width = width;
    mode.height = height;
    mode.colorDepth = 32;
    return mode;
}

// The lambda below captures this, so an Owner must stay where it was constructed and must not be
// copied or moved.
struct Owner {
    explicit Owner(DeviceOwnerSettings settings = {}) {
        settings.writeRenderThread = [this](bool on) { writtenRenderThread = on; };
        auto ends = std::make_unique<RecordingBackEnds>();
        // Copied before the move, because afterwards the D3DDevice owns the original. The copy
        // reaches made, devices and answers through pointers, so it sees devices that are made
        // later.
        backEnds = *ends;
        owner = std::make_unique<D3DDevice>(settings, std::move(ends));
    }
    // Devices are indexed in the order they were made: 0 comes from the constructor, 2 is the
    // third one.
    RecordingDevice& Device(size_t i = 0) { return *(*backEnds.devices)[i]; }

    RecordingBackEnds backEnds;
    // The value -1 means the decision was never written; a write turns it into 0 or 1.
    int writtenRenderThread = -1;
    // Declared last, so it is destroyed first, while the members its callback writes to still
    // exist.
    std::unique_ptr<D3DDevice> owner;
};

TEST(D3DDevice, ChoosesTheBackEndAndWritesTheRenderThreadDecisionBack) {
    struct Row {
        bool useD3D9;
        bool enableRenderThread;
        unsigned cores;
        std::vector<std::string> made;
        int type;
        bool renderThread;
    } rows[] = {
        {false, true, 1, {"opengl"}, device::kDeviceTypeOpenGLES, false},
        {false, true, 2, {"opengl", "proxy"}, device::kDeviceTypeOpenGLES, true},
        {false, false, 8, {"opengl"}, device::kDeviceTypeOpenGLES, false},
        {true, true, 8, {"d3d9"}, device::kDeviceTypeD3D9, true},
    };
    // One core refuses the render thread even when it is enabled, and two cores add the proxy
    // device. The D3D9 row reports a render thread although no proxy is recorded.
    for (const Row& row : rows) {
        DeviceOwnerSettings settings;
        settings.useD3D9 = row.useD3D9;
        settings.enableRenderThread = row.enableRenderThread;
        settings.coreCount = row.cores;
        Owner owner(settings);
        EXPECT_EQ(*owner.backEnds.made, row.made);
        EXPECT_EQ(owner.owner->GetDeviceType(), row.type);
        EXPECT_EQ(owner.writtenRenderThread, row.renderThread ? 1 : 0);
        // Nothing has called Create yet, so the device is still lost whichever back end was
        // chosen.
        EXPECT_TRUE(owner.owner->IsLost());
    }
}

TEST(D3DDevice, CreatesOnTheWindowAndRetriesWithAFreshDevice) {
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    Owner owner;
    testing::RecordingAnswers failing;
    failing.resetState = device::DeviceState::DriverError;
    // Queued answers go to devices made later, so this one makes the second device fail. The third
    // finds the queue empty and succeeds.
    owner.backEnds.answers->push_back(failing);
    // The first device was made with the owner and answers OK; make it fail instead.
    owner.Device().answers.resetState = device::DeviceState::DriverError;
    int window = 0;
    EXPECT_FALSE(owner.owner->Create(&window, false, Mode(800, 600)));
    EXPECT_EQ(owner.owner->GetDevice(), nullptr);
    EXPECT_TRUE(log.Contains("Failed to create ZuboDevice"));
    EXPECT_TRUE(owner.owner->IsLost());

    EXPECT_FALSE(owner.owner->Create(&window, true, Mode(800, 600)));
    // The constructor made the first entry. A Create after a failure makes a new device instead of
    // reusing the old one, hence 2 here and 3 after the next call.
    EXPECT_EQ(owner.backEnds.made->size(), 2u);
    EXPECT_TRUE(owner.owner->Create(&window, true, Mode(800, 600)));
    EXPECT_EQ(owner.backEnds.made->size(), 3u);
    EXPECT_FALSE(owner.owner->IsLost());
    EXPECT_EQ(owner.owner->GetDevice(), &owner.Device(2));
    EXPECT_EQ(device::ZuboDevice::GetInstance(), &owner.Device(2));
    const device::DeviceParams& params = owner.owner->GetSwapChainParams();
    EXPECT_EQ(params.window, &window);
    EXPECT_EQ(params.backBufferWidth, 800u);
    EXPECT_EQ(params.depthBits, 24);
    EXPECT_EQ(params.stencilBits, 8);
    // Samplers 0 to 15 would make sixteen, so the two checks sit on either side of that boundary.
    EXPECT_EQ(owner.owner->GetAdapterInfo()->samplers[15], 1);
    EXPECT_EQ(owner.owner->GetAdapterInfo()->samplers[16], 0);
    // The engine log is a global pointer to a local object, so it is detached before the object
    // goes out of scope.
    common::SetEngineLog(nullptr);
}

TEST(D3DDevice, ResetTellsListenersInTheirOrders) {
    Owner owner;
    ASSERT_TRUE(owner.owner->Create(nullptr, false, Mode(640, 480)));
    std::vector<std::string> journal;
    RecordingCallback a(journal, "a"), b(journal, "b"), c(journal, "c");
    for (IDeviceCallback* callback : std::vector<IDeviceCallback*>{&a, &b, &c}) {
        owner.owner->AddDeviceCallback(callback);
    }
    // Removing b twice shows that a callback which is no longer registered is ignored. With a and
    // c left, loss is told in reverse order of registration (c, a) and restoration in registration
    // order (a, c).
    owner.owner->RemoveDeviceCallback(&b);
    owner.owner->RemoveDeviceCallback(&b);
    owner.Device().answers.deviceState = device::DeviceState::NotReset;
    EXPECT_TRUE(owner.owner->CheckDevice());
    EXPECT_EQ(journal, (std::vector<std::string>{"c lost", "a lost", "a reset", "c reset"}));

    journal.clear();
    // The device still answers NotReset, so CheckDevice tries another reset. It fails after the
    // listeners were told of the loss, so no "reset" entries follow.
    owner.Device().answers.resetState = device::DeviceState::DriverError;
    EXPECT_FALSE(owner.owner->CheckDevice());
    EXPECT_TRUE(owner.owner->IsLost());
    EXPECT_EQ(journal, (std::vector<std::string>{"c lost", "a lost"}));
    EXPECT_FALSE(owner.owner->Clear(0, 1, 1.0f));
    EXPECT_FALSE(owner.owner->CanSetMode(Mode(640, 480)));

    journal.clear();
    // A device that answers Lost cannot be reset yet, so CheckDevice returns false without telling
    // the listeners again.
    owner.Device().answers.deviceState = device::DeviceState::Lost;
    EXPECT_FALSE(owner.owner->CheckDevice());
    EXPECT_TRUE(journal.empty());
}

TEST(D3DDevice, ChangeModeComparesFieldsAndResetsOnlyOnAChange) {
    Owner owner;
    ASSERT_TRUE(owner.owner->Create(nullptr, false, Mode(640, 480)));
    // Drops the calls recorded during Create, so the counts below start at zero.
    owner.Device().log->Clear();
    EXPECT_TRUE(owner.owner->ChangeMode(Mode(640, 480)));
    EXPECT_EQ(owner.Device().log->Count("ResetDevice"), 0u);
    EXPECT_TRUE(owner.owner->ChangeMode(Mode(1024, 768)));
    EXPECT_EQ(owner.Device().log->Count("ResetDevice"), 1u);
    EXPECT_EQ(owner.owner->GetSwapChainParams().backBufferWidth, 1024u);
    EXPECT_EQ(owner.owner->GetMode()->height, 768);

    testing::RecordingLog log;
    common::SetEngineLog(&log);
    owner.Device().answers.resetState = device::DeviceState::DriverError;
    EXPECT_FALSE(owner.owner->ChangeMode(Mode(800, 600)));
    EXPECT_TRUE(log.Contains("Failed to change d3d-device mode to (800 600 32 1 0)!"));
    common::SetEngineLog(nullptr);
}

TEST(D3DDevice, ViewportClearTargetIdAndFormats) {
    Owner owner;
    ASSERT_TRUE(owner.owner->Create(nullptr, false, Mode(640, 480)));
    owner.owner->SetViewport(Viewport{10, 20, 300, 200, 0.0f, 1.0f});
    EXPECT_EQ(owner.owner->GetViewport(), (Viewport{10, 20, 300, 200, 0.0f, 1.0f}));
    owner.Device().log->Clear();
    EXPECT_TRUE(owner.owner->Clear(0xFF000000, 2, 1.0f));
    // The device takes the flags before the colour, the reverse of the owner's Clear. The colour
    // 0xFF000000 is logged in decimal as 4278190080.
    EXPECT_EQ(owner.Device().log->CallsOf("Clear").at(0).args, "2, 4278190080, 1, 0");
    EXPECT_TRUE(owner.owner->SetCurrentTargetId(255));
    // Setting the id that is already current returns false.
    EXPECT_FALSE(owner.owner->SetCurrentTargetId(255));
    struct Row {
        int bits;
        bool alpha;
        // Alpha decides the format at 8 and at 32 bits; an unmatched depth such as 12 gives 0.
        uint32_t format;
    } rows[] = {{8, true, 5},  {8, false, 6},  {16, false, 3}, {24, true, 1},
                {32, true, 2}, {32, false, 7}, {12, true, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(D3DDevice::FormatFromBits(row.bits, row.alpha), row.format) << row.bits;
    }
    owner.owner->DestroyDevice();
    EXPECT_EQ(owner.owner->GetDevice(), nullptr);
}

TEST(D3DDevice, CheckCapsComparesTheMinimums) {
    Owner owner;
    ASSERT_TRUE(owner.owner->Create(nullptr, false, Mode(640, 480)));
    owner.Device().Caps().maxTextureUnits = 8;
    device::CapsRequirement requirement;
    requirement.vertexProfile = "vs_9_9";
    requirement.textureUnits = 8;
    EXPECT_TRUE(owner.owner->CheckCaps(requirement));
    // Equal to the device's 8 units passes, one more fails. The profile string stays the same in
    // both checks, so the unit count alone decides here.
    requirement.textureUnits = 9;
    EXPECT_FALSE(owner.owner->CheckCaps(requirement));
}

// The game's view: SetDeviceMode only asks, GetDeviceMode reports the mode in force.
TEST(D3DDevice, TheGameAsksForModesThroughItsInterface) {
    Owner owner;
    device::ID3DDevice& game = *owner.owner;
    device::DeviceMode asked;
    asked.backBufferWidth = 1024;
    asked.backBufferHeight = 768;
    asked.colorDepth = 32;
    {
        zubo::testing::EngineWideLog log;
        EXPECT_FALSE(game.SetDeviceMode(asked));
        EXPECT_TRUE(log.Contains("Cannot set d3d-device mode! Device is lost!"));
    }
    ASSERT_TRUE(owner.owner->Create(nullptr, false, Mode(640, 480)));
    owner.Device().log->Clear();
    // The request is accepted, yet the reported mode stays 640 by 480 and no reset is recorded.
    EXPECT_TRUE(game.SetDeviceMode(asked));
    const device::DeviceMode& reported = game.GetDeviceMode();
    EXPECT_EQ(reported.backBufferWidth, 640);
    EXPECT_EQ(reported.backBufferHeight, 480);
    EXPECT_EQ(reported.colorDepth, 32);
    EXPECT_EQ(owner.Device().log->Count("ResetDevice"), 0u);

    std::vector<std::string> journal;
    RecordingCallback callback(journal, "game");
    game.AddDeviceCallback(&callback);
    EXPECT_TRUE(owner.owner->Reset());
    game.RemoveDeviceCallback(&callback);
    // The callback is gone by now, so this second reset adds nothing and the journal keeps a
    // single pair.
    EXPECT_TRUE(owner.owner->Reset());
    EXPECT_EQ(journal, (std::vector<std::string>{"game lost", "game reset"}));
}

TEST(D3DDevice, TheDeviceLayerServesOcclusionPauseAndContexts) {
    Owner owner;
    ASSERT_TRUE(owner.owner->Create(nullptr, false, Mode(640, 480)));
    device::IDeviceLayer& layer = *owner.owner->GetDeviceLayer();
    owner.Device().answers.occlusionResult = 42;
    // The device would answer 42, but the count reads 0 until the statistics are enabled.
    EXPECT_EQ(layer.GetOcclusionCount(), 0u);
    EXPECT_TRUE(layer.EnableOcclusionStats(true));
    EXPECT_EQ(owner.Device().log->Count("SetQueryFlag"), 1u);
    EXPECT_EQ(layer.GetOcclusionCount(), 42u);
    // Without the render thread there is nothing to wait for.
    layer.PauseRenderThread();
    layer.MakeCurrent(3);
    EXPECT_EQ(layer.GetCurrentContext(), 3u);
    EXPECT_EQ(owner.backEnds.made->back(), "context 3");
}

}  // namespace
}  // namespace zubo::render
