/*
 * Builds uniform expressions by hand and checks what they evaluate to, how they compare and how
 * they are stored. Evaluate writes into a four-float array that the caller has filled, so many
 * cases start from known values to show which components an expression leaves alone. FakeContext
 * supplies parameters, textures, a curve and the time. The archive tests write a set of six lists
 * and read it back, then feed handmade bytes to the same SerializeExpressionSet function, which
 * must refuse the damaged ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_curve_animation.h"
#include "engine/fx/vespra_expression_kinds.h"
#include "engine/fx/vespra_material_render_context.h"
#include "engine/fx/vespra_name.h"
#include "engine/fx/vespra_uniform_expression_set.h"
#include "engine/utils/hashing.h"

namespace Vespra {
namespace {

using Vec = std::vector<float>;

// On a miss the parameter lookups return false and leave out untouched, so the expression's own
// default shows through. Textures are addresses of plain ints: the tests compare handles and never
// look behind them.
class FakeContext : public IMaterialRenderContext {
public:
    bool GetVectorParameter(uint32_t hash, float out[4]) override {
        const auto found = vectors.find(hash);
        if (found == vectors.end())
            return false;
        for (int i = 0; i < 4; ++i)
            out[i] = found->second[i];
        return true;
    }
    void GetVectorParameterByIndex(int32_t, float[4]) override {}
    bool GetScalarParameter(uint32_t hash, float& out) override {
        const auto found = scalars.find(hash);
        if (found == scalars.end())
            return false;
        out = found->second;
        return true;
    }
    void GetScalarParameterByIndex(int32_t, float&) override {}
    // Masking with 3 keeps the index inside the array. Since -1 becomes 3, an expression that
    // wrongly looked up index -1 would get a texture instead of null.
    void GetTexture(int32_t index, TextureHandle& out) override { out = &textures[index & 3]; }
    bool GetTextureByName(Name name, TextureHandle& out) override {
        if (name == Name("Diffuse")) {
            out = &named;
            return true;
        }
        return false;
    }
    void GetCurveAnimation(uint32_t index, CurveAnimation*& out) override { out = index == 0 ? animation : nullptr; }
    void GetCurveValue(uint32_t, float[4]) override {}
    float GetTime() override { return time; }
    // Runs 100 ahead, so an expression reading the wrong clock gives a visibly wrong number.
    float GetRealTime() override { return time + 100; }

    std::map<uint32_t, Vec> vectors;
    std::map<uint32_t, float> scalars;
    CurveAnimation* animation = nullptr;
    float time = 0;
    int textures[4] = {};
    int named = 0;
};

ExpressionRef Const(Vec v, uint8_t type = 0) { return MakeConstant(v.data(), type); }

// start is a copy that Evaluate fills in, so whatever the expression does not write comes back as
// it went in.
Vec Eval(const ExpressionRef& e, FakeContext& context, Vec start = {0, 0, 0, 0}) {
    e->Evaluate(context, start.data());
    return start;
}

TEST(UniformExpressions, EvaluateEdgeCases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With count 2 this picks the last and then the first of (1, 2, 3, 4), giving 4 and 1;
    // components past the count become 0 even though they started at 9.
    const uint8_t swizzle[4] = {3, 0, 0, 0};
    // Division treats a divisor too close to zero as 0.00001 with its sign kept, so 1 / 0 is
    // 100000 and 1 / -0.000001 is -100000. Clamp lets the minimum decide first: with minimum 2 and
    // maximum 1, 1.5 gives 2 while 5 gives 1. Frac is x - floor(x), so -1.25 gives -1.25 + 2 =
    // 0.75, whereas Fmod keeps the sign of A and gives -0.25.
    const struct {
        const char* what;
        ExpressionRef expression;
        // An unknown operation and a texture leave these values as they are, log2 skips the
        // component whose input is 0, and the flip-book copies the fourth value into all four.
        Vec start;
        Vec expected;
    } cases[] = {
        {"safe divisor",
         MakeFoldedMath(Const({1, 1, 1, 1}), Const({0, 0.000001f, -0.000001f, 2}), 3),
         {0, 0, 0, 0},
         {100000, 100000, -100000, 0.5f}},
        {"dot", MakeFoldedMath(Const({1, 2, 3, 4}), Const({1, 1, 1, 1}), 4), {0, 0, 0, 0}, {10, 10, 10, 10}},
        {"unknown op", MakeFoldedMath(Const({1, 2, 3, 4}), Const({1, 1, 1, 1}), 9), {7, 7, 7, 7}, {7, 7, 7, 7}},
        {"clamp, min above max",
         MakeClamp(Const({5, 0, 1.5f, 2}), Const({2, 2, 2, 2}), Const({1, 1, 1, 1})),
         {0, 0, 0, 0},
         {1, 2, 2, 1}},
        {"frac of negatives",
         MakeUnary(ExpressionId::Frac, Const({-1.25f, 1.5f, 0, -3})),
         {0, 0, 0, 0},
         {0.75f, 0.5f, 0, 0}},
        {"fmod sign follows A",
         MakeBinary(ExpressionId::Fmod, Const({-1.25f, 1.25f, 5, -5}), Const({1, 1, 3, 3})),
         {0, 0, 0, 0},
         {-0.25f, 0.25f, 2, -2}},
        {"log2 keeps zeros", MakeUnary(ExpressionId::Logarithm2, Const({8, 0, 1, 0.5f})), {9, 9, 9, 9}, {3, 9, 0, -1}},
        {"append", MakeAppendVector(Const({1, 2, 3, 4}), Const({5, 6, 7, 8}), 2), {0, 0, 0, 0}, {1, 2, 5, 6}},
        {"swizzle", MakeComponentSwizzle(Const({1, 2, 3, 4}), swizzle, 2), {9, 9, 9, 9}, {4, 1, 0, 0}},
        {"swizzle count 0", MakeComponentSwizzle(Const({1, 2, 3, 4}), swizzle, 0), {9, 9, 9, 9}, {0, 0, 0, 0}},
        {"saturate", MakeUnary(ExpressionId::Saturate, Const({-1, nan, 0.5f, 3})), {9, 9, 9, 9}, {0, 0, 0.5f, 1}},
        {"length", MakeUnary(ExpressionId::Length, Const({1, 2, 2, 4})), {0, 0, 0, 0}, {5, 5, 5, 5}},
        {"min max",
         MakeBinary(ExpressionId::Max, Const({1, 5, -1, 0}), Const({2, 3, -2, 0})),
         {0, 0, 0, 0},
         {2, 5, -1, 0}},
        {"cosine", MakeSine(Const({0, 0, 0, 0}), true), {0, 0, 0, 0}, {1, 1, 1, 1}},
        {"missing scalar", MakeScalarParameter("Gloss", 0.25f), {0, 0, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"found scalar", MakeScalarParameter("Alpha", 0.25f), {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"missing vector", MakeVectorParameter("Tint", Vec{1, 2, 3, 4}.data()), {9, 9, 9, 9}, {1, 2, 3, 4}},
        {"time", MakeTime(false), {0, 0, 0, 0}, {2, 2, 2, 2}},
        {"real time", MakeTime(true), {0, 0, 0, 0}, {102, 102, 102, 102}},
        {"no curve", MakeCurve(3, 0xFFFFFFFF), {9, 9, 9, 9}, {0, 0, 0, 0}},
        {"texture", MakeTexture(1), {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"texture parameter", MakeTextureParameter("Diffuse", -1), {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"flip-book spreads w", MakeFlipBookTextureParameter(0), {1, 2, 3, 4}, {4, 4, 4, 4}},
    };
    FakeContext context;
    // Parameters are found by the hash of their name. Gloss and Tint are not entered, so their
    // cases expect the defaults 0.25 and (1, 2, 3, 4).
    context.scalars[zubo::common::HashString("Alpha")] = 0.5f;
    context.time = 2;
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.expression, context, c.start), c.expected) << c.what;
    }
}

// Each component rises with the time at its own rate (1 to 4).
class ScaledRampAnimation : public CurveAnimation {
public:
    void Evaluate(float at, float out[4]) override {
        for (int i = 0; i < 4; ++i)
            out[i] = at * (i + 1);
    }
    float GetDuration() const override { return 10; }
};

TEST(UniformExpressions, CurvesAdvanceWithTheContextTime) {
    zubo::RefPtr<ScaledRampAnimation> animation(new ScaledRampAnimation);
    animation->flags = CurveAnimation::kPlaying;
    FakeContext context;
    context.animation = animation.Get();
    const ExpressionRef curve = MakeCurve(0, 0xFFFFFFFF);
    // The first evaluation just takes note of the context time, so the jump from 0 to 3 does not
    // move the curve.
    context.time = 3;
    EXPECT_EQ(Eval(curve, context), (Vec{0, 0, 0, 0}));
    context.time = 5;
    EXPECT_EQ(Eval(curve, context), (Vec{0, 0, 0, 0}));
    // The call at 5 evaluated at 0 and then moved the curve by 5 - 3 = 2. This call therefore
    // evaluates at 2, before its own step of 1 is added.
    context.time = 6;
    EXPECT_EQ(Eval(curve, context), (Vec{2, 4, 6, 8}));
}

TEST(UniformExpressions, TextureKindsFindTheirTextures) {
    FakeContext context;
    const auto textureOf = [&context](const ExpressionRef& expression) {
        TextureHandle texture = nullptr;
        TextureExpression* kind = expression->GetTextureExpression();
        // The texture interface must be the expression itself, not a helper object. EXPECT does
        // not end the test, hence the null check after it.
        EXPECT_EQ(kind, expression.Get());
        if (kind != nullptr) {
            kind->GetTexture(context, texture);
        }
        return texture;
    };
    EXPECT_EQ(textureOf(MakeTexture(2)), &context.textures[2]);
    EXPECT_EQ(textureOf(MakeFlipBookTextureParameter(1)), &context.textures[1]);
    EXPECT_EQ(textureOf(MakeTextureParameter("Diffuse", -1)), &context.named);
    EXPECT_EQ(textureOf(MakeTextureParameter("Normal", -1)), nullptr);
    // Index 3 wins over the name here, although the context knows Diffuse; with -1 the name
    // decides.
    EXPECT_EQ(textureOf(MakeTextureParameter("Diffuse", 3)), &context.textures[3]);
    int resolved = 0;
    const ExpressionRef parameter = MakeTextureParameter("Diffuse", -1);
    // Once resolved is set it is used in place of the lookup by name, which would have given
    // context.named.
    parameter->GetTextureExpression()->resolved = &resolved;
    EXPECT_EQ(textureOf(parameter), &resolved);

    for (const ExpressionRef& other : {Const({1, 1, 1, 1}), MakeTime(false), MakeScalarParameter("Diffuse", 0)}) {
        EXPECT_EQ(other->GetTextureExpression(), nullptr);
    }
}

TEST(UniformExpressions, IdentityConstancyAndFrames) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Const({1, 2, 3, 4}, 0)->IsIdentical(*Const({1, 2, 3, 4}, 1)));
    EXPECT_TRUE(Const({1, 2, 3, 4}, 1)->IsIdentical(*Const({1, 2, 3, 4}, 1)));
    // NaN is unequal to itself, so a constant holding one is not even identical to a constant
    // built from the same values.
    EXPECT_FALSE(Const({nan, 0, 0, 0})->IsIdentical(*Const({nan, 0, 0, 0})));
    EXPECT_FALSE(MakeSine(Const({1, 1, 1, 1}), true)->IsIdentical(*MakeSine(Const({1, 1, 1, 1}), false)));
    EXPECT_TRUE(MakeBinary(ExpressionId::Min, Const({1, 1, 1, 1}), MakeTime(false))
                    ->IsIdentical(*MakeBinary(ExpressionId::Min, Const({1, 1, 1, 1}), MakeTime(false))));
    EXPECT_FALSE(MakeBinary(ExpressionId::Min, Const({1, 1, 1, 1}), MakeTime(false))
                     ->IsIdentical(*MakeBinary(ExpressionId::Max, Const({1, 1, 1, 1}), MakeTime(false))));
    // The second argument of MakeCurve takes no part in the comparison.
    EXPECT_TRUE(MakeCurve(1, 2)->IsIdentical(*MakeCurve(1, 5)));
    EXPECT_TRUE(MakeScalarParameter("A", 1)->IsIdentical(*MakeScalarParameter("A", 1)));
    EXPECT_FALSE(MakeScalarParameter("A", 1)->IsIdentical(*MakeScalarParameter("A", 2)));
    EXPECT_TRUE(MakeTexture(1)->IsIdentical(*MakeTexture(1)));
    EXPECT_FALSE(MakeTexture(1)->IsIdentical(*MakeTexture(2)));
    EXPECT_TRUE(MakeTextureParameter("A", 1)->IsIdentical(*MakeTextureParameter("A", 1)));
    EXPECT_FALSE(MakeTextureParameter("A", 1)->IsIdentical(*MakeTextureParameter("B", 1)));
    EXPECT_FALSE(MakeTextureParameter("A", 1)->IsIdentical(*MakeTextureParameter("A", 2)));
    EXPECT_TRUE(MakeFlipBookTextureParameter(1)->IsIdentical(*MakeFlipBookTextureParameter(1)));
    EXPECT_FALSE(MakeFlipBookTextureParameter(1)->IsIdentical(*MakeFlipBookTextureParameter(2)));
    EXPECT_FALSE(MakeFlipBookTextureParameter(1)->IsIdentical(*MakeTexture(1)));

    // A node is constant when its inputs are, and changes per frame as soon as one input does, so
    // a constant plus time gives false and true. Parameters and textures answer false to both
    // questions.
    const struct {
        const char* what;
        ExpressionRef expression;
        bool constant;
        bool perFrame;
    } cases[] = {
        {"constant", Const({1, 1, 1, 1}), true, false},
        {"sum of constants", MakeFoldedMath(Const({1, 1, 1, 1}), Const({1, 1, 1, 1}), 0), true, false},
        {"sum with time", MakeFoldedMath(Const({1, 1, 1, 1}), MakeTime(false), 0), false, true},
        {"parameter", MakeScalarParameter("A", 1), false, false},
        {"clamped curve", MakeClamp(MakeCurve(0, 0), Const({0, 0, 0, 0}), Const({1, 1, 1, 1})), false, true},
        {"abs of real time", MakeUnary(ExpressionId::Abs, MakeTime(true)), false, true},
        {"texture", MakeTexture(0), false, false},
        {"texture parameter", MakeTextureParameter("A", -1), false, false},
        {"flip-book", MakeFlipBookTextureParameter(0), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expression->IsConstant(), c.constant) << c.what;
        EXPECT_EQ(c.expression->IsChangingPerFrame(), c.perFrame) << c.what;
    }
}

TEST(UniformExpressions, CollectLeavesInFieldOrder) {
    const ExpressionRef one = Const({1, 1, 1, 1});
    const ExpressionRef time = MakeTime(false);
    const ExpressionRef low = MakeScalarParameter("Low", 0);
    const ExpressionRef two = Const({2, 2, 2, 2});
    // Leaves come depth first in argument order. The clamp, the sum and the Abs are not leaves
    // themselves, so this tree gives one, time, low and two.
    const ExpressionRef tree = MakeClamp(MakeFoldedMath(one, time, 0), low, MakeUnary(ExpressionId::Abs, two));
    std::vector<ExpressionRef> leaves;
    tree->CollectLeaves(leaves);
    ASSERT_EQ(leaves.size(), 4u);
    EXPECT_EQ(leaves[0].Get(), one.Get());
    EXPECT_EQ(leaves[1].Get(), time.Get());
    EXPECT_EQ(leaves[2].Get(), low.Get());
    EXPECT_EQ(leaves[3].Get(), two.Get());
    leaves.clear();
    MakeUnary(ExpressionId::Saturate, nullptr)->CollectLeaves(leaves);
    EXPECT_TRUE(leaves.empty());
    const ExpressionRef texture = MakeTextureParameter("A", 0);
    texture->CollectLeaves(leaves);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].Get(), texture.Get());
}

// Spreads the expression kinds over the six lists with different contents in each, so a list
// written or read out of turn is noticed.
UniformExpressionSet EverySetKind() {
    const uint8_t swizzle[4] = {1, 2, 3, 0};
    const ExpressionRef c = Const({1, -2, 3.5f, 0}, 2);
    UniformExpressionSet set;
    for (ExpressionId id :
         {ExpressionId::Abs, ExpressionId::Ceil, ExpressionId::Floor, ExpressionId::Frac, ExpressionId::Periodic,
          ExpressionId::SquareRoot, ExpressionId::Logarithm2, ExpressionId::Length}) {
        set.scalars.push_back(MakeUnary(id, c));
    }
    for (ExpressionId id : {ExpressionId::Min, ExpressionId::Max, ExpressionId::Fmod}) {
        set.vectors.push_back(MakeBinary(id, c, MakeTime(true)));
    }
    set.vectors.push_back(MakeFoldedMath(c, MakeTime(false), 3));
    set.vectors.push_back(MakeAppendVector(c, c, 3));
    set.extraA.push_back(
        MakeClamp(c, MakeScalarParameter("Low", 0.5f), MakeVectorParameter("High", Vec{1, 2, 3, 4}.data())));
    set.extraA.push_back(MakeSine(c, true));
    set.extraB.push_back(MakeComponentSwizzle(c, swizzle, 3));
    set.extraB.push_back(MakeCurve(4, 0xFFFFFFFF));
    // Built without an input because none is stored for it; with one, the comparison after reading
    // would fail.
    set.texturesA.push_back(MakeUnary(ExpressionId::Saturate, nullptr));
    set.texturesA.push_back(MakeTexture(7));
    set.texturesB.push_back(MakeTextureParameter("Diffuse", 2));
    set.texturesB.push_back(MakeTextureParameter("Normal", -1));
    // Its texture index is not part of the serialised form.
    set.texturesB.push_back(MakeFlipBookTextureParameter(-1));
    return set;
}

TEST(UniformExpressionSet, RoundTripsEveryKind) {
    UniformExpressionSet written = EverySetKind();
    MemoryWriter writer;
    ASSERT_TRUE(SerializeExpressionSet(writer, written));
    MemoryReader reader(writer.Bytes().data(), writer.Bytes().size());
    UniformExpressionSet read;
    // Already in the list before reading, so the size check fails if reading appends instead of
    // replacing.
    read.scalars.push_back(Const({9, 9, 9, 9}));
    ASSERT_TRUE(SerializeExpressionSet(reader, read));
    EXPECT_TRUE(reader.AtEnd());
    const auto lists = [](UniformExpressionSet& s) {
        return std::vector<UniformExpressionList*>{&s.scalars, &s.vectors,   &s.extraA,
                                                   &s.extraB,  &s.texturesA, &s.texturesB};
    };
    const auto writtenLists = lists(written);
    const auto readLists = lists(read);
    for (size_t l = 0; l < 6; ++l) {
        ASSERT_EQ(readLists[l]->size(), writtenLists[l]->size()) << l;
        for (size_t i = 0; i < readLists[l]->size(); ++i) {
            EXPECT_EQ(&(*readLists[l])[i]->GetType(), &(*writtenLists[l])[i]->GetType());
            EXPECT_TRUE((*readLists[l])[i]->IsIdentical(*(*writtenLists[l])[i])) << l << " " << i;
        }
    }
    MemoryWriter again;
    ASSERT_TRUE(SerializeExpressionSet(again, read));
    // Writing the set again catches stored fields that IsIdentical passes over.
    EXPECT_EQ(again.Bytes(), writer.Bytes());
    // A saturate holds no input in the archive: it reads back as its id alone and evaluates to zero.
    FakeContext context;
    EXPECT_EQ(Eval(read.texturesA[0], context, {5, 5, 5, 5}), (Vec{0, 0, 0, 0}));
    EXPECT_TRUE(read.texturesA[0]->IsIdentical(*MakeUnary(ExpressionId::Saturate, nullptr)));
}

// A set is six lists, each a 32-bit count followed by its expressions. The first count is 1, low
// byte first, and the other five lists are empty, which adds 20 zero bytes.
std::vector<uint8_t> SetOf(std::vector<uint8_t> expression) {
    std::vector<uint8_t> bytes = {1, 0, 0, 0};
    bytes.insert(bytes.end(), expression.begin(), expression.end());
    for (int list = 0; list < 5; ++list)
        bytes.insert(bytes.end(), {0, 0, 0, 0});
    return bytes;
}

// An Abs is its id 0 followed directly by its input, so Nested(100) is 101 bytes with Time
// innermost.
std::vector<uint8_t> Nested(size_t depth) {
    std::vector<uint8_t> bytes(depth, 0);  // Abs of Abs of ...
    bytes.push_back(22);                   // Time
    return bytes;
}

TEST(UniformExpressionSet, RefusesDamagedSets) {
    // Id 4, then four floats of which the first is 1.0f (0x3F800000, low byte first), then the
    // type byte: 1 + 16 + 1 = 18 bytes.
    std::vector<uint8_t> constant = {4, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::vector<uint8_t> swizzle = {5};
    swizzle.insert(swizzle.end(), constant.begin(), constant.end());
    // Copied before the tail goes on, so the two differ in one index byte: 3 picks the last of
    // four components and 4 is out of range.
    std::vector<uint8_t> badSwizzle = swizzle;
    swizzle.insert(swizzle.end(), {3, 2, 1, 0, 4});
    badSwizzle.insert(badSwizzle.end(), {4, 2, 1, 0, 4});
    std::vector<uint8_t> append = {1};
    append.insert(append.end(), constant.begin(), constant.end());
    append.insert(append.end(), constant.begin(), constant.end());
    // Shares its two inputs with the good version as well; the count that follows may be at most
    // 4, as a result has four components.
    std::vector<uint8_t> badAppend = append;
    append.insert(append.end(), {4, 0, 0, 0});
    badAppend.insert(badAppend.end(), {5, 0, 0, 0});
    // Claims 4294967295 expressions with a single byte behind the count, so the count has to be
    // checked against the bytes left.
    std::vector<uint8_t> hugeCount = {0xFF, 0xFF, 0xFF, 0xFF, 22};
    // SetOf adds 20 zero bytes, so a cut expression can fail late: {23, 2, 0} takes two of them to
    // complete texture index 2, which leaves 18 bytes for five counts that need 20. The cut
    // texture parameter claims a name of 0x40 = 64 bytes where 25 follow. The too deep bytes are
    // well formed, so their depth alone gets them refused.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
    } cases[] = {
        {"constant", SetOf(constant), true},
        {"type id 26", SetOf({26}), false},
        {"texture", SetOf({23, 2, 0, 0, 0}), true},
        {"texture parameter", SetOf({24, 1, 0, 0, 0, 'A', 0xFF, 0xFF, 0xFF, 0xFF}), true},
        {"flip-book", SetOf({7}), true},
        {"truncated texture", SetOf({23, 2, 0}), false},
        {"truncated texture parameter", SetOf({24, 0x40, 0, 0, 0, 'A', 0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"swizzle index 3", SetOf(swizzle), true},
        {"swizzle index 4", SetOf(badSwizzle), false},
        {"append count 4", SetOf(append), true},
        {"append count 5", SetOf(badAppend), false},
        {"deep but bounded", SetOf(Nested(100)), true},
        {"too deep", SetOf(Nested(100000)), false},
        {"count beyond the bytes", hugeCount, false},
        {"truncated constant", SetOf({4, 0, 0}), false},
    };
    for (const auto& c : cases) {
        MemoryReader reader(c.bytes.data(), c.bytes.size());
        UniformExpressionSet set;
        EXPECT_EQ(SerializeExpressionSet(reader, set), c.read) << c.what;
    }
}

}  // namespace
}  // namespace Vespra
