/*
 * Checks the effect compiler's constant folding against numpy. A script prints random expressions
 * with their values, all of them are compiled as initialisers in one source, and each parameter's
 * four stored bytes are compared with the reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "vespra_test_support.h"
#include "zfx_test_support.h"

namespace zubo::fx {
namespace {

struct Expected {
    bool isInt = false;
    // The int32, or the float32's bits.
    uint32_t bits = 0;
    std::string text;
};

// Random expressions with their values from numpy's int32 and float32 arithmetic.
std::vector<Expected> NumpyReference(int seed, int count) {
    const std::vector<uint8_t> output = Vespra::testing::CommandOutput(
        std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_FX_FIXTURES "/zfx_constant_expressions.py " + std::to_string(seed) +
        " " + std::to_string(count));
    std::istringstream lines(std::string(output.begin(), output.end()));
    std::vector<Expected> expressions;
    std::string kind;
    std::string value;
    std::string text;
    // Each line is kind, value and expression separated by tabs. The expression comes last and
    // runs to the end of the line.
    while (std::getline(lines, kind, '\t') && std::getline(lines, value, '\t') && std::getline(lines, text)) {
        Expected expected;
        expected.isInt = kind == "int";
        // Integers arrive as signed decimals, so -1 becomes 0xFFFFFFFF. Floats arrive as the hex
        // digits of their bits, so 3f800000 stands for 1.0 and nothing is lost to decimal
        // rounding.
        expected.bits = expected.isInt ? static_cast<uint32_t>(std::stol(value))
                                       : static_cast<uint32_t>(std::stoul(value, nullptr, 16));
        expected.text = text;
        expressions.push_back(expected);
    }
    return expressions;
}

// Compares bits, so 0.0 and -0.0 count as different, but accepts any NaN for any other, whatever
// its payload.
bool SameFloat(uint32_t a, uint32_t b) {
    float x;
    float y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return a == b || (std::isnan(x) && std::isnan(y));
}

TEST(ZFXConstantExpressions, AgreeWithNumpyInt32AndFloat32) {
    const std::vector<Expected> expressions = NumpyReference(20261217, 600);
    // Catches a script that failed or stopped early, which would otherwise leave few or no
    // expressions to compare.
    ASSERT_EQ(expressions.size(), 600U);
    std::string source;
    for (size_t i = 0; i < expressions.size(); ++i) {
        source += std::string(expressions[i].isInt ? "int" : "float") + " v" + std::to_string(i) + " = " +
                  expressions[i].text + ";\n";
    }
    const testing::ZFXResult result = testing::CompileSource(source);
    ASSERT_EQ(result.errors, 0) << (result.errorLog.empty() ? "" : result.errorLog.front());
    ASSERT_EQ(result.effect->GetParamCount(), expressions.size());
    for (size_t i = 0; i < expressions.size(); ++i) {
        // Parameters are counted from one, so v0 is parameter 1.
        const Param& param = *result.effect->GetParam(static_cast<uint32_t>(i + 1));
        ASSERT_EQ(param.value.size(), 4U);
        uint32_t bits = 0;
        std::memcpy(&bits, param.value.data(), 4);
        if (expressions[i].isInt) {
            EXPECT_EQ(static_cast<int32_t>(bits), static_cast<int32_t>(expressions[i].bits)) << expressions[i].text;
        } else {
            EXPECT_TRUE(SameFloat(bits, expressions[i].bits))
                << expressions[i].text << ": " << std::hex << bits << " vs " << expressions[i].bits;
        }
    }
}

}  // namespace
}  // namespace zubo::fx
