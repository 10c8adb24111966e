#include "engine/material/effect_cache_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/material/effect_cache_identity.h"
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
        EffectCacheIdentity::Instance().Clear();
        res.folder.Write("fx/plain.vs", "vertex");
        res.folder.Write("fx/plain.ps", "pixel");
        res.folder.Write(
            "fx/multi.zfx",
            "string GlobalParameter < string SasSuportedMacros = \"U LEVEL C LOW;U FOG C FALSE;\"; > = \"\";\n"
            "technique Main { pass P0 { VertexShader = \"plain.vs\" vs_3_0 VSMain; "
            "PixelShader = \"plain.ps\" ps_3_0 PSMain; } }\n");
        res.folder.Write("list.xml", "<List><Effects><e Name='fx\\multi.zfx'/></Effects></List>");
        MacroTable::Instance().LoadFromMap({{"LEVEL", {"1", "2", "3"}}, {"FOG", {"0", "1"}}});
    }
};

TEST_F(EffectCacheBuilderTest, EveryCombinationOfTheAllowedValuesIsCompiled) {
    EffectCacheBuilder::Results results;
    effects.CreateAllEffect("fx/multi.zfx", results);
    EXPECT_EQ(results.size(), 1U + 6U);
    EXPECT_TRUE(log.Contains("Creating all effect fx/multi.zfx, estimated num: 6"));
    EXPECT_TRUE(log.Contains("createalleffect(fx/multi.zfx), total num :6"));
    EXPECT_TRUE(log.Contains("total time cast: "));
    std::set<std::pair<uint32_t, uint32_t>> distinct(results.begin(), results.end());
    EXPECT_EQ(distinct.size(), 7U);
    EXPECT_EQ(effects.GetEffectCount(), 0U);
}

TEST_F(EffectCacheBuilderTest, AMacroWithoutValuesGivesNoVariant) {
    MacroTable::Instance().LoadFromMap({{"LEVEL", {"1", "2", "3"}}});
    EffectCacheBuilder::Results results;
    effects.CreateAllEffect("fx/multi.zfx", results);
    EXPECT_EQ(results.size(), 1U);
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
    EXPECT_FALSE(effects.SaveCacheList(list.c_str()));
    effects.SetKeepEffects(true);
    Effect* held = effects.CreateObj("fx/multi.zfx", nullptr, std::shared_ptr<fx::PipelineContext>());
    ASSERT_TRUE(effects.SaveCacheList(list.c_str()));
    EXPECT_EQ(XmllintXPath(list, "count(/Zubo/Caches/file)"), "1");
    EXPECT_EQ(XmllintXPath(list, "string(/Zubo/Caches/file/@FileId)"), std::to_string(held->GetCacheIds().first));
    EXPECT_EQ(XmllintXPath(list, "string(/Zubo/Caches/file/@MacroId)"), std::to_string(held->GetCacheIds().second));
    held->Release();
}

}  // namespace
}  // namespace zubo::render
