/*
 * Takes the utilities module through Init, Start and Release against a registry owned by the
 * fixture. Init publishes the two singletons and fetches the engine-wide pointers from the same
 * registry, so the log must be registered before it runs. Both singletons outlive the tests, which
 * is why the fixture clears what they and the engine-wide pointers hold.
 */
#include "engine/utils/module/utils_module.h"

#include <gtest/gtest.h>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_module.h"
#include "engine/game/interface_mgr.h"
#include "engine/utils/i_perf_system.h"
#include "engine/utils/i_utils.h"
#include "engine/utils/perf_system.h"
#include "engine/utils/thread.h"
#include "engine/utils/utils.h"
#include "tests/support/recording_log.h"

namespace zubo::utils {
namespace {

class UtilsModuleTest : public ::testing::Test {
protected:
    // The cast registers the address of the log's ILog part, which is what a reader of that
    // interface expects.
    void SetUp() override { registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log)); }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so no global is left pointing
        // at the dead registry or log.
        ClearEngineInterfaces();
        Utils::Instance().SetRegistry(nullptr);
    }

    testing::EngineWideLog log;
    game::InterfaceMgr registry;
};

TEST_F(UtilsModuleTest, InitPublishesTheUtilitiesAndThePerformanceSystem) {
    IModule* module = GetUtilsModule();
    ASSERT_EQ(module, GetUtilsModule());
    ASSERT_TRUE(module->Init(&registry));
    EXPECT_EQ(registry.GetInterface("IUtils_1.2"), static_cast<IUtils*>(&Utils::Instance()));
    EXPECT_EQ(registry.GetInterface("IPerfSystem_1.0"), static_cast<IPerfSystem*>(&PerfSystem::Instance()));
    // the engine-wide pointers were fetched, the log among them
    EXPECT_EQ(GetEngineInterface(EngineInterface::kUtils), registry.GetInterface("IUtils_1.2"));
    EXPECT_EQ(common::GetEngineLog(), &log);
    EXPECT_EQ(log.ChannelName(Utils::kChannel), "UTILS");
    // The thread that calls Init becomes the main thread of the performance system.
    EXPECT_EQ(PerfSystem::Instance().MainThread(), common::GetCurrentThreadId());
    // a second initialisation (the loader's start step) publishes the same objects again
    ASSERT_TRUE(module->Init(&registry));
    EXPECT_EQ(registry.GetInterface("IUtils_1.2"), static_cast<IUtils*>(&Utils::Instance()));
}

TEST_F(UtilsModuleTest, StartNamesTheChannelOnTheRegisteredLog) {
    testing::EngineWideLog other;
    // Registering the same name again replaces the fixture's log, and Start has to pick up the new
    // one.
    registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&other));
    ASSERT_TRUE(GetUtilsModule()->Start(&registry));
    EXPECT_EQ(other.ChannelName(Utils::kChannel), "UTILS");
    EXPECT_EQ(common::GetEngineLog(), &other);
    // The local log goes away at the end of this test, so the engine log is first pointed back at
    // the fixture's.
    common::SetEngineLog(&log);
}

TEST_F(UtilsModuleTest, ReleaseForgetsEveryCounterAndTimer) {
    PerfSystem::Instance().CreateCounter("ModuleCounter");
    PerfSystem::Instance().CreateTimer("ModuleTimer");
    // Prerelease must leave the counters alone, since other modules may still hold them; only
    // Release clears them.
    GetUtilsModule()->Prerelease();
    EXPECT_NE(PerfSystem::Instance().FindCounter("ModuleCounter"), nullptr);
    GetUtilsModule()->Release();
    EXPECT_EQ(PerfSystem::Instance().FindCounter("ModuleCounter"), nullptr);
    EXPECT_EQ(PerfSystem::Instance().FindTimer("ModuleTimer"), nullptr);
}

}  // namespace
}  // namespace zubo::utils
