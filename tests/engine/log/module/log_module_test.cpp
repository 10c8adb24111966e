#include "engine/log/module/log_module.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/utils/i_interface_mgr.h"
#include "engine/game/i_module.h"
#include "engine/game/driver_service.h"
#include "engine/game/i_service.h"
#include "engine/game/service_warpper.h"
#include "engine/log/engine_log.h"
#include "engine/log/module/log_service.h"
#include "engine/utils/log_front.h"
#include "tests/engine/log/support/log_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::common {
namespace {

using testing::RecordingOutput;
using testing::ScopedEngineLog;

class FakeRegistry final : public IInterfaceMgr {
public:
    bool RegisterInterface(const char* name, void* object) override {
        objects[name] = object;
        return true;
    }
    bool RegisterService(const char* name, IRegisteredService* service) override {
        RegisterInterface(name, service);
        service->OnRegistered(this);
        return true;
    }
    void* GetInterface(const char* name) override {
        auto found = objects.find(name);
        return found != objects.end() ? found->second : nullptr;
    }
    std::map<std::string, void*> objects;
};

class LogModuleTest : public ::testing::Test {
protected:
    void TearDown() override { GetLogModule()->Release(); }

    FakeRegistry registry;
    ScopedEngineLog restore{GetEngineLog(), GetModuleChannel()};
};

TEST_F(LogModuleTest, InitPublishesTheLogAndNoServiceWithoutADriver) {
    ASSERT_TRUE(GetLogModule()->Init(&registry));
    auto* published = static_cast<ILog*>(registry.GetInterface("ILog_1.6"));
    ASSERT_EQ(published, &EngineLog::Instance());
    EXPECT_EQ(published->GetKind(), 2);
    EXPECT_EQ(registry.GetInterface("LogService"), nullptr);
}

TEST_F(LogModuleTest, InitAddsOneLogServiceToTheRootDriver) {
    framework::DriverService root;
    registry.RegisterInterface("DriverService_Root", static_cast<IDriverService*>(&root));
    ASSERT_TRUE(GetLogModule()->Init(&registry));
    auto* service = static_cast<log::ILogService*>(registry.GetInterface("LogService"));
    ASSERT_NE(service, nullptr);
    auto* logService = static_cast<log::LogService*>(service);
    EXPECT_EQ(logService->Registry(), &registry);
    ASSERT_EQ(root.Driver().Services().size(), 1u);
    EXPECT_EQ(root.Driver().Services()[0]->Service(), static_cast<IService*>(logService));
    EXPECT_EQ(logService->Driver(), root.GetDriver());

    // the loader initialises the module a second time
    ASSERT_TRUE(GetLogModule()->Init(&registry));
    EXPECT_EQ(registry.GetInterface("LogService"), service);
    EXPECT_EQ(root.Driver().Services().size(), 1u);

    // the game steps the root: each update pass updates the outputs and asks to be updated again
    RecordingOutput output;
    EngineLog::Instance().AddOutput(&output);
    EXPECT_EQ(root.Initialize(), kServiceDone);
    EXPECT_EQ(root.Start(), kServiceDone);
    EXPECT_EQ(root.Driver().GetState("LogService"), kServiceStateStarted);
    root.Update();
    root.Update();
    EXPECT_EQ(root.Driver().GetState("LogService"), kServiceStateUpdating);
    EXPECT_EQ(root.Stop(), kServiceDone);
    EXPECT_EQ(root.Shutdown(), kServiceDone);
    EXPECT_EQ(root.Driver().GetState("LogService"), kServiceStateShutDown);
    EngineLog::Instance().RemoveOutput(&output);
    EXPECT_EQ(output.updates, 2);
}

TEST_F(LogModuleTest, StartFetchesTheEngineInterfacesAndNamesTheDebugChannel) {
    ASSERT_TRUE(GetLogModule()->Init(&registry));
    SetEngineLog(nullptr);
    ASSERT_TRUE(GetLogModule()->Start(&registry));
    EXPECT_EQ(GetEngineLog(), &EngineLog::Instance());

    RecordingOutput output;
    EngineLog::Instance().AddOutput(&output);
    EngineLog::Instance().Log(0, 0, "debug line");
    EngineLog::Instance().RemoveOutput(&output);
    const auto lines = output.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].prefix.substr(17), "[DEBUG] ");
}

struct KindCase {
    int32_t kind;
    int32_t level;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind_" << c.kind; }

class LogServiceKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(LogServiceKindTest, KindMapsToLevel) {
    zubo::testing::RecordingLog log;
    log::LogService service(&log);
    service.Log(GetParam().kind, 21, "text");
    EXPECT_EQ(log.Lines(), (std::vector<zubo::testing::RecordingLog::Line>{{21, GetParam().level, "text"}}));
}

INSTANTIATE_TEST_SUITE_P(Table, LogServiceKindTest,
                         ::testing::Values(KindCase{0, 0x10021}, KindCase{1, 0x10021}, KindCase{2, 0},
                                           KindCase{3, 0x10011}, KindCase{4, -20}, KindCase{5, -100}, KindCase{6, 6},
                                           KindCase{-7, -7}, KindCase{1000, 1000}));

TEST(LogServiceTest, FormatsIntoAtMost2047Characters) {
    zubo::testing::RecordingLog log;
    log::LogService service(&log);
    const std::string longText(3000, 'q');
    service.LogF(3, 1, "%s", longText.c_str());
    service.LogF(2, 1, "%d-%s", 7, "x");
    EXPECT_EQ(log.LevelledTexts(),
              (std::vector<zubo::testing::RecordingLog::LevelledText>{{0x10011, std::string(2047, 'q')}, {0, "7-x"}}));
    service.SetMinLevel(-55);
    EXPECT_EQ(log.MinLevel(), -55);
    EXPECT_EQ(service.Reserved0(), 0);
    EXPECT_EQ(service.Reserved1("anything"), 0);
}

TEST(LogServiceTest, DestroyDeletesTheService) {
    zubo::testing::RecordingLog log;
    IService* service = new log::LogService(&log);
    service->Destroy();  // the leak checker would report it otherwise
}

}  // namespace
}  // namespace zubo::common
