/*
 * Runs the world script module's Init against a registry of the fixture's own, then looks up by
 * versioned name the world and the script types that Init put there. SetUp registers a recording
 * log first, and TearDown clears the engine-wide interfaces and log, which would otherwise outlive
 * the fixture members behind them.
 */
#include "engine/world/python/world_plugin.h"

#include <gtest/gtest.h>

#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/utils/log_front.h"
#include "engine/world/interface/i_py_world.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/service/world.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

class WorldPluginTest : public ::testing::Test {
protected:
    void SetUp() override { registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log)); }
    void TearDown() override {
        ClearEngineInterfaces();
        common::SetEngineLog(nullptr);
    }

    testing::KeptWorldState kept;
    ::zubo::testing::RecordingLog log;
    game::InterfaceMgr registry;
};

TEST_F(WorldPluginTest, TheTablesModulePublishesTheWorldAndItsScriptTypes) {
    // The world bindings make the script types once for the process; Init makes none of its own.
    PyTypeObject* const sceneType = SceneScriptType();
    EXPECT_TRUE(GetWorldScriptModule()->Init(&registry));
    EXPECT_EQ(registry.GetInterface("IWorld_1.51"), static_cast<IWorld*>(&World::Instance()));
    auto* types = static_cast<IPyWorld*>(registry.GetInterface("IWorldPython_1_0"));
    // Stops the test on a missing interface, because the next check dereferences the pointer.
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->GetSceneType(), sceneType);
}

}  // namespace
}  // namespace zubo::world
