// Each module's lines keep the module's channel once the script host has started.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/python/python.h"
#include "engine/render/loaded_resource_check.h"
#include "engine/utils/log_front.h"
#include "tests/engine/python/support/host_harness.h"

namespace zubo::python::testing {
namespace {

// The two channels differ, so a renderer line that fell back to the process channel would show as
// 15 instead of 19.
constexpr int32_t kRenderChannel = 19;
constexpr int32_t kClientChannel = 15;

// The channel of the first line that holds the text, or -1.
int32_t ChannelOf(const CaptureLog& log, const std::string& text) {
    for (const auto& line : log.Lines()) {
        if (line.text.find(text) != std::string::npos) {
            return line.channel;
        }
    }
    return -1;
}

class ModuleLogChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The module channel outlives a single test, so the old value is kept here and put back in
        // TearDown.
        previousChannel = common::GetModuleChannel();
        // Set before the host starts, so that the tests can tell whether starting it changes the
        // channel.
        common::SetModuleChannel(kClientChannel);
        ASSERT_TRUE(harness.Start());
    }
    void TearDown() override {
        harness.Shutdown();
        common::SetModuleChannel(previousChannel);
    }

    int32_t previousChannel = 0;
    HostHarness harness;
};

TEST_F(ModuleLogChannelTest, RendererLinesKeepTheRenderChannelAfterTheScriptHostStarts) {
    // A resource that is not loaded makes the check fail and write the line looked up below.
    EXPECT_FALSE(render::CheckResourceLoaded(render::LoadedResourceKind::Material, "stone", 1, 0));
    EXPECT_EQ(ChannelOf(harness.log, "Material [stone] is not loaded(1, 0)."), kRenderChannel);
}

TEST_F(ModuleLogChannelTest, ScriptHostLinesGoOnThePythonChannel) {
    // SetUp has already started the interpreter, so this second Init is refused and logs its
    // reason.
    EXPECT_FALSE(Python::Instance().Init(0, "script"));
    EXPECT_EQ(ChannelOf(harness.log, "The script interpreter is already running"), Python::kPythonChannel);
}

TEST_F(ModuleLogChannelTest, LinesOutsideTheModulesStayOnTheProcessChannel) {
    // Starting the host must have left the value from SetUp in place.
    EXPECT_EQ(common::GetModuleChannel(), kClientChannel);
    common::LogError("outside any module");
    EXPECT_EQ(ChannelOf(harness.log, "outside any module"), kClientChannel);
}

}  // namespace
}  // namespace zubo::python::testing
