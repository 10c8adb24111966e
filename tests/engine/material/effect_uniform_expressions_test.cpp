/*
 * Runs uniform expressions from a serialized file next to an effect to the values they leave in a
 * parameter table. The helpers build the file's bytes and a table with the result arrays; a test
 * writes the file into the resource folder, creates the effect, which picks the file up, and then
 * updates the table. Damaged files must cost the effect its expressions but not its creation. The
 * last test reads the render context directly, without an effect. Tables and effects are released
 * by hand at the end of each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_expression_kinds.h"
#include "engine/fx/vespra_name.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/render_effect.h"
#include "engine/material/zubo_material_render_context.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/effect_mgr_test_support.h"

namespace zubo::render {
namespace {

uint32_t ParamHash(const char* name) { return common::HashString(name); }

// Scalars: the time and 5; vectors: the parameter "Tint" (default 9s) and (1, 2, 3, 4).
std::string CountingExpressionFile() {
    const float nine[4] = {9, 9, 9, 9};
    const float five[4] = {5, 0, 0, 0};
    const float counting[4] = {1, 2, 3, 4};
    Vespra::UniformExpressionSet sets;
    // The position in a list is the position in the result: the time lands in scalar 0 and the
    // constant in scalar 1. The constant is given one component, so the zeros behind the 5 are
    // padding.
    sets.scalars = {Vespra::MakeTime(false), Vespra::MakeConstant(five, 1)};
    sets.vectors = {Vespra::MakeVectorParameter("Tint", nine), Vespra::MakeConstant(counting, 4)};
    Vespra::MemoryWriter writer;
    EXPECT_TRUE(Vespra::SerializeExpressionSet(writer, sets));
    // Built from a range, because the bytes may contain zeros that would end a C string.
    return std::string(writer.Bytes().begin(), writer.Bytes().end());
}

// The result parameters and, when wanted, the parameter the vector expression reads.
ParamTable* Target(bool withTint) {
    // The caller owns the returned table and must release it.
    ParamTable* table = ParamTable::Create();
    table->AddParam("ScalarUniformExpressions", 0, kParamFloatArray, 2);
    // Sizes count floats, not vectors: 8 holds the two vector results of four floats each.
    table->AddParam("VectorUniformExpressions", 0, kParamFloat4Array, 8);
    if (withTint) {
        table->AddParam("Tint", 0, kParamFloat4, 4);
        const float tint[4] = {0.5f, 0.25f, 0.125f, 1.0f};
        table->SetVector4(ParamHash("Tint"), tint);
    }
    return table;
}

class EffectUniformExpressionsTest : public material_test::EffectMgrFixture {
protected:
    void SetUp() override {
        EffectMgrFixture::SetUp();
        res.folder.Write("fx/plain.vs", "vertex");
        res.folder.Write("fx/plain.ps", "pixel");
        res.folder.Write("fx/ue.zfx",
                         "technique Main { pass P0 { VertexShader = \"plain.vs\" vs_3_0 VSMain; "
                         "PixelShader = \"plain.ps\" ps_3_0 PSMain; } }\n");
    }
    Effect* Create() { return effects.CreateObj("fx/ue.zfx", nullptr, std::shared_ptr<fx::PipelineContext>()); }
};

TEST_F(EffectUniformExpressionsTest, ResultsAreWrittenIntoTheTable) {
    // The file must exist before the effect is created, and shares its path up to the extension.
    res.folder.Write("fx/ue.ues", CountingExpressionFile());
    // Milliseconds on the host, seconds in the expression: 2500 becomes 2.5 in scalar 0.
    host.timeMs = 2500.0;
    Effect* effect = Create();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->HasUniformExpressions());
    ParamTable* target = Target(true);
    effect->UpdateUniformExpressions(target);
    float scalars[2] = {};
    ASSERT_TRUE(target->GetFloats(ParamHash("ScalarUniformExpressions"), scalars, 2));
    EXPECT_EQ(scalars[0], 2.5f);
    EXPECT_EQ(scalars[1], 5.0f);
    float vectors[8] = {};
    ASSERT_TRUE(target->GetVectorArray(ParamHash("VectorUniformExpressions"), vectors, 2));
    // The first four floats are the table's Tint, which wins over the default of 9s; the next four
    // are the constant vector.
    EXPECT_EQ(std::vector<float>(vectors, vectors + 8), (std::vector<float>{0.5f, 0.25f, 0.125f, 1, 1, 2, 3, 4}));

    // With no Tint in the table the expression falls back to its default, so vector 0 becomes four
    // 9s. The same effect serves both tables, so nothing of the first result may stick to it.
    ParamTable* withoutTint = Target(false);
    effect->UpdateUniformExpressions(withoutTint);
    ASSERT_TRUE(withoutTint->GetVectorArray(ParamHash("VectorUniformExpressions"), vectors, 2));
    EXPECT_EQ(std::vector<float>(vectors, vectors + 4), (std::vector<float>{9, 9, 9, 9}));
    target->Release();
    withoutTint->Release();
    effect->Release();
}

// Cutting three bytes off the end is enough to refuse the whole file, not just its last
// expression. The effect is still created, and updating a table through it is allowed.
TEST_F(EffectUniformExpressionsTest, AShortFileLeavesTheEffectWithoutExpressions) {
    const std::string whole = CountingExpressionFile();
    res.folder.Write("fx/ue.ues", whole.substr(0, whole.size() - 3));
    Effect* effect = Create();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->HasUniformExpressions());
    EXPECT_TRUE(log.Contains("[shader] uniform expression file fx"));
    ParamTable* target = Target(true);
    effect->UpdateUniformExpressions(target);
    // Starts at 1 so that a read which writes nothing would be noticed.
    float scalars[2] = {1, 1};
    ASSERT_TRUE(target->GetFloats(ParamHash("ScalarUniformExpressions"), scalars, 2));
    EXPECT_EQ(scalars[0], 0.0f);
    target->Release();
    effect->Release();
}

TEST_F(EffectUniformExpressionsTest, AStringLongerThanTheFileIsRefusedBeforeItIsSized) {
    // One scalar parameter expression whose name claims four gigabytes.
    std::string bytes("\x01\x00\x00\x00\x13\xF0\xFF\xFF\xFF", 9);
    // Three characters follow where the name should be, far fewer than it claims. The reader has
    // to compare the length with what is left of the file before it allocates. The explicit length
    // of 9 above keeps the zero bytes, at which a plain literal would end.
    res.folder.Write("fx/ue.ues", bytes + "abc");
    Effect* effect = Create();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->HasUniformExpressions());
    effect->Release();
}

TEST_F(EffectUniformExpressionsTest, TheContextReadsTheTableAndTheRenderersTime) {
    ParamTable* table = Target(true);
    table->AddParam("Gloss", 0, kParamFloat, 1);
    table->SetFloat(ParamHash("Gloss"), 0.75f);
    ZuboMaterialRenderContext context(*table);
    // Marker values: a lookup that fails must return false and leave the output alone, so a caller
    // can fill in a default beforehand.
    float vector[4] = {7, 7, 7, 7};
    EXPECT_FALSE(context.GetVectorParameter(ParamHash("Missing"), vector));
    EXPECT_EQ(std::vector<float>(vector, vector + 4), (std::vector<float>{7, 7, 7, 7}));
    EXPECT_TRUE(context.GetVectorParameter(ParamHash("Tint"), vector));
    EXPECT_EQ(vector[1], 0.25f);
    float scalar = 3;
    EXPECT_FALSE(context.GetScalarParameter(ParamHash("Missing"), scalar));
    EXPECT_EQ(scalar, 3.0f);
    EXPECT_TRUE(context.GetScalarParameter(ParamHash("Gloss"), scalar));
    EXPECT_EQ(scalar, 0.75f);
    context.GetVectorParameterByIndex(0, vector);
    context.GetScalarParameterByIndex(0, scalar);
    EXPECT_EQ(scalar, 0.75f);
    // Any non-null address will do as a marker; the failed lookup by name must leave the handle
    // unchanged.
    Vespra::TextureHandle texture = &scalar;
    context.GetTexture(0, texture);
    EXPECT_FALSE(context.GetTextureByName(Vespra::Name("Tex"), texture));
    EXPECT_EQ(texture, &scalar);
    Vespra::CurveAnimation* animation = nullptr;
    context.GetCurveAnimation(0, animation);
    EXPECT_EQ(animation, nullptr);
    context.GetCurveValue(0, vector);
    EXPECT_TRUE(log.Contains("todo unimplemented."));
    // Set after the context was built, so the time is read at each call and not stored. The
    // context is given just the table, yet both clocks follow the fixture's host and turn 2500 ms
    // into 2.5 s.
    host.timeMs = 2500.0;
    EXPECT_EQ(context.GetTime(), 2.5f);
    EXPECT_EQ(context.GetRealTime(), 2.5f);
    table->Release();
}

}  // namespace
}  // namespace zubo::render
