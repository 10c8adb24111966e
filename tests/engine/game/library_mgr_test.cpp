#include "engine/game/library_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/game/builtin_libraries.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_id.h"
#include "engine/game/library_loader2.h"
#include "engine/utils/hashing.h"
#include "tests/support/recording_log.h"
#include "tests/engine/game/recording_module.h"

namespace zubo::game {
namespace {

using zubo::testing::EngineWideLog;
using zubo::testing::GetRecordingModule;
using zubo::testing::RecordingModule;
using zubo::testing::recordingModules;

void* NoPlugin(ScriptApiFunction) { return nullptr; }

class LibraryMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        recordingModules.fill(nullptr);
        recordingModules[0] = &render;
        recordingModules[1] = &audio;
        recordingModules[2] = &world;
        recordingModules[3] = &utils;
        recordingModules[4] = &logModule;
        SetBuiltinLibrary(BuiltinLibrary::kUtils, &GetRecordingModule<3>);
        SetBuiltinLibrary(BuiltinLibrary::kLog, &GetRecordingModule<4>);
    }
    void TearDown() override {
        SetBuiltinLibrary(BuiltinLibrary::kUtils, nullptr);
        SetBuiltinLibrary(BuiltinLibrary::kLog, nullptr);
    }

    std::vector<std::string> journal;
    RecordingModule render{"render", &journal};
    RecordingModule audio{"audio", &journal};
    RecordingModule world{"world", &journal};
    RecordingModule utils{"utils", &journal};
    RecordingModule logModule{"log", &journal};
    EngineWideLog log;
    InterfaceMgr registry;
    LibraryMgr libraries{&registry};
};

TEST_F(LibraryMgrTest, LoadKeepsTheFirstLibraryOfAnIdWhateverTheLetterCase) {
    ILibraryLoader* first = libraries.Load("render.dll", &GetRecordingModule<0>, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(libraries.Load("RENDER.DLL", &GetRecordingModule<1>, &NoPlugin), first);
    EXPECT_EQ(libraries.Count(), 1u);
    EXPECT_EQ(reinterpret_cast<GetIntfFunction>(first->GetProc(kGetIntfEntry)), &GetRecordingModule<0>);
    EXPECT_EQ(first->GetProc(kInitPluginEntry), nullptr);
    EXPECT_EQ(first->GetProc("Start"), nullptr);
}

TEST_F(LibraryMgrTest, LibraryIdIsTheNameHashOfTheLowerCasedNormalisedName) {
    EXPECT_EQ(LibraryId("audio.dll"), 0x22829b8fu);
    EXPECT_EQ(LibraryId("Audio.DLL"), 0x22829b8fu);
    EXPECT_EQ(common::HashString("audio.dll"), 0x22829b8fu);
    // a valid resource name is normalised ('\' separators), so no '/' part remains to cut
    EXPECT_EQ(LibraryId("Plugins/./Extra.dll"), common::HashString("plugins\\extra.dll"));
    // a name the normaliser refuses keeps its text, and only the part behind the last '/' counts
    EXPECT_EQ(LibraryId("my dir/Extra.dll"), common::HashString("extra.dll"));
}

TEST_F(LibraryMgrTest, TheUtilitiesLibraryIsBuiltInWhateverTheLetterCase) {
    for (const char* name : {"utils.dll", "UTILS.DLL", "Utils.dll.extra"}) {
        LibraryMgr fresh(&registry);
        ILibraryLoader* library = fresh.Load(name, nullptr, nullptr);
        ASSERT_NE(library, nullptr) << name;
        EXPECT_EQ(reinterpret_cast<GetIntfFunction>(library->GetProc(kGetIntfEntry)), &GetRecordingModule<3>);
        EXPECT_EQ(library->GetProc(kInitPluginEntry), nullptr);
    }
    ILibraryLoader* logLibrary = libraries.Load("Log.dll", nullptr, nullptr);
    ASSERT_NE(logLibrary, nullptr);
    EXPECT_EQ(reinterpret_cast<GetIntfFunction>(logLibrary->GetProc(kGetIntfEntry)), &GetRecordingModule<4>);
}

TEST_F(LibraryMgrTest, ABuiltInLibraryThatIsNotBoundDoesNotLoad) {
    SetBuiltinLibrary(BuiltinLibrary::kUtils, nullptr);
    EXPECT_EQ(libraries.Load("utils.dll", nullptr, nullptr), nullptr);
    LibraryLoader2 loader;
    EXPECT_FALSE(loader.LoadFromFile("utils.dll", 7));
    EXPECT_EQ(loader.Id(), kNoLibraryId);
}

TEST_F(LibraryMgrTest, InitOfANameNothingProvidesYieldsNullAndLogsNothing) {
    EXPECT_EQ(libraries.Init("nowhere_to_be_found.dll", true), nullptr);
    EXPECT_EQ(libraries.Count(), 0u);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(LibraryMgrTest, InitCallsTheModuleEachTimeAndLogsExceptForTheLog) {
    libraries.Load("render.dll", &GetRecordingModule<0>, nullptr);
    ASSERT_NE(libraries.Init("render.dll", true), nullptr);
    ASSERT_NE(libraries.Init("render.dll", true), nullptr);
    ASSERT_NE(libraries.Init("render.dll", false), nullptr);
    ASSERT_NE(libraries.Init("log.dll", true), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Init render", "Init render", "Init log"}));
    EXPECT_EQ(render.lastRegistry, &registry);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "Init render.dll (%u)", LibraryId("render.dll"));
    EXPECT_EQ(log.Count(expected), 2u);
    EXPECT_FALSE(log.Contains("log.dll"));
}

TEST_F(LibraryMgrTest, AFailedInitialisationRemovesTheLibrary) {
    render.initResult = false;
    libraries.Load("render.dll", &GetRecordingModule<0>, nullptr);
    EXPECT_EQ(libraries.Init("render.dll", true), nullptr);
    EXPECT_EQ(libraries.Find("render.dll"), nullptr);
    EXPECT_EQ(libraries.Count(), 0u);
}

TEST_F(LibraryMgrTest, InitOfALibraryWithNeitherEntryFails) {
    libraries.Load("pycrypto.dll", nullptr, &NoPlugin);
    EXPECT_EQ(libraries.Init("pycrypto.dll", true), nullptr);
    EXPECT_EQ(libraries.Count(), 0u);
}

TEST_F(LibraryMgrTest, StartInitialisesAsAskedThenStartsTheModule) {
    libraries.Load("render.dll", &GetRecordingModule<0>, nullptr);
    EXPECT_TRUE(libraries.Start("render.dll", false));
    EXPECT_TRUE(libraries.Start("render.dll", true));
    EXPECT_EQ(journal, (std::vector<std::string>{"Start render", "Init render", "Start render"}));
    EXPECT_EQ(log.Count("Start render.dll"), 2u);

    render.startResult = false;
    EXPECT_FALSE(libraries.Start("render.dll", false));
    EXPECT_FALSE(libraries.Start("absent.dll", false));
}

TEST_F(LibraryMgrTest, StartOfALibraryWithNeitherGetIntfNorStartSucceeds) {
    libraries.Load("pycrypto.dll", nullptr, &NoPlugin);
    EXPECT_TRUE(libraries.Start("pycrypto.dll", false));
    EXPECT_TRUE(journal.empty());
}

TEST_F(LibraryMgrTest, PrereleaseUsesTheNameAsGivenAndSkipsWhatIsAbsent) {
    libraries.Load("render.dll", &GetRecordingModule<0>, nullptr);
    libraries.Load("pycrypto.dll", nullptr, &NoPlugin);
    libraries.Prerelease("detour.dll");
    libraries.Prerelease("pycrypto.dll");
    libraries.Prerelease("Render.dll");  // hashed without lower-casing: another id
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Texts().empty());
    libraries.Prerelease("render.dll");
    EXPECT_EQ(journal, (std::vector<std::string>{"Prerelease render"}));
    char expected[64];
    std::snprintf(expected, sizeof(expected), "Prerelease render.dll (%u)", LibraryId("render.dll"));
    EXPECT_TRUE(log.Contains(expected));
}

TEST_F(LibraryMgrTest, UnloadReleasesTheModuleOnlyWhenAsked) {
    libraries.Load("render.dll", &GetRecordingModule<0>, nullptr);
    libraries.Load("world.dll", &GetRecordingModule<2>, nullptr);
    libraries.Unload("render.dll", false);
    libraries.Unload("world.dll", true);
    libraries.Unload("world.dll", true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Release world"}));
    EXPECT_EQ(libraries.Count(), 0u);
}

TEST_F(LibraryMgrTest, ReleaseAllGoesByIdWithTheAudioModuleLast) {
    libraries.Load("render.dll", &GetRecordingModule<0>, nullptr);
    libraries.Load("audio.dll", &GetRecordingModule<1>, nullptr);
    libraries.Load("world.dll", &GetRecordingModule<2>, nullptr);
    libraries.ReleaseAll();
    EXPECT_EQ(libraries.Count(), 0u);

    std::vector<std::pair<uint32_t, std::string>> byId = {{LibraryId("render.dll"), "Release render"},
                                                          {LibraryId("world.dll"), "Release world"}};
    std::sort(byId.begin(), byId.end());
    EXPECT_EQ(journal, (std::vector<std::string>{byId[0].second, byId[1].second, "Release audio"}));
    const std::vector<std::string> lines = log.Texts();
    EXPECT_EQ(lines, (std::vector<std::string>{"[INFO] Release " + std::to_string(byId[0].first),
                                               "[INFO] Release " + std::to_string(byId[1].first)}));
}

TEST_F(LibraryMgrTest, SearchPathKeepsAtMost259Characters) {
    libraries.SetSearchPath(std::string(259, 'p').c_str());
    EXPECT_EQ(std::string(libraries.SearchPath()), std::string(259, 'p'));
    libraries.SetSearchPath(std::string(260, 'q').c_str());
    EXPECT_STREQ(libraries.SearchPath(), "");
    libraries.SetSearchPath("modules");
    libraries.SetSearchPath(nullptr);
    EXPECT_STREQ(libraries.SearchPath(), "");
}

TEST(LibraryLoader2Test, DllNamesAreOpenedAsSharedObjects) {
    EXPECT_EQ(LibraryLoader2::SystemFileName("detour.dll"), "detour.so");
    EXPECT_EQ(LibraryLoader2::SystemFileName("dir/Landscape.DLL"), "dir/Landscape.so");
    EXPECT_EQ(LibraryLoader2::SystemFileName("libplain.so"), "libplain.so");
}

TEST(LibraryLoader2Test, UnloadOnlyForgetsTheId) {
    LibraryLoader2 loader(5, &GetRecordingModule<0>, nullptr);
    EXPECT_EQ(loader.Id(), 5u);
    loader.Unload();
    EXPECT_EQ(loader.Id(), kNoLibraryId);
    EXPECT_NE(loader.GetProc(kGetIntfEntry), nullptr);
}

struct PluginCounts {
    int inits;
    int starts;
    int releases;
};

// Real shared libraries, opened through the system loader as a module outside the table would be.
TEST(LibraryFromDiskTest, AModuleLibraryIsInitialisedStartedAndReleased) {
    InterfaceMgr registry;
    LibraryMgr libraries(&registry);
    const std::string name = std::string(ZUBO_TEST_PLUGIN_DIR) + "/recording_plugin.dll";
    ILibraryLoader* library = libraries.Init(name.c_str(), true);
    ASSERT_NE(library, nullptr);
    auto* counts = static_cast<PluginCounts*>(registry.GetInterface("RecordingPluginCounts"));
    ASSERT_NE(counts, nullptr);
    const PluginCounts before = *counts;
    auto initPlugin = reinterpret_cast<InitPluginFunction>(library->GetProc(kInitPluginEntry));
    ASSERT_NE(initPlugin, nullptr);
    EXPECT_EQ(*static_cast<int*>(initPlugin(nullptr)), 42);

    EXPECT_TRUE(libraries.Start(name.c_str(), false));
    EXPECT_EQ(counts->starts, before.starts + 1);
    EXPECT_EQ(counts->inits, before.inits);
    libraries.ReleaseAll();
    EXPECT_EQ(counts->releases, before.releases + 1);
}

TEST(LibraryFromDiskTest, ALibraryWithoutGetIntfHasItsInitAndStartCalled) {
    InterfaceMgr registry;
    LibraryMgr libraries(&registry);
    const std::string name = std::string(ZUBO_TEST_PLUGIN_DIR) + "/step_plugin.DLL";
    EXPECT_TRUE(libraries.Start(name.c_str(), true));
    EXPECT_NE(registry.GetInterface("StepPluginInit"), nullptr);
    EXPECT_NE(registry.GetInterface("StepPluginStart"), nullptr);
    ILibraryLoader* library = libraries.Load(name.c_str(), nullptr, nullptr);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetProc(kGetIntfEntry), nullptr);
    EXPECT_EQ(library->GetProc(kInitPluginEntry), nullptr);
}

}  // namespace
}  // namespace zubo::game
