#include "engine/game/game_loader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game/builtin_libraries.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_mgr.h"
#include "engine/utils/exception_message.h"
#include "tests/engine/game/recording_module.h"
#include "tests/support/source_place.h"

namespace zubo::game {
namespace {

using zubo::testing::GetRecordingModule;
using zubo::testing::RecordingModule;
using zubo::testing::recordingModules;

// Publishes a stand-in utilities object, as the utilities module does in its Init.
class PublishingModule final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override {
        ++inits;
        if (publish)
            registry->RegisterInterface("IUtils_1.2", &utilsObject);
        // The result is independent of publishing, so the init_false row has its object in the
        // registry and must fail all the same.
        return initResult;
    }
    bool Start(IInterfaceMgr*) override { return true; }
    void Prerelease() override {}
    void Release() override { ++releases; }

    // Only the address of this object matters; the tests compare pointers and never read the
    // value.
    int utilsObject = 0;
    bool publish = true;
    bool initResult = true;
    int inits = 0;
    int releases = 0;
};

PublishingModule* g_utils = nullptr;
IModule* GetPublishingModule() { return g_utils; }

class TestLoader final : public GameLoader {
public:
    using GameLoader::GameLoader;
    bool Start() override { return true; }
    void Stop() override {}
};

class GameLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_utils = &utils;
        SetBuiltinLibrary(BuiltinLibrary::kUtils, &GetPublishingModule);
        // Starts from a non-null pointer that is not the utilities object. Otherwise the failure
        // tests would find null even if LoadUtils had cleared nothing.
        SetEngineInterface(EngineInterface::kUtils, &registry);
    }
    void TearDown() override {
        // The binding and the engine interfaces outlive the test object, so they are reset before
        // its members are destroyed.
        SetBuiltinLibrary(BuiltinLibrary::kUtils, nullptr);
        ClearEngineInterfaces();
    }

    PublishingModule utils;
    InterfaceMgr registry;
    LibraryMgr libraries{&registry};
    TestLoader loader{libraries, registry};
};

TEST_F(GameLoaderTest, LoadUtilsInitialisesTheModuleAndKeepsTheUtilities) {
    EXPECT_TRUE(loader.LoadUtils());
    EXPECT_EQ(utils.inits, 1);
    EXPECT_EQ(GetEngineInterface(EngineInterface::kUtils), &utils.utilsObject);
}

struct UtilsFailure {
    const char* name;
    bool bound;
    bool initResult;
    bool publish;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of the struct.
void PrintTo(const UtilsFailure& failure, std::ostream* os) { *os << failure.name; }

class LoadUtilsFailureTest : public GameLoaderTest, public ::testing::WithParamInterface<UtilsFailure> {};

TEST_P(LoadUtilsFailureTest, ThrowsWithTheSourcePlaceAndClearsTheUtilities) {
    const UtilsFailure& failure = GetParam();
    if (!failure.bound)
        SetBuiltinLibrary(BuiltinLibrary::kUtils, nullptr);
    utils.initResult = failure.initResult;
    utils.publish = failure.publish;
    try {
        loader.LoadUtils();
        // FAIL records the failure and returns from the test without throwing, so the checks after
        // the try block run only when LoadUtils threw.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("game_loader.cpp("), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(std::string("): ") + failure.message)) << text;
        // The place named is the line that fails with this message.
        EXPECT_NE(zubo::testing::NamedSourceLine(text).find(std::string("\"") + failure.message + "\""),
                  std::string::npos)
            << text;
        // The text that was thrown must also be the one kept as the process's exception message.
        EXPECT_EQ(std::string(common::GetExceptionMessage()), text);
    }
    EXPECT_EQ(GetEngineInterface(EngineInterface::kUtils), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadUtilsFailureTest,
                         ::testing::Values(UtilsFailure{"not_bound", false, true, true, "Failed to load utils.dll!"},
                                           UtilsFailure{"init_false", true, false, true, "Failed to load utils.dll!"},
                                           UtilsFailure{"nothing_published", true, true, false,
                                                        "Failed to init Utils module!"}));

TEST_F(GameLoaderTest, ReleaseModulesEmptiesTheRegistryThenReleasesEveryModule) {
    std::vector<std::string> journal;
    RecordingModule render("render", &journal);
    recordingModules[0] = &render;
    libraries.Load("render.dll", &GetRecordingModule<0>, nullptr);
    ASSERT_TRUE(loader.LoadUtils());
    // Proves the entry exists beforehand; without this the null check after the release would show
    // nothing.
    ASSERT_NE(registry.GetInterface("IUtils_1.2"), nullptr);
    loader.ReleaseModules();
    EXPECT_EQ(registry.GetInterface("IUtils_1.2"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Release render"}));
    EXPECT_EQ(utils.releases, 1);
    EXPECT_EQ(libraries.Count(), 0u);
}

}  // namespace
}  // namespace zubo::game
