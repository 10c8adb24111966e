/*
 * Checks the order in which the loader initialises, starts, pre-releases and releases modules, and
 * what it does when one of them fails. Recording modules write each call to a shared journal, and
 * the tests compare that journal with the exact sequence expected. Later tests check the program's
 * real module table and run it with the real log and utilities modules. Built-in library bindings,
 * engine interfaces and the engine log are global state, so the fixtures reset them after a test.
 */
#include "engine/client/mobile_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/client/module_table.h"
#include "engine/game/async_loader.h"
#include "engine/game/builtin_libraries.h"
#include "engine/game/driver_service.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/game.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_id.h"
#include "engine/game/library_mgr.h"
#include "engine/game/res_file_system.h"
#include "engine/game/service_warpper.h"
#include "engine/log/engine_log.h"
#include "engine/log/module/log_module.h"
#include "engine/python/pycrypto/pycrypto_plugin.h"
#include "engine/utils/log_front.h"
#include "tests/engine/game/recording_module.h"
#include "tests/support/recording_log.h"

namespace zubo::client {
namespace {

using zubo::testing::EngineWideLog;
using zubo::testing::GetRecordingModule;
using zubo::testing::RecordingModule;
using zubo::testing::recordingModules;

// Gives a table entry a plugin function that is not null but supplies no plugin object.
void* NoPlugin(game::ScriptApiFunction) { return nullptr; }

// The table mixes the kinds of entry the loader has to handle: interface alone, interface with
// plugin, and plugin alone. The pycrypto entry has no interface, so it adds a library but no
// journal line.
constexpr ModuleTableEntry kTable[] = {
    {"render.dll", &GetRecordingModule<0>, nullptr},
    {"world.dll", &GetRecordingModule<1>, &NoPlugin},
    {"pycrypto.dll", nullptr, &NoPlugin},
    {"audio.dll", &GetRecordingModule<2>, nullptr},
};

class MobileLoaderTest : public ::testing::Test {
public:
    void SetUp() override {
        // The getters are plain function pointers and cannot carry a fixture object, so they find
        // their module through this global array. Slots 0 to 2 serve the table, 3 and 4 the
        // built-in libraries.
        recordingModules.fill(nullptr);
        recordingModules[0] = &render;
        recordingModules[1] = &world;
        recordingModules[2] = &audio;
        recordingModules[3] = &utils;
        recordingModules[4] = &logModule;
        game::SetBuiltinLibrary(game::BuiltinLibrary::kUtils, &GetRecordingModule<3>);
        game::SetBuiltinLibrary(game::BuiltinLibrary::kLog, &GetRecordingModule<4>);
    }
    void TearDown() override {
        game::SetBuiltinLibrary(game::BuiltinLibrary::kUtils, nullptr);
        game::SetBuiltinLibrary(game::BuiltinLibrary::kLog, nullptr);
        ClearEngineInterfaces();
    }

    // Members are built in the order of declaration: the journal before the modules that take its
    // address, and the registry and libraries before the loader that uses them.
    std::vector<std::string> journal;
    RecordingModule render{"render", &journal};
    RecordingModule world{"world", &journal};
    RecordingModule audio{"audio", &journal};
    RecordingModule utils{"utils", &journal};
    RecordingModule logModule{"log", &journal};
    game::InterfaceMgr registry;
    game::LibraryMgr libraries{&registry};
    MobileLoader loader{libraries, registry, kTable};
};

TEST_F(MobileLoaderTest, StartsTheLogTheUtilitiesThenTheTableInOrder) {
    EngineWideLog log(2);  // the log module's log is installed
    EXPECT_EQ(loader.ModuleFlags(), kModuleFlagsAtCreation);
    ASSERT_TRUE(loader.Start());
    // The log and the utilities are each started before the next module is initialised. The table
    // goes in two passes instead: its modules are all initialised before the first of them starts.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Init log", "Start log", "Init utils", "Start utils", "Init render",
                                        "Init world", "Init audio", "Start render", "Start world", "Start audio"}));
    EXPECT_EQ(loader.ModuleFlags(), kModuleFlagsStarted);
    // Four table entries plus log.dll and utils.dll, so an entry without an interface is counted
    // too.
    EXPECT_EQ(libraries.Count(), 6u);
    EXPECT_NE(libraries.Find("pycrypto.dll"), nullptr);
    EXPECT_EQ(render.lastRegistry, &registry);
}

TEST_F(MobileLoaderTest, TheLogModuleIsLeftOutWhileTheStartUpCacheLogs) {
    // With 1 here instead of the 2 used in the other tests, start-up goes straight to the
    // utilities and log.dll is not loaded at all.
    EngineWideLog cache(1);
    ASSERT_TRUE(loader.Start());
    EXPECT_EQ(journal.front(), "Init utils");
    EXPECT_EQ(libraries.Find("log.dll"), nullptr);
}

struct FailureCase {
    const char* name;
    // A pointer to member lets the static case table name a module before a fixture exists. The
    // test applies it to its own fixture object.
    RecordingModule MobileLoaderTest::*module;
    // True makes the module's initialisation fail, false its start.
    bool failInit;
    const char* message;
    std::vector<std::string> journal;
};

// GoogleTest finds this overload when it prints a parameter, so a failing case is reported by its
// name.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class MobileLoaderFailureTest : public MobileLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MobileLoaderFailureTest, TheFirstFailureEndsStartUpWithItsMessage) {
    const FailureCase& c = GetParam();
    EngineWideLog log(2);
    RecordingModule& failing = this->*c.module;
    (c.failInit ? failing.initResult : failing.startResult) = false;
    EXPECT_FALSE(loader.Start());
    // The failing call is the last entry, because a module records a call before reporting its
    // result. For world_init the journal ends at "Init world", so audio is not initialised and no
    // table module is started.
    EXPECT_EQ(journal, c.journal);
    // The wording depends on the stage: a table module that fails to initialise is reported as
    // "load", while the utilities say "start" even when initialisation failed.
    EXPECT_TRUE(log.Contains(std::string("[ERROR] ") + c.message)) << c.message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MobileLoaderFailureTest,
    ::testing::Values(
        FailureCase{
            "log_start", &MobileLoaderTest::logModule, false, "Failed to start log.dll!", {"Init log", "Start log"}},
        FailureCase{"utils_init",
                    &MobileLoaderTest::utils,
                    true,
                    "Failed to start utils.dll!",
                    {"Init log", "Start log", "Init utils"}},
        FailureCase{"world_init",
                    &MobileLoaderTest::world,
                    true,
                    "Failed to load world.dll!",
                    {"Init log", "Start log", "Init utils", "Start utils", "Init render", "Init world"}},
        FailureCase{"world_start",
                    &MobileLoaderTest::world,
                    false,
                    "Failed to start world.dll!",
                    {"Init log", "Start log", "Init utils", "Start utils", "Init render", "Init world", "Init audio",
                     "Start render", "Start world"}}));

TEST_F(MobileLoaderTest, StopPreReleasesInItsOrderAndForgetsTheEngineInterfaces) {
    EngineWideLog log(2);
    ASSERT_TRUE(loader.Start());
    SetEngineInterface(EngineInterface::kRenderer, &render);
    // Drops the start-up entries so that the comparison covers the calls made by Stop alone.
    journal.clear();
    // Pre-release runs through the table backwards and then reaches the utilities. The log module
    // gets no such call.
    loader.Stop();
    EXPECT_EQ(journal, (std::vector<std::string>{"Prerelease audio", "Prerelease world", "Prerelease render",
                                                 "Prerelease utils"}));
    EXPECT_EQ(GetEngineInterface(EngineInterface::kRenderer), nullptr);

    journal.clear();
    // Stop leaves the libraries loaded; this second step releases the modules and empties the
    // library manager.
    loader.ReleaseModules();
    // by library id, audio last
    std::vector<std::pair<uint32_t, std::string>> rest = {{game::LibraryId("render.dll"), "Release render"},
                                                          {game::LibraryId("world.dll"), "Release world"},
                                                          {game::LibraryId("utils.dll"), "Release utils"},
                                                          {game::LibraryId("log.dll"), "Release log"}};
    // The ids do not follow the order of the names, so the expected sequence is sorted by id, the
    // first half of each pair, instead of being written out by hand.
    std::sort(rest.begin(), rest.end());
    std::vector<std::string> expected;
    for (auto& entry : rest)
        expected.push_back(entry.second);
    expected.push_back("Release audio");
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(libraries.Count(), 0u);
}

TEST(ModuleTableTest, EighteenModulesInStartUpOrder) {
    const char* names[] = {"render.dll",  "python.dll",    "audio.dll",     "c_mapper.dll", "world.dll",
                           "terrain.dll", "collision.dll", "verivi.dll",    "video.dll",    "voice.dll",
                           "mirelui.dll", "zbqllive.dll",  "zbmapview.dll", "social.dll",   "collision_2d.dll",
                           "qavoice.dll", "zbapp.dll",     "pycrypto.dll"};
    const auto table = GetModuleTable();
    ASSERT_EQ(table.size(), 18u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, names[i]);
        // Index 17 is pycrypto.dll, the one entry that has a plugin function and no module
        // interface.
        EXPECT_EQ(table[i].getIntf != nullptr, i != 17) << names[i];
        // render, python and audio add nothing to the scripts
        EXPECT_EQ(table[i].initPlugin != nullptr, i >= 3) << names[i];
    }
}

TEST(ModuleTableTest, ThePycryptoEntryIsTheCipherAndHashPlugin) {
    EXPECT_EQ(GetModuleTable()[17].initPlugin, &pycrypto::InitPlugin);
}

// The program's own modules: the real log and utilities modules and the stand-in table.
class ProgramModulesTest : public ::testing::Test {
protected:
    // Clears the global pointers to the log, the built-in libraries and the engine interfaces, so
    // the next test does not inherit them.
    void TearDown() override {
        ClearEngineInterfaces();
        common::SetEngineLog(nullptr);
        game::SetBuiltinLibrary(game::BuiltinLibrary::kUtils, nullptr);
        game::SetBuiltinLibrary(game::BuiltinLibrary::kLog, nullptr);
    }
};

TEST_F(ProgramModulesTest, TheWholeTableStartsAndTheLogServiceIsAddedOnce) {
    InstallBuiltinLibraries();
    game::InterfaceMgr registry;
    game::LibraryMgr libraries(&registry);
    framework::DriverService root;
    // The root driver is registered before the log module is initialised, and the module's service
    // is later expected in it.
    registry.RegisterInterface("DriverService_Root", static_cast<IDriverService*>(&root));
    EngineWideLog cache(1);
    registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&cache));
    // the services the client publishes before the modules start, which the world cannot do without
    game::Game gameObject(registry);
    game::AsyncLoader asyncLoader;
    registry.RegisterInterface("IAsyncLoader_1.2", static_cast<game::IAsyncLoader*>(&asyncLoader));
    game::FileSystem files;
    game::ResFileSystem resFiles(files);
    registry.RegisterInterface("IResFileSystem_1.3", static_cast<game::IResFileSystem*>(&resFiles));
    MobileLoader loader(libraries, registry, GetModuleTable());

    // as the client does: the utilities, then the log module, then the start-up sequence
    ASSERT_TRUE(loader.LoadUtils());
    // This is the first of the log module's two initialisations; Start performs the second, and
    // the service count below shows that it adds no duplicate.
    ASSERT_NE(libraries.Init("log.dll", true), nullptr);
    common::SetEngineLog(&common::EngineLog::Instance());
    ASSERT_TRUE(loader.Start());
    // The eighteen table entries plus utils.dll and log.dll. Loading those two ahead of Start does
    // not make them count twice.
    EXPECT_EQ(libraries.Count(), 20u);
    EXPECT_NE(registry.GetInterface("IUtils_1.2"), nullptr);
    EXPECT_NE(registry.GetInterface("IPerfSystem_1.0"), nullptr);
    // the log module was initialised twice but added one service to the root driver
    ASSERT_EQ(root.Driver().Services().size(), 1u);
    EXPECT_EQ(root.Driver().GetState("LogService"), 0);
    // Adding the service does not initialise it: its state is 0 until the root driver is
    // initialised.
    EXPECT_EQ(root.Initialize(), kServiceDone);
    EXPECT_EQ(root.Driver().GetState("LogService"), kServiceStateInitialized);

    loader.Stop();
    EXPECT_EQ(GetEngineInterface(EngineInterface::kUtils), nullptr);
    // The modules go while the services registered above are still alive, as those are locals
    // destroyed at the end of the test.
    loader.ReleaseModules();
    EXPECT_EQ(libraries.Count(), 0u);
    EXPECT_EQ(registry.GetInterface("IUtils_1.2"), nullptr);
}

TEST_F(ProgramModulesTest, TheDefaultLoaderBindsTheBuiltInLibraries) {
    // Constructing a loader without arguments is enough to bind both built-in libraries; Start is
    // not called here.
    MobileLoader loader;
    EXPECT_NE(game::GetBuiltinLibrary(game::BuiltinLibrary::kUtils), nullptr);
    EXPECT_EQ(game::GetBuiltinLibrary(game::BuiltinLibrary::kLog), &common::GetLogModule);
    EXPECT_EQ(loader.Config(), nullptr);
}

}  // namespace
}  // namespace zubo::client
