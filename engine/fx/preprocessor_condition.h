#pragma once

#include <cstdint>
#include <vector>

namespace zubo::fx {

// One significant token of an #if or #elif condition after macro expansion: the preprocessor's
// token id, and for a literal its value as read by the preprocessor.
struct ConditionToken {
    uint32_t id = 0;
    uint64_t value = 0;
    bool isUnsigned = false;
};

struct ConditionResult {
    enum class Outcome {
        Value,
        IllFormed,
        // Nested deeper than kMaxConditionDepth: refused before it can exhaust the stack.
        TooDeep,
    };
    Outcome outcome = Outcome::Value;
    bool value = false;
    // Errors of evaluated operands; operands skipped by &&, || and ?: raise none.
    bool divisionByZero = false;
    bool overflow = false;
    // The lowest signed value divided by -1, or its remainder: no machine computes it.
    bool lowestByMinusOne = false;
};

// Parentheses, unary operators and conditional operators nested deeper than this are refused: far
// below what the smallest engine thread's stack holds, far above what any effect needs.
inline constexpr int kMaxConditionDepth = 256;

// Evaluates a condition as the C preprocessor does, in 64-bit signed and unsigned arithmetic with
// the usual conversions; results wrap where the machine would, with the error noted.
ConditionResult EvaluateCondition(const std::vector<ConditionToken>& tokens);

}  // namespace zubo::fx
