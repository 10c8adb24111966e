// Effect and shader caches, technique preloading and macro statistics through the render module
// over the recording renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using Journal = std::vector<std::string>;

using EffectCacheTest = RenderModuleFixture;

// The renderer sees every entry with its path and items while the call lasts; the arrays built
// for them are freed on every path (the leak checker watches).
TEST_F(EffectCacheTest, PreloadRequestsForEveryDictionaryShape) {
    // One entry per dictionary keeps the expected line independent of dictionary order. An empty
    // list is a valid request: its path still reaches the renderer, with nothing after the colon.
    CheckCalls({
        {"render.preload_effect_cache({'a.fx': ['0000000000000010']})",
         "True",
         {"renderer PreloadEffectCache a.fx: 0000000000000010"}},
        {"render.preload_effect_cache({'a.fx': []})", "True", {"renderer PreloadEffectCache a.fx:"}},
        {"render.preload_effect_cache(dict([('a.fx', ['1', '2', '3'])]))",
         "True",
         {"renderer PreloadEffectCache a.fx: 1 2 3"}},
    });
    // The script builds the expected text from the very dictionary it passes on, so the test holds
    // whichever of the two paths the interpreter yields first.
    ASSERT_TRUE(
        Exec("two = {'a.fx': ['1'], 'b.fx': ['2', '3']}\n"
             "expected = '; '.join('%s: %s' % (k, ' '.join(v)) for k, v in two.items())\n"));
    // Lines from the calls above would otherwise sit at index 0, which is read below.
    renderer.journal.clear();
    EXPECT_EQ(Eval("render.preload_effect_cache(two)"), "True");
    // Eval gives the repr of a string, hence the single quotes put around the journal line.
    EXPECT_EQ(Eval("'renderer PreloadEffectCache ' + expected"), "'" + renderer.journal.at(0) + "'")
        << "entries follow the dictionary's own order";
    // A refusal by the renderer comes back as False rather than as an exception, and the call is
    // still recorded.
    renderer.answer = false;
    CheckCalls({{"render.preload_effect_cache({'a.fx': ['1']})", "False", {"renderer PreloadEffectCache a.fx: 1"}}});
}

// A refusal must come before the renderer is reached, even when an earlier entry or item of the
// same request was good.
TEST_F(EffectCacheTest, BadPreloadRequestsCallNothing) {
    const struct {
        const char* call;
        const char* error;
        // Null where only the exception is checked; otherwise the text whose count in the log must
        // grow by exactly one.
        const char* logged;
    } cases[] = {
        {"render.preload_effect_cache(['a.fx'])", "preload_effect_cache needs dict as param", nullptr},
        {"render.preload_effect_cache({})", "preload_effect_cache with param size 0.", nullptr},
        {"render.preload_effect_cache({1: ['1']})", "Effect path must be string type.", nullptr},
        {"render.preload_effect_cache({'a.fx': ('1',)})", "Effect cache items must be list",
         "Effect cache items must be list"},
        {"render.preload_effect_cache({'a.fx': ['1', 2]})", "Effect cache item must be string",
         "Effect cache item must be string"},
        {"render.preload_effect_cache(collections.OrderedDict([('a.fx', ['1', '2']), ('b.fx', ('3',))]))",
         "Effect cache items must be list", "Effect cache items must be list"},
    };
    // The last case names collections.OrderedDict. Its fixed order makes sure the good entry a.fx
    // is read before the bad b.fx, so the refusal comes halfway through the request.
    ASSERT_TRUE(Exec("import collections"));
    for (const auto& c : cases) {
        // Two cases log the same text, so a total would be 1 for one and 2 for the other; the
        // growth is compared instead.
        const size_t before = c.logged != nullptr ? harness.log.Count(c.logged) : 0;
        EXPECT_EQ(Eval(c.call), std::string("<error: exceptions.TypeError: ") + c.error + ">") << c.call;
        if (c.logged != nullptr) {
            EXPECT_EQ(harness.log.Count(c.logged), before + 1) << c.call;
        }
    }
    EXPECT_TRUE(renderer.journal.empty());
}

TEST_F(EffectCacheTest, CachesAndSwitches) {
    // A string as first argument goes to the file call and a dictionary to the macro call, where
    // 'B': ('1', '2') becomes "B=1,2,;" and an empty tuple becomes "A=;". Any flag left out
    // arrives as 0. The number 5 is neither form: the answer is None and the renderer hears
    // nothing. A technique left out of pre_load_effect arrives as null.
    CheckCalls({
        {"render.get_preload_effect_cache_progress()", "(3, 8)", {}},
        {"render.create_effect_cache('effects.txt', 'pc', 'hlsl')",
         "None",
         {"renderer CreateEffectCacheFromFile effects.txt pc hlsl 0"}},
        {"render.create_effect_cache({'B': ('1', '2'), 'A': ()}, 'pc', 'glsl', 3)",
         "None",
         {"renderer CreateEffectCache A=;B=1,2,; pc glsl 3"}},
        {"render.create_effect_cache(5, 'pc', 'glsl')", "None", {}},
        {"render.get_create_effect_cache_progress()", "0.5", {}},
        {"render.set_separate_cache_file('sep.bin')", "None", {"renderer SetSeparateCacheFile sep.bin"}},
        {"render.cache_shader_separate(7)", "None", {"renderer CacheShaderSeparate 7"}},
        {"render.save_cached_shaders('cache')", "None", {"renderer SaveCachedShaders cache"}},
        {"render.set_binary_cache_bahavior(2)", "True", {"renderer SetBinaryCacheBehavior 2"}},
        {"render.enable_technique_cache(1)", "None", {"renderer EnableTechniqueCache 1"}},
        {"render.enable_technique_map(0)", "None", {"renderer EnableTechniqueMap 0"}},
        {"render.reload_all_materials()", "None", {"renderer ReloadAllMaterials"}},
        {"render.pre_load_effect('a.fx')", "True", {"renderer PreLoadEffect a.fx null"}},
        {"render.pre_load_effect('a.fx', 'tech')", "True", {"renderer PreLoadEffect a.fx tech"}},
        {"render.set_binary_cache_bahavior('2')", "<error: exceptions.TypeError: an integer is required>", {}},
    });
}

// The three cases break the key, the container of the values and a single value in turn. In ('a',
// 1) the first value is good, so the check has to go through the whole tuple.
TEST_F(EffectCacheTest, MacroSetErrorsAreLoggedAndRaised) {
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"render.create_effect_cache({1: ('a',)}, 'pc', 'glsl')",
         "Only PyDict with string keys can be converted to Shader Macro."},
        {"render.create_effect_cache({'A': ['a']}, 'pc', 'glsl')",
         "Only PyDict with tuple values can be converted to Shader Macro."},
        {"render.create_effect_cache({'A': ('a', 1)}, 'pc', 'glsl')", "Macro value must be String."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), std::string("<error: exceptions.TypeError: ") + c.error + ">") << c.call;
        // Each text belongs to one case only, so the total count can be compared without taking it
        // beforehand.
        EXPECT_EQ(harness.log.Count(c.error), 1u) << c.call;
    }
    EXPECT_TRUE(renderer.journal.empty());
}

TEST_F(EffectCacheTest, PreLoadTechPairsNamesWithValues) {
    // The callback keeps its arguments and its thread's name, so one look at the list shows how
    // often it ran, with what and where.
    ASSERT_TRUE(
        Exec("import threading\nheard = []\ndef done(*args): heard.append((args, "
             "threading.current_thread().name))\n"));
    // Names and values alternate in the list. Of three strings, A takes 1, and B, which has no
    // value after it, is left out.
    EXPECT_EQ(Eval("render.pre_load_tech('a.fx::tech', ['A', '1', 'B'], done)"), "None");
    // The renderer has been called before Step runs; the callback is checked only after it.
    EXPECT_EQ(renderer.journal, Journal{"renderer PreLoadTech a.fx::tech (A, 1)"});
    Step();
    EXPECT_EQ(Eval("heard"), "[((), 'MainThread')]");
    EXPECT_EQ(Events(), 0u);

    // The whole journal is compared below, so the first request's line has to go.
    renderer.journal.clear();
    EXPECT_EQ(Eval("render.pre_load_tech('b.fx::t', ['A', '1', 'B', '2'])"), "None");
    EXPECT_EQ(renderer.journal, Journal{"renderer PreLoadTech b.fx::t (A, 1)(B, 2)"});
    Step();
    EXPECT_EQ(Events(), 0u) << "without a callback the event calls nothing";
}

// A tuple in place of the list is passed over without an error, while a list with a value that is
// not a string raises, and so does leaving the argument out.
TEST_F(EffectCacheTest, PreLoadTechWithoutAListPostsNothing) {
    CheckCalls({
        {"render.pre_load_tech('a.fx::tech', ('A', '1'))", "None", {}},
        {"render.pre_load_tech('a.fx::tech', ['A', 1])",
         "<error: exceptions.TypeError: pre_load_tech macro names and values must be strings>",
         {}},
        {"render.pre_load_tech('a.fx::tech')",
         "<error: exceptions.TypeError: function takes at least 2 arguments (1 given)>",
         {}},
    });
    EXPECT_EQ(Events(), 0u);
}

TEST_F(EffectCacheTest, MacroStatisticsAreFlattened) {
    // Each record becomes a list of three: the name, the macros, the last number. Names and values
    // are laid out in one flat list that ends with the level as text, so {A=1, B=2}, 3, 7 gives
    // ['A', '1', 'B', '2', 'LEVEL3'] and 7. Without macros the level entry stands alone.
    renderer.macroStatistics = {{"a.fx::tech", {{"A", "1"}, {"B", "2"}}, 3, 7}, {"b.fx::t", {}, 0, 1}};
    CheckCalls({
        {"render.get_macro_statistic_info()",
         "[['a.fx::tech', ['A', '1', 'B', '2', 'LEVEL3'], 7], ['b.fx::t', ['LEVEL0'], 1]]",
         {}},
        {"render.get_macro_statistic_engine_version_no()", "1", {}},
        {"render.clear_macro_statistic_info()", "True", {"renderer ClearMacroStatistics"}},
        {"render.set_macro_statistic_state(1)", "True", {"renderer SetMacroStatisticState 1"}},
        {"render.set_macro_statistic_level(2)", "True", {"renderer SetMacroStatisticLevel 2"}},
        {"render.set_hdr_pipeline_macros_enable(0)", "True", {"renderer SetHdrPipelineMacrosEnable 0"}},
        {"render.set_internal_rebuild_tech_async_state(1)", "True", {"renderer SetInternalRebuildTechAsync 1"}},
        {"render.set_per_frame_force_set_thread_context(1)", "True", {"renderer SetPerFrameForceThreadContext 1"}},
        {"render.set_thread_context(5)", "True", {"renderer SetThreadContext 5"}},
        {"render.get_thread_context()", "2", {}},
    });
}

}  // namespace
}  // namespace zubo::python::testing
