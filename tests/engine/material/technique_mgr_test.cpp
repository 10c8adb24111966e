#include <gtest/gtest.h>
#include <murmurhash.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/material/effect_technique.h"
#include "engine/material/technique_map_reader.h"
#include "engine/material/technique_mgr.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/thread_kind.h"
#include "engine/render/i_texture.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::StandInHost;
using material_test::TechniqueFixtures;

// The one manager over the fixtures; every test starts from a fresh Init and ends with Shutdown.
class TechniqueMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Initialize(device::DeviceParams{}));
        manager.SetHost(&host);
        manager.SetAllowCreation(true);
        manager.SetTechniqueCache(true);
        manager.SetTechniqueMapOn(false);
        manager.SetMacroStatisticState(false);
        manager.SetMacroStatisticLevel(0);
        manager.ClearMacroStatistics();
        manager.Init();
        log.Clear();
    }
    void TearDown() override {
        manager.Shutdown();
        manager.SetHost(nullptr);
    }

    ITechnique* Create(const char* file, const char* name, ShaderMacro* macros = nullptr) {
        return manager.CreateEffect(file, name, macros, false, "");
    }
    static int32_t Count(ITechnique* technique) { return static_cast<Technique*>(technique)->GetReferenceCount(); }

    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    StandInHost host{device, TechniqueFixtures()};
    TechniqueMgr& manager = TechniqueMgr::Instance();
};

TEST_F(TechniqueMgrTest, SameRequestSharesOneTechnique) {
    ITechnique* first = Create("fx/lit.zfx", "Main");
    ITechnique* second = Create("fx/lit.zfx", "Main");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Count(first), 2);
    EXPECT_EQ(std::string(first->GetName()), "fx/lit.zfx::Main");
    EXPECT_TRUE(log.Contains("[shader] *** TechniqueMgr::CreateEffect, filename: fx/lit.zfx, tech name: Main."));
    first->Release();
    second->Release();
}

TEST_F(TechniqueMgrTest, AnotherMacroKeyOrLevelMakesAnotherTechnique) {
    ShaderMacro fog;
    fog.DeclareMacro("USE_FOG", "TRUE");
    ITechnique* plain = Create("fx/lit.zfx", "Main");
    ITechnique* fogged = Create("fx/lit.zfx", "Main", &fog);
    host.shadingLevel = 5;
    ITechnique* leveled = Create("fx/lit.zfx", "Main");
    EXPECT_NE(plain, fogged);
    EXPECT_NE(plain, leveled);
    EXPECT_NE(fogged, leveled);
    EXPECT_EQ(std::string(fogged->GetMacros()->GetMacro("USE_FOG")), "TRUE");
    EXPECT_EQ(static_cast<Technique*>(leveled)->GetMacroKey(), static_cast<Technique*>(plain)->GetMacroKey() + 5);
    for (ITechnique* technique : {plain, fogged, leveled}) {
        technique->Release();
    }
}

TEST_F(TechniqueMgrTest, CachedTechniqueComesBackWithoutReloading) {
    ITechnique* first = Create("fx/lit.zfx", "Main");
    first->Release();
    const int loads = host.effects.Loads();
    ITechnique* again = Create("fx/lit.zfx", "Main");
    EXPECT_EQ(again, first);
    EXPECT_EQ(Count(again), 1);
    EXPECT_EQ(host.effects.Loads(), loads);
    again->Release();
}

// With the cache off the last release deletes the technique (ASan sees the memory go), and the next
// request loads it again.
TEST_F(TechniqueMgrTest, CacheOffDeletesAtTheLastRelease) {
    manager.SetTechniqueCache(false);
    ITechnique* first = Create("fx/lit.zfx", "Main");
    const uint32_t serial = static_cast<Technique*>(first)->GetSerial();
    first->Release();
    const int loads = host.effects.Loads();
    ITechnique* again = Create("fx/lit.zfx", "Main");
    EXPECT_EQ(host.effects.Loads(), loads + 1);
    EXPECT_GT(static_cast<Technique*>(again)->GetSerial(), serial);
    again->Release();
}

TEST_F(TechniqueMgrTest, PurgeDeletesOnlyUnheldTechniques) {
    ITechnique* held = Create("fx/lit.zfx", "Main");
    Create("fx/prepass.zfx", "Main")->Release();
    manager.PurgeUnused();
    const int loads = host.effects.Loads();
    EXPECT_EQ(Create("fx/lit.zfx", "Main"), held);
    ITechnique* reloaded = Create("fx/prepass.zfx", "Main");
    EXPECT_EQ(host.effects.Loads(), loads + 1);
    for (ITechnique* technique : {held, held, reloaded}) {
        technique->Release();
    }
}

TEST_F(TechniqueMgrTest, CreationOffServesOnlyFiledTechniques) {
    ITechnique* filed = Create("fx/lit.zfx", "Main");
    manager.SetAllowCreation(false);
    EXPECT_EQ(Create("fx/prepass.zfx", "Main"), nullptr);
    EXPECT_TRUE(log.Contains("[shader] Technique fx/prepass.zfx::Main is not found!"));
    EXPECT_EQ(Create("fx/lit.zfx", "Main"), filed);
    filed->Release();
    filed->Release();
}

TEST_F(TechniqueMgrTest, PreloadRequestsDoNotCreate) {
    EXPECT_EQ(manager.CreateEffect("fx/lit.zfx", "Main", nullptr, true, ""), nullptr);
    ITechnique* made = Create("fx/lit.zfx", "Main");
    EXPECT_EQ(manager.CreateEffect("fx/lit.zfx", "Main", nullptr, true, ""), made);
    made->Release();
    made->Release();
}

TEST_F(TechniqueMgrTest, FailedLoadFilesOnePlaceholder) {
    ITechnique* first = Create("fx/lit.zfx", "Missing");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaceholder());
    EXPECT_EQ(first->GetKind(), 1U);
    EXPECT_EQ(std::string(first->GetName()), "fx/lit.zfx::Missing");
    EXPECT_EQ(log.Count("[shader] Technique fx/lit.zfx::Missing is not found!"), 1U);
    EXPECT_FALSE(log.Contains("is empty")) << "the placeholder asks for the default effect by its name";
    ITechnique* second = Create("fx/lit.zfx", "Missing");
    EXPECT_EQ(second, first);
    EXPECT_EQ(log.Count("[shader] Technique fx/lit.zfx::Missing is not found!"), 1U);
    first->Release();
    second->Release();
}

TEST_F(TechniqueMgrTest, SimpleTechniqueMacrosFollowTheModes) {
    ITechnique* simple = manager.CreateSimpleTechnique(2, 14);
    ASSERT_NE(simple, nullptr);
    EXPECT_FALSE(simple->IsPlaceholder());
    ShaderMacro::Pairs pairs;
    simple->GetMacros()->GetMacroPairs(pairs);
    std::vector<std::string> on;
    for (const auto& [name, value] : pairs) {
        if (value == "TRUE") {
            on.push_back(name);
        }
    }
    EXPECT_EQ(
        on, (std::vector<std::string>{"SEPARATE_ALPHA_TEX", "POSI_SCREEN", "REVERT_V", "MUL_TEXTURE", "MUL_CONSTANT"}));
    EXPECT_EQ(pairs.size(), 13U) << "twelve macros and the usage";
    ITechnique* again = manager.CreateSimpleTechnique(2, 14);
    ITechnique* other = manager.CreateSimpleTechnique(0, 1);
    EXPECT_EQ(again, simple);
    EXPECT_NE(other, simple);
    for (ITechnique* technique : {simple, again, other}) {
        technique->Release();
    }
}

TEST_F(TechniqueMgrTest, FullNamesSplitAtTheFirstDoubleColon) {
    EXPECT_EQ(manager.CreateEffectByFullName(nullptr, "fx/lit.zfx:Main", ""), nullptr);
    EXPECT_EQ(manager.CreateEffectByFullName(nullptr, (std::string(256, 'f') + "::Main").c_str(), ""), nullptr);
    ShaderMacro macros;
    macros.DeclareMacro("SP_QUALITY_LEVEL", "0");
    ITechnique* technique = manager.CreateEffectByFullName(&macros, "fx/lit.zfx::Main", "");
    ASSERT_NE(technique, nullptr);
    EXPECT_FALSE(technique->IsPlaceholder());
    EXPECT_EQ(std::string(macros.GetMacro("SP_QUALITY_LEVEL")), "2");
    technique->Release();
}

// Techniques asked for by file and name are built at the effect quality of the moment, as by full name.
TEST_F(TechniqueMgrTest, TechniquesDeclaringTheQualityTakeTheLevelOfTheMoment) {
    ShaderMacro macros;
    macros.DeclareMacro("SP_QUALITY_LEVEL", "0");
    host.shaderQualityLevel = 3;
    ITechnique* high = manager.CreateEffect("fx/lit.zfx", "Main", &macros, false, "");
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(std::string(macros.GetMacro("SP_QUALITY_LEVEL")), "3");
    host.shaderQualityLevel = 1;
    ITechnique* low = manager.CreateEffect("fx/lit.zfx", "Main", &macros, false, "");
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(std::string(macros.GetMacro("SP_QUALITY_LEVEL")), "1");
    EXPECT_NE(low, high);
    ShaderMacro undeclared;
    ITechnique* plain = manager.CreateEffect("fx/lit.zfx", "Main", &undeclared, false, "");
    EXPECT_EQ(undeclared.GetMacro("SP_QUALITY_LEVEL"), nullptr) << "only a declared macro takes the level";
    for (ITechnique* technique : {high, low, plain}) {
        if (technique != nullptr) {
            technique->Release();
        }
    }
}

TEST_F(TechniqueMgrTest, StatisticsKeepTheHighestLevel) {
    manager.SetMacroStatisticState(true);
    std::vector<ITechnique*> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(Create("fx/lit.zfx", "Main"));
    }
    ASSERT_EQ(manager.GetMacroStatistics().size(), 1U);
    EXPECT_EQ(manager.GetMacroStatistics()[0].count, 3U);
    EXPECT_EQ(manager.GetMacroStatistics()[0].level, "LEVEL0");
    manager.SetMacroStatisticLevel(1);
    held.push_back(Create("fx/lit.zfx", "Main"));
    EXPECT_EQ(manager.GetMacroStatistics()[0].count, 1U);
    EXPECT_EQ(manager.GetMacroStatistics()[0].level, "LEVEL1");
    manager.SetMacroStatisticLevel(0);
    held.push_back(Create("fx/lit.zfx", "Main"));
    EXPECT_EQ(manager.GetMacroStatistics()[0].count, 1U);
    EXPECT_EQ(manager.GetMacroStatistics()[0].level, "LEVEL1");
    // Preload requests are not counted; a macro set is kept as a copy.
    ShaderMacro fog;
    fog.DeclareMacro("USE_FOG", "TRUE");
    held.push_back(Create("fx/lit.zfx", "Main", &fog));
    manager.CreateEffect("fx/prepass.zfx", "Main", nullptr, true, "");
    const auto statistics = manager.GetMacroStatistics();
    ASSERT_EQ(statistics.size(), 2U);
    size_t withMacros = 0;
    for (const auto& record : statistics) {
        withMacros += record.macros.size();
    }
    EXPECT_EQ(withMacros, 2U) << "USE_FOG and the usage";
    manager.ClearMacroStatistics();
    EXPECT_TRUE(manager.GetMacroStatistics().empty());
    for (ITechnique* technique : held) {
        technique->Release();
    }
}

// Threads of kind 104 and, for file names, the loader's mode leave no record.
TEST_F(TechniqueMgrTest, StatisticsSkipSomeRequesters) {
    manager.SetMacroStatisticState(true);
    common::SetThreadKind(104);
    ITechnique* first = Create("fx/lit.zfx", "Main");
    common::SetThreadKind(0);
    host.loaderMode = true;
    ITechnique* second = Create("fx/lit.zfx", "Main");
    host.loaderMode = false;
    EXPECT_TRUE(manager.GetMacroStatistics().empty());
    first->Release();
    second->Release();
}

TEST_F(TechniqueMgrTest, PreloadTechniquesKeepsAReference) {
    EXPECT_TRUE(manager.PreloadTechniques("fx/prepass.zfx", nullptr));
    EXPECT_FALSE(manager.PreloadTechniques("fx/none.zfx", nullptr));
    EXPECT_TRUE(manager.PreloadTechniques("fx/lit.zfx", "Main"));
    ITechnique* technique = Create("fx/prepass.zfx", "_TPRE_PASS");
    EXPECT_EQ(Count(technique), 2);
    technique->Release();
}

TEST_F(TechniqueMgrTest, MipmapDebugTextureIsLoadedOnce) {
    EXPECT_EQ(manager.GetMipmapDebugTexture(), nullptr);
    material_test::RecordingRenderer renderer;
    host.renderer = &renderer;
    ITexture* texture = manager.GetMipmapDebugTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName(), "common/textures/mipmap_debug.dds");
    EXPECT_EQ(manager.GetMipmapDebugTexture(), texture);
    EXPECT_EQ(renderer.textures.size(), 1U);
    manager.Shutdown();
    host.renderer = nullptr;
    manager.Init();
}

TEST_F(TechniqueMgrTest, DebugTechniquesByKind) {
    EXPECT_NE(manager.GetDebugTechnique(1), nullptr);
    EXPECT_NE(manager.GetDebugTechnique(2), nullptr);
    EXPECT_NE(manager.GetDebugTechnique(1), manager.GetDebugTechnique(2));
    EXPECT_EQ(manager.GetDebugTechnique(3), nullptr);
    host.debugViewMode = 6;
    EXPECT_EQ(manager.GetDebugTechnique(1), nullptr);
}

// Two full names of one 32-bit hash (found by birthday search with libmurmurhash's MurmurHash3) stay
// two techniques.
TEST_F(TechniqueMgrTest, NamesWhoseHashesCollideStayApart) {
    std::unordered_map<uint32_t, std::string> seen;
    std::string first;
    std::string second;
    for (int i = 0; second.empty(); ++i) {
        const std::string file = "fx/c" + std::to_string(i) + ".zfx";
        const std::string full = file + "::Main";
        uint32_t hash = 0;
        lmmh_x86_32(full.data(), static_cast<unsigned>(full.size()), 0x9747b28c, &hash);
        if (const auto [found, inserted] = seen.emplace(hash, file); !inserted) {
            first = found->second;
            second = file;
        }
    }
    ITechnique* a = Create(first.c_str(), "Main");
    ITechnique* b = Create(second.c_str(), "Main");
    ASSERT_NE(a, b);
    EXPECT_EQ(std::string(a->GetName()), first + "::Main");
    EXPECT_EQ(std::string(b->GetName()), second + "::Main");
    EXPECT_EQ(static_cast<Technique*>(a)->GetNameHash(), static_cast<Technique*>(b)->GetNameHash());
    EXPECT_EQ(Create(first.c_str(), "Main"), a);
    for (ITechnique* technique : {a, a, b}) {
        technique->Release();
    }
}

// Shutdown unfiles a technique a material still holds; its last release deletes it (ASan).
TEST_F(TechniqueMgrTest, TechniqueHeldAcrossShutdownIsReleasedCleanly) {
    ITechnique* held = Create("fx/lit.zfx", "Main");
    manager.Shutdown();
    EXPECT_TRUE(log.Contains("Technique fx/lit.zfx ref count is 1!"));
    EXPECT_STREQ(held->GetName(), "fx/lit.zfx::Main");
    held->Release();
    manager.Init();
}

// While nothing is shared each request makes its own technique; releasing the replaced one leaves the
// newer entry filed.
TEST_F(TechniqueMgrTest, LoaderModeSharesNothing) {
    manager.SetTechniqueCache(false);
    host.loaderMode = true;
    ITechnique* first = Create("fx/lit.zfx", "Main");
    ITechnique* second = Create("fx/lit.zfx", "Main");
    EXPECT_NE(first, second);
    first->Release();
    host.loaderMode = false;
    const int loads = host.effects.Loads();
    ITechnique* shared = Create("fx/lit.zfx", "Main");
    EXPECT_EQ(shared, second);
    EXPECT_EQ(host.effects.Loads(), loads);
    shared->Release();
    second->Release();
}

// The technique map in a real resource folder; xmllint checks the fixture is well-formed XML.
class TechniqueMapTest : public TechniqueMgrTest {
protected:
    void SetUp() override {
        const std::string fixture = TechniqueFixtures() + "/technique_map.xml";
        ASSERT_EQ(material_test::RunCommand(std::string(ZUBO_XMLLINT) + " --noout '" + fixture + "'").status, 0);
        std::ifstream in(fixture, std::ios::binary);
        res.Write("common/shader/technique_map.xml", std::string(std::istreambuf_iterator<char>(in), {}), 0);
        TechniqueMgrTest::SetUp();
        manager.SetTechniqueMapOn(true);
    }
    material_test::ResFolder res;
};

TEST_F(TechniqueMapTest, RedirectsSplitAtTheLastColon) {
    ITechnique* redirected = Create("fx/old.zfx", "Main");
    ASSERT_NE(redirected, nullptr);
    EXPECT_FALSE(redirected->IsPlaceholder());
    // The resource file system's normal form names it.
    EXPECT_STREQ(redirected->GetName(), "fx\\lit.zfx::Main");
    ITechnique* direct = Create("fx/lit.zfx", "Main");
    EXPECT_EQ(direct, redirected);
    // The file part keeps its drive colon: the request goes to "D:/fx/lit.zfx", which is not there.
    ITechnique* drive = Create("fx/drive.zfx", "Main");
    EXPECT_TRUE(log.Contains("[shader] Technique D:/fx/lit.zfx::Main is not found!"));
    // Values without a colon, or empty, leave the request as it was.
    ITechnique* unchanged = Create("fx/lit.zfx", "Old");
    EXPECT_TRUE(unchanged->IsPlaceholder());
    EXPECT_TRUE(log.Contains("[shader] Technique fx/lit.zfx::Old is not found!"));
    manager.SetTechniqueMapOn(false);
    ITechnique* off = Create("fx/old.zfx", "Main");
    EXPECT_TRUE(off->IsPlaceholder());
    for (ITechnique* technique : {redirected, direct, drive, unchanged, off}) {
        technique->Release();
    }
}

TEST_F(TechniqueMapTest, EntriesTooLongToReadWholeAreSkipped) {
    const auto entry = [](const std::string& from, const std::string& to) {
        return "<Redirect From=\"" + from + "\" To=\"" + to + "\" />";
    };
    const std::string longName(300, 'b');
    const std::string tooLong(2000, 'a');
    res.Write("map.xml",
              "<TechniqueMap>" + entry(tooLong + ":Main", "fx/lit.zfx:Main") +
                  entry("fx/old.zfx:Main", "fx/lit.zfx:" + tooLong) + entry(longName + ":Main", "fx/lit.zfx:Main") +
                  "</TechniqueMap>",
              0);
    const std::map<std::string, std::string> expected{{longName + ":Main", "fx/lit.zfx:Main"}};
    EXPECT_EQ(ReadTechniqueMap(res.resFiles, "map.xml"), expected);
}

}  // namespace
}  // namespace zubo::render
