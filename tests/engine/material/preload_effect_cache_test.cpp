#include <gtest/gtest.h>
#include <murmurhash.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/fx/effect_store.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/device/device_params.h"
#include "engine/material/parse_hex64.h"
#include "engine/material/preload_effect_cache_data.h"
#include "engine/material/technique_mgr.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"
#include "tests/support/working_folder.h"

namespace zubo::render {
namespace {

TEST(ParseHex64, DigitsOfEitherCaseAndOthersAsZero) {
    const std::pair<const char*, uint64_t> cases[] = {
        {"0000000000000010", 16},
        {"", 0},
        {"ff", 255},
        {"FF", 255},
        {"aBcD", 0xABCD},
        {"1g", 0x10},
        {"zz", 0},
        {"FFFFFFFFFFFFFFFF", ~uint64_t{0}},
        // Only the last 16 digits count.
        {"120000000000000003", 3},
        {"10000000000000000A", 0xA},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseHex64(text), value) << text;
    }
}

// The preload runs on the real asynchronous loader in a scratch working folder, where the effect
// store's default cache keeps its "effect_cache" folder.
class PreloadEffectCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Initialize(device::DeviceParams{}));
        workingFolder.emplace(folder.path);
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
        loader.Start(nullptr);
        manager.SetHost(&host);
        manager.Init();
    }
    void TearDown() override {
        device.log->HoldInside("CreatePipelineFromSource", {});
        loader.Stop();
        manager.Shutdown();
        manager.SetHost(nullptr);
        manager.SetEffectCacheBehavior(0);
        fx::EffectStore::Instance().SetEffectCache(nullptr);
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
        workingFolder.reset();
    }
    std::pair<uint32_t, uint32_t> Progress() {
        uint32_t done = 99;
        uint32_t total = 99;
        manager.GetPreloadProgress(&done, &total);
        return {done, total};
    }
    bool WaitUntilIdle() {
        for (int i = 0; i < 1000 && PreloadEffectCacheData::Instance().IsRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !PreloadEffectCacheData::Instance().IsRunning();
    }
    // The cache file of a variant whose switch values, in template order, are the digits.
    static std::string EffectFile(const std::string& source, const std::string& digits) {
        uint32_t key = 0;
        lmmh_x86_32(digits.data(), static_cast<unsigned>(digits.size()), 0x9747b28c, &key);
        char name[32];
        std::snprintf(name, sizeof name, "%016" PRIx64 ".zfxo", uint64_t{key});
        return "effect_cache/" + source + "/" + name;
    }

    material_test::TempFolder folder;
    std::optional<zubo::testing::WorkingFolderScope> workingFolder;
    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    material_test::StandInHost host{device, material_test::TechniqueFixtures()};
    game::AsyncLoader loader;
    TechniqueMgr& manager = TechniqueMgr::Instance();
};

const char* const kFogCodes[] = {"0000000000000001", "0000000000000002", "0000000000000005"};
const char* const kRimCodes[] = {"0000000000000000", "0000000000000001"};
const PreloadListEntry kList[] = {{"fx\\fog.zfx", kFogCodes, 3}, {"fx\\rim.zfx", kRimCodes, 2}};

TEST_F(PreloadEffectCacheTest, RefusedWithoutACache) {
    EXPECT_EQ(Progress(), (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_FALSE(manager.PreloadEffectCache(kList, 2));
    EXPECT_EQ(Progress(), (std::pair<uint32_t, uint32_t>{0, 0}));
}

TEST_F(PreloadEffectCacheTest, ProgressCountsCodesAndAPreloadRunsAlone) {
    manager.SetEffectCacheBehavior(15);
    fx::EffectStore::Instance().SetEffectCache(host.effects.GetEffectCache());
    // The loader waits inside the first pipeline of the second effect, once the first effect's three
    // variants are done.
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false;
    bool go = false;
    device.log->HoldInside("CreatePipelineFromSource", [&] {
        if (PreloadEffectCacheData::Instance().GetDone() != 3) {
            return;
        }
        std::unique_lock guard(lock);
        holding = true;
        changed.notify_all();
        changed.wait(guard, [&] { return go; });
    });
    ASSERT_TRUE(manager.PreloadEffectCache(kList, 2));
    {
        std::unique_lock guard(lock);
        const bool held = changed.wait_for(guard, std::chrono::seconds(30), [&] { return holding; });
        ASSERT_TRUE(held);
    }
    EXPECT_EQ(Progress(), (std::pair<uint32_t, uint32_t>{3, 5}));
    EXPECT_FALSE(manager.PreloadEffectCache(kList, 1));
    {
        std::lock_guard guard(lock);
        go = true;
    }
    changed.notify_all();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Progress(), (std::pair<uint32_t, uint32_t>{0, 0}));
    // The variants sit in the cache folder under the keys of their switch values: fog, rim, snow.
    for (const char* digits : {"100", "010", "101"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(EffectFile("fx/fog.zfx", digits))) << digits;
    }
    for (const char* digits : {"0", "1"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(EffectFile("fx/rim.zfx", digits))) << digits;
    }
    // Techniques of the preloaded variants read no source.
    const int sourceReads = host.effects.opener->OpensOf("fog.zfx");
    const int pipelines = static_cast<int>(device.log->Count("CreatePipelineFromSource"));
    ShaderMacro macros;
    macros.DeclareMacro("USE_FOG", "TRUE");
    macros.DeclareMacro("USE_RIM", "FALSE");
    macros.DeclareMacro("USE_SNOW", "TRUE");
    ITechnique* technique = manager.CreateEffect("fx\\fog.zfx", "Main", &macros, false, "");
    ASSERT_NE(technique, nullptr);
    EXPECT_FALSE(technique->IsPlaceholder());
    EXPECT_EQ(host.effects.opener->OpensOf("fog.zfx"), sourceReads);
    EXPECT_EQ(static_cast<int>(device.log->Count("CreatePipelineFromSource")), pipelines);
    technique->Release();
    // A finished preload takes a new list.
    EXPECT_TRUE(manager.PreloadEffectCache(kList, 1));
    ASSERT_TRUE(WaitUntilIdle());
}

// A loader task that holds the worker until it is let go.
class HeldTask final : public common::AsyncData {
public:
    int32_t GetProgress() override { return 1; }
    void Start() override {}
    int32_t Load() override {
        std::unique_lock guard(lock);
        running = true;
        changed.notify_all();
        changed.wait(guard, [this] { return letGo; });
        return 0;
    }
    void Release() override {}
    void WaitUntilRunning() {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return running; });
    }
    void LetGo() {
        std::lock_guard guard(lock);
        letGo = true;
        changed.notify_all();
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool running = false;
    bool letGo = false;
};

// A preload the loader drops before it ran (its queue cleared for the task's owner, as a stopping
// loader clears it) no longer counts as running: the next list is taken.
TEST_F(PreloadEffectCacheTest, APreloadDroppedUnrunTakesTheNextList) {
    manager.SetEffectCacheBehavior(15);
    fx::EffectStore::Instance().SetEffectCache(host.effects.GetEffectCache());
    HeldTask held;
    loader.Submit(&held, 0);
    held.WaitUntilRunning();
    ASSERT_TRUE(manager.PreloadEffectCache(kList, 2));
    loader.CancelTasksFor(&PreloadEffectCacheData::Instance());
    EXPECT_FALSE(PreloadEffectCacheData::Instance().IsRunning());
    EXPECT_EQ(Progress(), (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_TRUE(manager.PreloadEffectCache(kList, 1));
    held.LetGo();
    ASSERT_TRUE(WaitUntilIdle());

    // Queued behind a held task when the loader stops: dropped with the queue.
    HeldTask second;
    loader.Submit(&second, 0);
    second.WaitUntilRunning();
    ASSERT_TRUE(manager.PreloadEffectCache(kList, 1));
    std::thread stopper([this] { loader.Stop(); });
    // Time for the stop to be asked; were it late, the worker would run the preload instead.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    second.LetGo();
    stopper.join();
    EXPECT_FALSE(PreloadEffectCacheData::Instance().IsRunning());
    loader.Start(nullptr);
    EXPECT_TRUE(manager.PreloadEffectCache(kList, 1));
    ASSERT_TRUE(WaitUntilIdle());
}

TEST_F(PreloadEffectCacheTest, EffectsWithoutTemplateCountAsDone) {
    manager.SetEffectCacheBehavior(15);
    const char* const codes[] = {"1", "2"};
    const PreloadListEntry list[] = {{"fx\\lit.zfx", codes, 2}};
    ASSERT_TRUE(manager.PreloadEffectCache(list, 1));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Progress(), (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_FALSE(std::filesystem::exists("effect_cache/fx/lit.zfx"));
}

}  // namespace
}  // namespace zubo::render
