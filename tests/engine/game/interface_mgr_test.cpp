#include "engine/game/interface_mgr.h"

#include <gtest/gtest.h>

#include "engine/game/engine_interfaces.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::game {
namespace {

class InterfaceMgrTest : public ::testing::Test {
protected:
    void TearDown() override { InterfaceMgr::Instance().Clear(); }
    InterfaceMgr& registry = InterfaceMgr::Instance();
    int world = 1, other = 2;
};

TEST_F(InterfaceMgrTest, LookupNeedsTheWholeNameWithItsVersionAndCase) {
    EXPECT_TRUE(registry.RegisterInterface("IWorld_1.51", &world));
    EXPECT_EQ(registry.GetInterface("IWorld_1.51"), &world);
    for (const char* miss : {"IWorld_1.50", "iworld_1.51", "IWorld", "IWorld_1.51 ", ""})
        EXPECT_EQ(registry.GetInterface(miss), nullptr) << miss;
}

TEST_F(InterfaceMgrTest, LaterRegistrationReplacesTheEarlierObject) {
    registry.RegisterInterface("ILog_1.6", &world);
    EXPECT_TRUE(registry.RegisterInterface("ILog_1.6", &other));
    EXPECT_EQ(registry.GetInterface("ILog_1.6"), &other);
}

TEST_F(InterfaceMgrTest, PublishingNullLooksUnpublished) {
    registry.RegisterInterface("Config", &world);
    registry.RegisterInterface("Config", nullptr);
    EXPECT_EQ(registry.GetInterface("Config"), nullptr);
}

TEST_F(InterfaceMgrTest, ServiceHearsOnceAfterItCanBeFound) {
    struct Service : IRegisteredService {
        int calls = 0;
        void* foundDuringCall = nullptr;
        void OnRegistered(IInterfaceMgr* mgr) override {
            ++calls;
            foundDuringCall = mgr->GetInterface("LogService");
        }
    } service;
    EXPECT_TRUE(registry.RegisterService("LogService", &service));
    EXPECT_EQ(service.calls, 1);
    EXPECT_EQ(service.foundDuringCall, static_cast<IRegisteredService*>(&service));
}

TEST_F(InterfaceMgrTest, ClearForgetsEveryName) {
    registry.RegisterInterface("IWorld_1.51", &world);
    registry.RegisterInterface("IClient_1.26", &other);
    registry.Clear();
    EXPECT_EQ(registry.GetInterface("IWorld_1.51"), nullptr);
    EXPECT_EQ(registry.GetInterface("IClient_1.26"), nullptr);
}

TEST_F(InterfaceMgrTest, ProgramNamesDoNotCollide) {
    const char* names[] = {"Config",
                           "DriverService_Root",
                           "COMMON_SETTING",
                           "IFileSystemMgr",
                           "ICollision_Python_1_0",
                           "Terrain_2.5",
                           "TerrainPython_1_0",
                           "IAsyncLoader_1.2",
                           "IAudio_1.16",
                           "IClient_1.26",
                           "ICollision_1_9",
                           "IMIRELUI_3.1.1",
                           "ICQAVOICE_0_1",
                           "ID3DDevice_1.2",
                           "ID3DDriver_1.0",
                           "IDevice_1.0",
                           "IEventRecorder_1.0",
                           "IFileSystem_1.8",
                           "IGame_1.31",
                           "IGestureMgr_1.0",
                           "ILibraryMgr_1.0",
                           "ILog_1.6",
                           "IPerfSystem_1.0",
                           "IPyVideo_1_0",
                           "IPython_1.15",
                           "IVERIVI0_1",
                           "IRenderer_1.49",
                           "IResFileSystem_1.3",
                           "ISandbox_1.0",
                           "IScriptFileSystem_1.3",
                           "IUtils_1.2",
                           "IVideo_1.1",
                           "IVoice_1_0",
                           "IWorldPython_1_0",
                           "IWorld_1.51",
                           "IDetour_1_4",
                           "IPyDetour_1_0",
                           "Landscape_0.1",
                           "LandscapePython_0_1",
                           "Nubel_0.1",
                           "IExceptDumper_1.0",
                           "IMemProfiler_1.0",
                           "LogService"};
    std::map<uint32_t, const char*> seen;
    for (const char* name : names) {
        auto [it, inserted] = seen.emplace(common::HashString(name), name);
        EXPECT_TRUE(inserted) << name << " collides with " << it->second;
    }
}

TEST_F(InterfaceMgrTest, FetchEngineInterfacesKeepsTheAnswersAndInstallsTheLog) {
    registry.RegisterInterface("IWorld_1.51", &world);
    FetchEngineInterfaces(&registry);
    EXPECT_EQ(GetEngineInterface<int>(EngineInterface::kWorld), &world);
    EXPECT_EQ(GetEngineInterface(EngineInterface::kDetour), nullptr);
    EXPECT_EQ(common::GetEngineLog(), nullptr);

    registry.Clear();
    FetchEngineInterfaces(&registry);
    EXPECT_EQ(GetEngineInterface(EngineInterface::kWorld), nullptr);
}

}  // namespace
}  // namespace zubo::game
