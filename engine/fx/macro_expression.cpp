/*
 * Turns the infix tokens of a macro into postfix order with an operator stack, then computes the
 * result with a value stack. Build fixes the order and stores the values of names that are already
 * known. Evaluate fills in the other names, over several calls if need be, and hands over to Run
 * once none is missing. Values travel as uint32_t so that arithmetic wraps, and are viewed as
 * signed where the sign matters.
 */
#include "engine/fx/macro_expression.h"

#include <climits>
#include <cstring>

#include "engine/fx/define_map.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/parse_integer.h"

namespace zubo::fx {

namespace {

using Operator = MacroExpression::Operator;

struct OperatorText {
    const char* text;
    Operator op;
};

// "+" and "-" are listed as binary; they turn unary at the start and after "(".
constexpr OperatorText kOperators[] = {
    {"!", Operator::Not},           {"~", Operator::Complement}, {"*", Operator::Multiply},
    {"/", Operator::Divide},        {"%", Operator::Remainder},  {"+", Operator::Add},
    {"-", Operator::Subtract},      {"<<", Operator::ShiftLeft}, {">>", Operator::ShiftRight},
    {"<", Operator::Less},          {"<=", Operator::LessEqual}, {">", Operator::Greater},
    {">=", Operator::GreaterEqual}, {"==", Operator::Equal},     {"!=", Operator::NotEqual},
    {"&", Operator::BitAnd},        {"^", Operator::BitXor},     {"|", Operator::BitOr},
    {"&&", Operator::LogicalAnd},   {"||", Operator::LogicalOr},
};

// Build uses this to choose associativity and Run to choose how many operands to take, so a new
// unary operator has to be added here as well as in Precedence.
bool IsUnary(Operator op) {
    return op == Operator::Negate || op == Operator::Identity || op == Operator::Not || op == Operator::Complement;
}

// A smaller number binds tighter.
int Precedence(Operator op) {
    switch (op) {
        case Operator::Negate:
        case Operator::Identity:
        case Operator::Not:
        case Operator::Complement:
            return 3;
        case Operator::Multiply:
        case Operator::Divide:
        case Operator::Remainder:
            return 5;
        case Operator::Add:
        case Operator::Subtract:
            return 6;
        case Operator::ShiftLeft:
        case Operator::ShiftRight:
            return 7;
        case Operator::Less:
        case Operator::LessEqual:
        case Operator::Greater:
        case Operator::GreaterEqual:
            return 8;
        case Operator::Equal:
        case Operator::NotEqual:
            return 9;
        case Operator::BitAnd:
            return 10;
        case Operator::BitXor:
            return 11;
        case Operator::BitOr:
            return 12;
        case Operator::LogicalAnd:
            return 13;
        case Operator::LogicalOr:
            return 14;
        case Operator::OpenParen:
            break;
    }
    // Build stops at an open parenthesis before it compares precedences, so this value only has to
    // be looser than the real operators.
    return INT_MAX;
}

std::optional<Operator> FindOperator(const std::string& text, bool unaryPlace) {
    if (unaryPlace && text == "-") {
        return Operator::Negate;
    }
    if (unaryPlace && text == "+") {
        return Operator::Identity;
    }
    for (const OperatorText& entry : kOperators) {
        if (text == entry.text) {
            return entry.op;
        }
    }
    return std::nullopt;
}

// Sums, products and negation wrap in unsigned arithmetic; division refuses what would trap.
std::optional<uint32_t> Apply(Operator op, uint32_t left, uint32_t right) {
    // Signed views for division, right shift and the ordered comparisons: 0xFFFFFFFF < 1 is true
    // here, because the left side reads as -1.
    const auto a = static_cast<int32_t>(left);
    const auto b = static_cast<int32_t>(right);
    switch (op) {
        case Operator::Multiply:
            return left * right;
        case Operator::Divide:
        case Operator::Remainder:
            // The remainder needs the same guard as the quotient: INT32_MIN % -1 is undefined in
            // C++ although its mathematical result is 0.
            if (b == 0 || (a == INT32_MIN && b == -1)) {
                return std::nullopt;
            }
            return static_cast<uint32_t>(op == Operator::Divide ? a / b : a % b);
        case Operator::Add:
            return left + right;
        case Operator::Subtract:
            return left - right;
        case Operator::ShiftLeft:
            // Shifting a 32-bit value by 32 or more is undefined, so only the low five bits of the
            // count are used: 1 << 33 gives 2.
            return left << (right & 31);
        case Operator::ShiftRight:
            // Shifts the signed view, so the sign is kept: -8 >> 1 gives -4.
            return static_cast<uint32_t>(a >> (right & 31));
        case Operator::Less:
            return a < b;
        case Operator::LessEqual:
            return a <= b;
        case Operator::Greater:
            return a > b;
        case Operator::GreaterEqual:
            return a >= b;
        case Operator::Equal:
            return a == b;
        case Operator::NotEqual:
            return a != b;
        case Operator::BitAnd:
            return left & right;
        case Operator::BitXor:
            return left ^ right;
        case Operator::BitOr:
            return left | right;
        case Operator::LogicalAnd:
            // Both operands are finished values by now, so there is no short circuit.
            return left != 0 && right != 0;
        case Operator::LogicalOr:
            return left != 0 || right != 0;
        default:
            // Run computes the unary operators itself and calls this for binary ones only.
            return std::nullopt;
    }
}

}  // namespace

// Numbers and names go straight to the output, while operators wait on the stack until one that
// binds no tighter arrives: "1+2*3" becomes 1 2 3 * +, and "(1+2)*3" becomes 1 2 + 3 *. Operand
// counts are not checked here; Run finds out when it computes.
std::optional<MacroExpression> MacroExpression::Build(const std::vector<MacroToken>& tokens, const DefineMap* defines) {
    MacroExpression expression;
    std::vector<Operator> stack;
    const auto toOutput = [&expression](Operator op) { expression.postfix.push_back({true, op, {}, {}}); };
    bool unaryPlace = true;
    for (const MacroToken& token : tokens) {
        // The flag describes the place this token stands in, so it is read before being reset for
        // the next token.
        const bool wasUnaryPlace = unaryPlace;
        unaryPlace = false;
        if (token.kind == MacroToken::Kind::Number) {
            int32_t number = 0;
            if (!ParseInteger(token.text, number)) {
                return std::nullopt;
            }
            expression.postfix.push_back({false, {}, token.text, number});
        } else if (token.kind == MacroToken::Kind::Identifier) {
            // A value found now is stored with the item and Evaluate does not look it up again. An
            // unknown name gets an empty operand, which is what Evaluate searches for.
            const uint32_t* known = defines != nullptr ? defines->Find(token.text) : nullptr;
            expression.postfix.push_back(
                {false,
                 {},
                 token.text,
                 known != nullptr ? std::optional<int32_t>(static_cast<int32_t>(*known)) : std::nullopt});
        } else if (token.text == "(") {
            stack.push_back(Operator::OpenParen);
            unaryPlace = true;
        } else if (token.text == ")") {
            // Sends out everything opened since the matching parenthesis. An emptied stack means
            // there was none.
            while (!stack.empty() && stack.back() != Operator::OpenParen) {
                toOutput(stack.back());
                stack.pop_back();
            }
            if (stack.empty()) {
                LogError("[shader] Mismatched )");
                return std::nullopt;
            }
            // The parenthesis itself is dropped, so the postfix list never contains one.
            stack.pop_back();
        } else if (const std::optional<Operator> op = FindOperator(token.text, wasUnaryPlace)) {
            const int precedence = Precedence(*op);
            const bool rightAssociative = IsUnary(*op);
            // Equal precedence also pops for binary operators, which makes them group from the
            // left: "8-3-2" becomes 8 3 - 2 - and gives 3. A unary operator must not pop its
            // equal, as that one would be sent out before its operand: "!!5" has to become 5 ! !,
            // which gives 1.
            while (!stack.empty() && stack.back() != Operator::OpenParen &&
                   (Precedence(stack.back()) < precedence ||
                    (Precedence(stack.back()) == precedence && !rightAssociative))) {
                toOutput(stack.back());
                stack.pop_back();
            }
            stack.push_back(*op);
        } else {
            LogError("[shader] invalid operator %s, 0x%x, %d", token.text.c_str(), token.id,
                     static_cast<int>(token.id & 0xF7FFFF));
            return std::nullopt;
        }
    }
    // The operators still waiting follow in reverse order of arrival. A parenthesis among them was
    // never closed.
    while (!stack.empty()) {
        if (stack.back() == Operator::OpenParen) {
            LogError("[shader] Unmatch ( or )");
            return std::nullopt;
        }
        toOutput(stack.back());
        stack.pop_back();
    }
    return expression;
}

bool MacroExpression::Evaluate(const DefineMap* defines) {
    // The outcome is settled once: after success or failure, later calls repeat the answer without
    // computing again.
    if (evaluated || failed) {
        return evaluated;
    }
    // The position survives a failed try. With A known and B missing, A B + stops at index 1,
    // which is also where MissingName reads the name, and the next call starts with B.
    for (; valuedUpTo < postfix.size(); ++valuedUpTo) {
        Item& item = postfix[valuedUpTo];
        if (item.isOperator || item.operand) {
            continue;
        }
        const uint32_t* known = defines != nullptr ? defines->Find(item.name) : nullptr;
        if (known == nullptr) {
            return false;
        }
        item.operand = static_cast<int32_t>(*known);
    }
    return Run();
}

// Needs a value in every operand item, which Evaluate ensures first. Operands are pushed and
// operators replace theirs with the result: 2 3 4 * + goes from 2 3 4 to 2 12 and then to 14.
bool MacroExpression::Run() {
    std::vector<uint32_t> values;
    for (const Item& item : postfix) {
        if (!item.isOperator) {
            values.push_back(static_cast<uint32_t>(*item.operand));
            continue;
        }
        const size_t needed = IsUnary(item.op) ? 1 : 2;
        // Reached when the source had an operator with too few operands, such as "1+".
        if (values.size() < needed) {
            failed = true;
            return false;
        }
        if (needed == 1) {
            uint32_t& top = values.back();
            switch (item.op) {
                case Operator::Negate:
                    // Unsigned subtraction, so negating INT32_MIN wraps to itself instead of
                    // overflowing.
                    top = 0u - top;
                    break;
                case Operator::Not:
                    top = top == 0 ? 1 : 0;
                    break;
                case Operator::Complement:
                    top = ~top;
                    break;
                default:
                    break;
            }
            continue;
        }
        // The right operand was pushed last and comes off first. Swapping the two would turn 8 - 3
        // into 3 - 8.
        const uint32_t right = values.back();
        values.pop_back();
        const std::optional<uint32_t> result = Apply(item.op, values.back(), right);
        if (!result) {
            failed = true;
            return false;
        }
        values.back() = *result;
    }
    if (values.empty()) {
        return false;
    }
    value = static_cast<int32_t>(values.back());
    // A proper expression leaves exactly one value. Tokens such as "1 2" leave two and fail for
    // good, although value has been written by then, so it counts only when IsEvaluated is true.
    evaluated = values.size() == 1;
    failed = !evaluated;
    return evaluated;
}

}  // namespace zubo::fx
