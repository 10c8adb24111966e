/*
 * Compares expression kinds with reference results from numpy. The test writes rows of eight
 * floats to a file, runs a Python script that puts its results in a second file, then evaluates
 * each kind on each row and compares the four components. The result file carries no labels, so
 * the order of kinds and rows is all that ties a number to its expression.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/fx/vespra_expression_kinds.h"
#include "engine/fx/vespra_material_render_context.h"
#include "engine/fx/vespra_name.h"
#include "vespra_test_support.h"
#include "tests/support/temp_path.h"

namespace Vespra {
namespace {

// The operands are constants, so nothing needs to be looked up: parameter lookups report not
// found, and the other calls leave their output alone or give zero or null.
class NoContext : public IMaterialRenderContext {
public:
    bool GetVectorParameter(uint32_t, float[4]) override { return false; }
    void GetVectorParameterByIndex(int32_t, float[4]) override {}
    bool GetScalarParameter(uint32_t, float&) override { return false; }
    void GetScalarParameterByIndex(int32_t, float&) override {}
    void GetTexture(int32_t, TextureHandle&) override {}
    bool GetTextureByName(Name, TextureHandle&) override { return false; }
    void GetCurveAnimation(uint32_t, CurveAnimation*& out) override { out = nullptr; }
    void GetCurveValue(uint32_t, float[4]) override {}
    float GetTime() override { return 0; }
    float GetRealTime() override { return 0; }
};

using Maker = std::function<ExpressionRef(ExpressionRef, ExpressionRef)>;

// make gets both operands, and the unary kinds ignore the second. ulps is how many float steps a
// result may be off; 0 asks for equal values.
struct Kind {
    const char* name;
    Maker make;
    // Sine, logarithm and length come from different libraries on each side.
    int ulps;
};

ExpressionRef Unary(ExpressionId id, ExpressionRef a) { return MakeUnary(id, std::move(a)); }

// NaN matches just NaN. For two floats of the same sign, the bit patterns read as integers differ
// by the number of steps between them: 1.0f is 0x3F800000 and the next float 0x3F800001, so they
// are 1 apart.
bool WithinUlps(float x, float y, int ulps) {
    if (std::isnan(x) || std::isnan(y)) {
        return std::isnan(x) && std::isnan(y);
    }
    // Settles 0 against -0, which the sign comparison below would refuse.
    if (x == y) {
        return true;
    }
    int32_t ix, iy;
    std::memcpy(&ix, &x, 4);
    std::memcpy(&iy, &y, 4);
    return (ix < 0) == (iy < 0) && std::abs(int64_t{ix} - int64_t{iy}) <= ulps;
}

TEST(UniformExpressions, MatchANumpyReference) {
    const std::vector<Kind> kinds = {
        {"Abs", [](auto a, auto) { return Unary(ExpressionId::Abs, a); }, 0},
        {"Ceil", [](auto a, auto) { return Unary(ExpressionId::Ceil, a); }, 0},
        {"Floor", [](auto a, auto) { return Unary(ExpressionId::Floor, a); }, 0},
        {"Frac", [](auto a, auto) { return Unary(ExpressionId::Frac, a); }, 0},
        {"SquareRoot", [](auto a, auto) { return Unary(ExpressionId::SquareRoot, a); }, 0},
        {"Logarithm2", [](auto a, auto) { return Unary(ExpressionId::Logarithm2, a); }, 2},
        {"Length", [](auto a, auto) { return Unary(ExpressionId::Length, a); }, 2},
        {"Saturate", [](auto a, auto) { return Unary(ExpressionId::Saturate, a); }, 0},
        {"Sine", [](auto a, auto) { return MakeSine(a, false); }, 2},
        {"Cosine", [](auto a, auto) { return MakeSine(a, true); }, 2},
        {"Min", [](auto a, auto b) { return MakeBinary(ExpressionId::Min, a, b); }, 0},
        {"Max", [](auto a, auto b) { return MakeBinary(ExpressionId::Max, a, b); }, 0},
        {"Fmod", [](auto a, auto b) { return MakeBinary(ExpressionId::Fmod, a, b); }, 0},
        {"Add", [](auto a, auto b) { return MakeFoldedMath(a, b, 0); }, 0},
        {"Subtract", [](auto a, auto b) { return MakeFoldedMath(a, b, 1); }, 0},
        {"Multiply", [](auto a, auto b) { return MakeFoldedMath(a, b, 2); }, 0},
        {"Divide", [](auto a, auto b) { return MakeFoldedMath(a, b, 3); }, 0},
        {"Dot", [](auto a, auto b) { return MakeFoldedMath(a, b, 4); }, 0},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Floats 0 to 3 are operand A and 4 to 7 operand B. These rows bring in signed zero, NaN,
    // infinities, divisors near zero and 0.99999994, the largest float below 1.
    std::vector<std::array<float, 8>> rows = {
        {0, -0.0f, nan, inf, 0, 0.000001f, -0.000001f, 2},
        {-1.25f, 1.25f, -0.5f, 0.5f, 1, 1, -1, 0},
        {8, 0, 1, 0.5f, 2, 1, 3, -inf},
        {-3, 3, 1, 0.99999994f, 0.00001f, -0.00001f, nan, 1},
    };
    // The fixed seed repeats the same rows on each run, so a failure can be reproduced.
    std::mt19937 random(34);
    std::uniform_real_distribution<float> value(-20.0f, 20.0f);
    for (int i = 0; i < 500; ++i) {
        std::array<float, 8> row;
        for (float& v : row)
            v = value(random);
        rows.push_back(row);
    }
    const std::string inputs = zubo::testing::TempPath("uniform_inputs.bin");
    const std::string outputs = zubo::testing::TempPath("uniform_outputs.bin");
    {
        // This block ends before the script starts, which closes the stream and gets the last
        // bytes into the file.
        std::ofstream file(inputs, std::ios::binary);
        file.write(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof rows[0]);
    }
    testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_FX_FIXTURES "/uniform_expressions_reference.py " +
                           inputs + " " + outputs);
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(outputs);
    // 18 kinds * 504 rows * 16 bytes = 145152. The loops below index without a bounds check, so a
    // short file has to stop the test here.
    ASSERT_EQ(bytes.size(), kinds.size() * rows.size() * 16);
    const float* expected = reinterpret_cast<const float*>(bytes.data());

    NoContext context;
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (size_t r = 0; r < rows.size(); ++r) {
            const ExpressionRef a = MakeConstant(rows[r].data(), 0);
            const ExpressionRef b = MakeConstant(rows[r].data() + 4, 0);
            float out[4] = {};
            kinds[k].make(a, b)->Evaluate(context, out);
            for (int c = 0; c < 4; ++c) {
                // Results lie by kind, then row, then component: kind 1, row 0, component 2 is
                // float (504 + 0) * 4 + 2 = 2018.
                const float want = expected[(k * rows.size() + r) * 4 + c];
                EXPECT_TRUE(WithinUlps(out[c], want, kinds[k].ulps))
                    << kinds[k].name << " row " << r << " component " << c << ": " << out[c] << " vs " << want;
            }
        }
    }
}

}  // namespace
}  // namespace Vespra
