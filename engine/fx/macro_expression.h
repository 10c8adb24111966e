#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zubo::fx {

class DefineMap;

// One replacement token of a macro definition, as the expression reads it.
struct MacroToken {
    enum class Kind { Number, Identifier, Symbol };
    Kind kind;
    std::string text;
    // The preprocessor's token id, for messages.
    uint32_t id = 0;
};

// The value of a macro defined as an integer constant expression: its tokens in postfix order,
// evaluated on 32-bit signed integers once every name in it has a value.
class MacroExpression {
public:
    // None, after the message that says why, for replacement tokens that are no such expression.
    static std::optional<MacroExpression> Build(const std::vector<MacroToken>& tokens, const DefineMap* defines);

    // Names without a value are looked up in the map; false while one is missing (try again later)
    // and for good once the expression turns out not to compute.
    bool Evaluate(const DefineMap* defines);
    bool IsEvaluated() const { return evaluated; }
    bool IsFailed() const { return failed; }
    // After Evaluate returned false for a missing name: that name.
    const std::string& MissingName() const { return postfix[valuedUpTo].name; }
    int32_t GetValue() const { return value; }

    enum class Operator : uint8_t {
        Negate,
        Identity,
        Not,
        Complement,
        Multiply,
        Divide,
        Remainder,
        Add,
        Subtract,
        ShiftLeft,
        ShiftRight,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Equal,
        NotEqual,
        BitAnd,
        BitXor,
        BitOr,
        LogicalAnd,
        LogicalOr,
        OpenParen,
    };

private:
    struct Item {
        bool isOperator;
        Operator op;
        std::string name;
        std::optional<int32_t> operand;
    };

    bool Run();

    std::vector<Item> postfix;
    // Items before this one have their values, so a later try goes on from here.
    size_t valuedUpTo = 0;
    bool evaluated = false;
    bool failed = false;
    int32_t value = 0;
};

}  // namespace zubo::fx
