/*
 * Tests building the effect cache: expanding an effect into its macro variants, building whole
 * lists directly or on the asynchronous loader, and reading a built effect back. The fixtures
 * write small effects and lists into a test folder and fill the macro table that decides how many
 * variants an effect has. Checks then count the results, or the entries in the cache_identity file
 * a build writes, and look for log lines. The identity and the macro table are shared by the whole
 * process, so SetUp clears the one and loads the other before each test.
 */
#include "engine/material/effect_cache_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/material/effect_cache_build_data.h"
#include "engine/material/effect_cache_identity.h"
#include "engine/material/effect_cache_sl.h"
#include "engine/material/separate_effect_cache.h"
#include "engine/material/render_effect.h"
#include "engine/render/macro_table.h"
#include "tests/engine/material/effect_mgr_test_support.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render {
namespace {

using material_test::RunCommand;
using material_test::XmllintXPath;

class EffectCacheBuilderTest : public material_test::EffectMgrFixture {
protected:
    void SetUp() override {
        EffectMgrFixture::SetUp();
        // The instance outlives a single test, so entries left by an earlier one would otherwise
        // be able to reach the counts below.
        EffectCacheIdentity::Instance().Clear();
        res.folder.Write("fx/plain.vs", "vertex");
        res.folder.Write("fx/plain.ps", "pixel");
        res.folder.Write(
            "fx/multi.zfx",
            "string GlobalParameter < string SasSuportedMacros = \"U LEVEL C LOW;U FOG C FALSE;\"; > = \"\";\n"
            "technique Main { pass P0 { VertexShader = \"plain.vs\" vs_3_0 VSMain; "
            "PixelShader = \"plain.ps\" ps_3_0 PSMain; } }\n");
        res.folder.Write("list.xml", "<List><Effects><e Name='fx\\multi.zfx'/></Effects></List>");
        // Three values for LEVEL times two for FOG give the six combinations that the counts in
        // these tests rest on.
        MacroTable::Instance().LoadFromMap({{"LEVEL", {"1", "2", "3"}}, {"FOG", {"0", "1"}}});
    }
};

TEST_F(EffectCacheBuilderTest, EveryCombinationOfTheAllowedValuesIsCompiled) {
    EffectCacheBuilder::Results results;
    effects.CreateAllEffect("fx/multi.zfx", results);
    // The effect itself is one result besides its combinations: 1 + 3 * 2 = 7.
    EXPECT_EQ(results.size(), 1U + 6U);
    EXPECT_TRUE(log.Contains("Creating all effect fx/multi.zfx, estimated num: 6"));
    EXPECT_TRUE(log.Contains("createalleffect(fx/multi.zfx), total num :6"));
    EXPECT_TRUE(log.Contains("total time cast: "));
    // A set drops repeated id pairs, so a size that is still 7 shows that no two variants share
    // both ids.
    std::set<std::pair<uint32_t, uint32_t>> distinct(results.begin(), results.end());
    EXPECT_EQ(distinct.size(), 7U);
    // The build must let go of what it creates: no effect is left in the manager afterwards.
    EXPECT_EQ(effects.GetEffectCount(), 0U);
}

// Eleven two-valued macros name 2048 variants in a few bytes: the build stops at its cap and says so.
TEST_F(EffectCacheBuilderTest, VariantsBeyondTheCapAreNotBuilt) {
    std::string supported;
    std::map<std::string, std::vector<const char*>> values;
    for (int macro = 0; macro < 11; ++macro) {
        const std::string name = "M" + std::to_string(macro);
        supported += "U " + name + " C FALSE;";
        values[name] = {"0", "1"};
    }
    res.folder.Write("fx/wide.zfx", "string GlobalParameter < string SasSuportedMacros = \"" + supported +
                                        "\"; > = \"\";\n"
                                        "technique Main { pass P0 { VertexShader = \"plain.vs\" vs_3_0 VSMain; "
                                        "PixelShader = \"plain.ps\" ps_3_0 PSMain; } }\n");
    // Takes the place of the table from SetUp and gives M0 to M10 two values each, so 2 to the
    // power of 11, or 2048, combinations are possible.
    MacroTable::Instance().LoadFromMap(values);
    EffectCacheBuilder::Results results;
    effects.CreateAllEffect("fx/wide.zfx", results);
    // The cap applies to the combinations; the effect itself comes on top, which makes 1025
    // results.
    EXPECT_EQ(results.size(), 1U + 1024U);
    EXPECT_TRUE(log.Contains("CreateAllEffect fx/wide.zfx: 2048 variants asked for, only the first 1024 are built"));
}

TEST_F(EffectCacheBuilderTest, AMacroWithoutValuesGivesNoVariant) {
    // Loading again replaces the table from SetUp, so FOG is left without a value. One such macro
    // is enough to rule out all combinations, though LEVEL still has three values.
    MacroTable::Instance().LoadFromMap({{"LEVEL", {"1", "2", "3"}}});
    EffectCacheBuilder::Results results;
    effects.CreateAllEffect("fx/multi.zfx", results);
    EXPECT_EQ(results.size(), 1U);
    // The comma in the expected text is the full-width character, and it has to match the logged
    // message exactly.
    EXPECT_TRUE(log.Contains("CreateAllEffect fx/multi.zfx, macro :FOG，has no validate value"));
    effects.CreateAllEffect("fx/none.zfx", results);
    EXPECT_TRUE(log.Contains("CreateAllEffect error fx/none.zfx"));
}

TEST_F(EffectCacheBuilderTest, BuildingWritesTheIdentityAndTheCacheList) {
    const std::string folder = res.folder.File("built");
    ASSERT_TRUE(effects.BuildCache(folder.c_str(), "list.xml", 0));
    EXPECT_TRUE(effects.IsIdentityWritten());
    const std::string identity = folder + "/cache_identity";
    EXPECT_EQ(XmllintXPath(identity, "count(/Zubo/Caches/file)"), "7");
    EXPECT_EQ(XmllintXPath(identity, "string(/Zubo/Effects/file/@Name)"), "fx\\multi.zfx");
    EXPECT_FALSE(effects.BuildCache(folder.c_str(), "missing.xml", 1));

    const std::string list = res.folder.File("preload.xml");
    // Effects are not being kept yet and the test holds none, so saving is expected to fail.
    EXPECT_FALSE(effects.SaveCacheList(list.c_str()));
    effects.SetKeepEffects(true);
    // Held until the list has been saved and checked, so that it is the one entry there. Its id
    // pair has to come back as FileId and MacroId, and the Release at the end gives up this
    // reference.
    Effect* held = effects.CreateObj("fx/multi.zfx", nullptr, std::shared_ptr<fx::PipelineContext>());
    ASSERT_TRUE(effects.SaveCacheList(list.c_str()));
    EXPECT_EQ(XmllintXPath(list, "count(/Zubo/Caches/file)"), "1");
    EXPECT_EQ(XmllintXPath(list, "string(/Zubo/Caches/file/@FileId)"), std::to_string(held->GetCacheIds().first));
    EXPECT_EQ(XmllintXPath(list, "string(/Zubo/Caches/file/@MacroId)"), std::to_string(held->GetCacheIds().second));
    held->Release();
}

// A list of two effects: the first gives 7 variants (itself and its 6 combinations), the second, without
// macros, itself and its one empty combination.
class EffectCacheTasksTest : public EffectCacheBuilderTest {
protected:
    void SetUp() override {
        EffectCacheBuilderTest::SetUp();
        res.folder.Write("fx/single.zfx",
                         "technique Main { pass P0 { VertexShader = \"plain.vs\" vs_3_0 VSMain; "
                         "PixelShader = \"plain.ps\" ps_3_0 PSMain; } }\n");
        res.folder.Write("two.xml",
                         "<List><Effects><e Name='fx\\multi.zfx'/><e Name='fx\\single.zfx'/></Effects></List>");
    }
    // The number of variants the identity in the folder names, or "absent".
    std::string IdentityCaches(const std::string& folder) const {
        const std::string identity = folder + "/cache_identity";
        // "absent" is kept apart from "0", because a build that succeeds with nothing to do still
        // writes an identity, while a stopped one writes none.
        return std::filesystem::exists(identity) ? XmllintXPath(identity, "count(/Zubo/Caches/file)") : "absent";
    }
};

TEST_F(EffectCacheTasksTest, BuildsCountTheirEffectsAndStopWhenAsked) {
    // done and total count effects, while caches counts variants. Mode 0 takes the whole list, 7 +
    // 2 = 9 variants; mode 2 takes the second effect with its 2. Mode 3 lies past the end of the
    // two-effect list, which is a success with nothing built.
    struct Case {
        int32_t mode;
        bool stop;
        bool built;
        uint32_t done;
        uint32_t total;
        const char* caches;
    };
    // Mode 2 builds the second effect of the list the first case read.
    const Case cases[] = {{0, false, true, 2, 2, "9"},
                          {2, false, true, 1, 1, "2"},
                          {0, true, false, 0, 2, "absent"},
                          {3, false, true, 0, 0, "0"}};
    int number = 0;
    for (const Case& c : cases) {
        // A new folder for each case, so the stopped build cannot appear to have written an
        // identity that an earlier case left behind.
        const std::string folder = res.folder.File("built" + std::to_string(number++));
        EffectCacheBuilder::Control control;
        // Stop is set before the build begins, so the outcome does not depend on timing: the list
        // is read and total becomes 2, but no effect is done.
        control.stop.store(c.stop);
        EXPECT_EQ(EffectCacheBuilder(effects).BuildCache(folder.c_str(), "two.xml", c.mode, &control), c.built)
            << c.mode;
        EXPECT_EQ(control.done.load(), c.done) << c.mode;
        EXPECT_EQ(control.total.load(), c.total) << c.mode;
        EXPECT_EQ(IdentityCaches(folder), c.caches) << c.mode;
    }
}

// The task runs on the real asynchronous loader, which is started only once the requests are in.
TEST_F(EffectCacheTasksTest, TheTaskBuildsOnTheLoaderOneBuildAtATime) {
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
    EffectCacheBuildData& task = EffectCacheBuildData::Instance();
    const auto waitUntilIdle = [&task] {
        // Waits for at most 1000 * 10 ms, about ten seconds, so a build that never ends fails the
        // test and does not hang it.
        for (int i = 0; i < 1000 && task.IsRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !task.IsRunning();
    };
    const std::string folder = res.folder.File("task");
    ASSERT_TRUE(task.Request(effects, folder.c_str(), "two.xml", 0));
    // The loader has not been started, so the first request is certain to be pending still and
    // this one must be refused.
    EXPECT_FALSE(task.Request(effects, folder.c_str(), "list.xml", 0));
    EXPECT_EQ(task.GetFraction(), 0.0f);
    loader.Start(nullptr);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(task.GetFraction(), 1.0f);
    EXPECT_EQ(IdentityCaches(folder), "9");
    EXPECT_FALSE(log.Contains("Create effect cache failed."));

    // A cancelled request and a missing list both fail, and the build is over all the same.
    const std::string cancelled = res.folder.File("cancelled");
    // With the loader stopped, the next request stays queued until Cancel has been called. On a
    // running loader the build might finish first.
    loader.Stop();
    ASSERT_TRUE(task.Request(effects, cancelled.c_str(), "two.xml", 0));
    task.Cancel();
    loader.Start(nullptr);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(IdentityCaches(cancelled), "absent");
    EXPECT_EQ(log.Count("Create effect cache failed."), 1U);
    // The loader is still running from the cancelled request, so this one needs no new start.
    ASSERT_TRUE(task.Request(effects, folder.c_str(), "missing.xml", 0));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(log.Count("Create effect cache failed."), 2U);
    // A fraction of 1 means that the build is over, not that it succeeded; the failure shows in
    // the log count.
    EXPECT_EQ(task.GetFraction(), 1.0f);
    loader.Stop();
    // The loader is a local object, so the interface must be cleared before it goes out of scope.
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
}

// A build the loader drops before it ran no longer counts as running: the next request is taken.
TEST_F(EffectCacheTasksTest, ABuildDroppedUnrunTakesTheNextRequest) {
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
    EffectCacheBuildData& task = EffectCacheBuildData::Instance();
    const std::string folder = res.folder.File("dropped");
    ASSERT_TRUE(task.Request(effects, folder.c_str(), "two.xml", 0));
    // Dropped here by its owner and further down by emptying the whole queue. The loader has not
    // been started, so neither request can have run before it is dropped.
    loader.CancelTasksFor(&task);
    EXPECT_FALSE(task.IsRunning());
    ASSERT_TRUE(task.Request(effects, folder.c_str(), "two.xml", 0));
    loader.ClearQueue();
    EXPECT_FALSE(task.IsRunning());
    // The third request is let through and must give all 9 variants, which shows that the two
    // dropped ones left nothing behind that hinders a build.
    ASSERT_TRUE(task.Request(effects, folder.c_str(), "two.xml", 0));
    loader.Start(nullptr);
    for (int i = 0; i < 1000 && task.IsRunning(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(IdentityCaches(folder), "9");
    loader.Stop();
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
}

TEST_F(EffectCacheTasksTest, TheSeparateCacheNamesEveryEffectBuiltSinceItsList) {
    SeparateEffectCache separate(effects);
    const std::string folder = res.folder.File("separate");
    EXPECT_FALSE(separate.CacheEffect(1)) << "no list yet";
    EXPECT_FALSE(separate.Save(folder.c_str()));
    EXPECT_FALSE(separate.SetListFile("missing.xml"));
    EXPECT_TRUE(log.Contains("[shader] Effect cache list missing.xml cannot be read!"));
    ASSERT_TRUE(separate.SetListFile("two.xml"));
    // Each pair is an index and the result count expected after it. Indices start at 1, so 0, 3
    // and -1 are refused and leave the count alone. Index 2 adds the 2 variants of the second
    // effect, then index 1 adds 7 and makes 9.
    const std::vector<std::pair<int32_t, size_t>> steps = {{0, 0}, {3, 0}, {2, 2}, {1, 9}, {-1, 9}};
    for (const auto& [index, results] : steps) {
        EXPECT_EQ(separate.CacheEffect(index), index == 1 || index == 2) << index;
        EXPECT_EQ(separate.GetResultCount(), results) << index;
    }
    EXPECT_TRUE(log.Contains("[shader] No effect 3 in the effect cache list!"));
    ASSERT_TRUE(separate.Save(folder.c_str()));
    EXPECT_EQ(IdentityCaches(folder), "9");
    EXPECT_EQ(XmllintXPath(folder + "/cache_identity", "count(/Zubo/Effects/file)"), "2");
    // Saving through the separate cache sets the same flag on the manager as BuildCache does.
    EXPECT_TRUE(effects.IsIdentityWritten());
    // A new list starts afresh.
    ASSERT_TRUE(separate.SetListFile("list.xml"));
    EXPECT_EQ(separate.GetResultCount(), 0U);
}

// The first run builds the cache in a process of its own; this one then makes the effect from the
// written entry, although its source no longer compiles.
TEST_F(EffectCacheTasksTest, ASecondRunReadsTheEffectTheFirstOneWrote) {
    res.folder.Write("fx/cached.zfx",
                     "float4 Rim = (1.0, 0.0, 0.0, 1.0);\n"
                     "technique Main { pass P0 { VertexShader = \"plain.vs\" vs_3_0 VSMain; "
                     "PixelShader = \"plain.ps\" ps_3_0 PSMain; } }\n");
    res.folder.Write("fx/define_template/cached.zfx.json",
                     R"({"__check_code__": "00112233445566778899AABBCCDDEEFF",)"
                     R"( "USE_RIM": {"type": "eitheror", "cache": true, "default": 0}})");
    res.folder.Write("cached.xml", "<List><Effects><e Name='fx\\cached.zfx'/></Effects></List>");
    fx::EffectStore& store = fx::EffectStore::Instance();
    // The store is shared by the whole process, so the cache and behavior set here are taken back
    // at the end of the test. Both must be in place before the fork, as the child works with a
    // copy of them.
    store.SetEffectCache(std::make_shared<EffectCacheSL>(res.folder.File(EffectCacheSL::kPackageFolder), ""));
    store.SetBehavior(fx::kCacheReadEffects | fx::kCacheWriteEffects | fx::kCacheReadPipelines |
                      fx::kCacheWritePipelines);
    const std::string folder = res.folder.File("first_run");
    // Forked, so that the first run writes into this test's folder.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The "fast" style runs the statement straight in the forked child. The "threadsafe" style
    // would start the test again in a new process, and SetUp would run there a second time.
    GTEST_FLAG_SET(death_test_style, "fast");
    // _Exit ends the child without running destructors or exit handlers, so it does not tear down
    // the fixture it shares with the parent. What the child builds in memory is lost to the
    // parent, which sees the exit code and the files alone.
    EXPECT_EXIT(std::_Exit(EffectCacheBuilder(effects).BuildCache(folder.c_str(), "cached.xml", 0) ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    // The effect source lists no supported macros, so there are two variants, as for single.zfx:
    // the effect itself and its one empty combination.
    EXPECT_EQ(IdentityCaches(folder), "2");
    const std::filesystem::path entries = res.folder.File("effect_cache/fx/cached.zfx");
    ASSERT_TRUE(std::filesystem::is_directory(entries));
    std::map<std::string, int> kinds;
    for (const auto& entry : std::filesystem::directory_iterator(entries)) {
        ++kinds[entry.path().extension().string()];
    }
    // Although the identity names two variants, one file of each kind is expected, so the two do
    // not get entries of their own.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{".pipe", 1}, {".zfxo", 1}}));

    // From here on the source is cut off in the middle of a pass, so an effect that still loads
    // must have come from the entry.
    res.folder.Write("fx/cached.zfx", "technique Main { pass P0 { VertexShader = ");
    Effect* cached = effects.CreateObj("fx/cached.zfx", nullptr, std::shared_ptr<fx::PipelineContext>());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GetFxEffect()->GetChildCount(), 1U);
    cached->Release();
    // Later tests use the same store, so caching is switched off and the cache, which lies in this
    // test's folder, is taken out.
    store.SetBehavior(0);
    store.SetEffectCache(nullptr);
}

}  // namespace
}  // namespace zubo::render
