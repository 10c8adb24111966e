/*
 * Parses and computes a condition in one pass over its tokens by recursive descent: each grammar
 * rule consumes its operators through Take and returns the value of what it read. Operands skipped
 * by short-circuiting are still parsed, but with evaluated false, which keeps their arithmetic
 * errors out of the result. Arithmetic errors only set flags and the computation goes on. A
 * malformed or too deeply nested condition sets the outcome instead, after which Take refuses
 * every token, so the loops end and the recursion unwinds. Callers have to check the outcome
 * before they use the value.
 */
#include "engine/fx/preprocessor_condition.h"

#include <boost/wave/token_ids.hpp>
#include <vector>

namespace zubo::fx {

namespace {

namespace wave = boost::wave;

// The bits are kept in two's complement and the flag only selects how they are read: -1 is stored
// as all ones. Unsigned storage lets arithmetic wrap without the undefined behaviour of signed
// overflow.
struct Value {
    uint64_t bits = 0;
    bool isUnsigned = false;

    bool IsTrue() const { return bits != 0; }
    int64_t Signed() const { return static_cast<int64_t>(bits); }
};

Value Int(int64_t value) { return {static_cast<uint64_t>(value), false}; }
Value Bool(bool value) { return {value ? 1u : 0u, false}; }

// The bit pattern of -2^63, the one signed value whose negation does not fit in 64 bits.
constexpr uint64_t kLowest = uint64_t{1} << 63;

class ConditionParser {
public:
    explicit ConditionParser(const std::vector<ConditionToken>& tokens) : tokens(tokens) {}

    // Tokens left after a complete expression, as in "1 2", make the condition ill-formed. The
    // value is filled in even after a failure and means nothing then.
    ConditionResult Run() {
        const Value value = Conditional(true);
        if (result.outcome == ConditionResult::Outcome::Value && at != tokens.size()) {
            result.outcome = ConditionResult::Outcome::IllFormed;
        }
        result.value = value.IsTrue();
        return result;
    }

private:
    bool Failed() const { return result.outcome != ConditionResult::Outcome::Value; }

    // The main id: alternative spellings ("and", "bitor", ...) read as their operators.
    uint32_t Peek() const { return at < tokens.size() ? tokens[at].id & wave::MainTokenMask : 0; }
    bool Take(wave::token_id id) {
        if (!Failed() && at < tokens.size() && Peek() == (static_cast<uint32_t>(id) & wave::MainTokenMask)) {
            ++at;
            return true;
        }
        return false;
    }
    // Keeps a failure already recorded: unwinding from TooDeep also passes here, at a parenthesis
    // whose closing token Take now refuses.
    void IllFormed() {
        if (!Failed()) {
            result.outcome = ConditionResult::Outcome::IllFormed;
        }
    }

    // Tracks the nesting of the recursive rules; past the bound everything fails at once.
    struct Nesting {
        // Each unary operator, parenthesis and final literal counts one, so 255 parentheses around
        // a literal still fit and 256 do not. The destructor gives the level back, so a long flat
        // sum does not add up.
        explicit Nesting(ConditionParser& parser) : parser(parser) {
            if (++parser.depth > kMaxConditionDepth) {
                parser.result.outcome = ConditionResult::Outcome::TooDeep;
            }
        }
        ~Nesting() { --parser.depth; }
        ConditionParser& parser;
    };

    // Both branches are parsed whatever the test says, since the tokens of the unchosen one must
    // be consumed too; only the chosen one can raise errors.
    Value Conditional(bool evaluated) {
        const Value test = LogicalOr(evaluated);
        if (!Take(wave::T_QUESTION_MARK)) {
            return test;
        }
        // A chain such as "a ? b : c ? d : e" recurses through this rule without staying inside
        // Unary, so it needs its own count.
        Nesting nesting(*this);
        const Value whenTrue = Conditional(evaluated && test.IsTrue());
        if (!Take(wave::T_COLON)) {
            IllFormed();
            return {};
        }
        const Value whenFalse = Conditional(evaluated && !test.IsTrue());
        Value chosen = test.IsTrue() ? whenTrue : whenFalse;
        // The unchosen branch still takes part in the type: "(1 ? -1 : 0u) > 0" compares 2^64 - 1
        // as unsigned and is true.
        chosen.isUnsigned = whenTrue.isUnsigned || whenFalse.isUnsigned;
        return chosen;
    }

    Value LogicalOr(bool evaluated) {
        Value left = LogicalAnd(evaluated);
        while (Take(wave::T_OROR)) {
            const Value right = LogicalAnd(evaluated && !left.IsTrue());
            left = Bool(left.IsTrue() || right.IsTrue());
        }
        return left;
    }

    Value LogicalAnd(bool evaluated) {
        Value left = Binary(0, evaluated);
        while (Take(wave::T_ANDAND)) {
            // In "0 && 1 / 0" the division is parsed with evaluated false, yields 0 and notes no
            // division by zero.
            const Value right = Binary(0, evaluated && left.IsTrue());
            left = Bool(left.IsTrue() && right.IsTrue());
        }
        return left;
    }

    // The binary operators below &&, from the loosest to the tightest.
    static constexpr int kLevels = 8;

    // The index in this table is the precedence level: 0 is the loosest, and operators sharing a
    // row associate from left to right in Binary.
    bool TakeOperatorOf(int level, wave::token_id* taken) {
        static const std::vector<wave::token_id> kOperators[kLevels] = {
            {wave::T_OR},
            {wave::T_XOR},
            {wave::T_AND},
            {wave::T_EQUAL, wave::T_NOTEQUAL},
            {wave::T_LESS, wave::T_GREATER, wave::T_LESSEQUAL, wave::T_GREATEREQUAL},
            {wave::T_SHIFTLEFT, wave::T_SHIFTRIGHT},
            {wave::T_PLUS, wave::T_MINUS},
            {wave::T_STAR, wave::T_DIVIDE, wave::T_PERCENT},
        };
        for (const wave::token_id id : kOperators[level]) {
            if (Take(id)) {
                *taken = id;
                return true;
            }
        }
        return false;
    }

    // Precedence climbing: operands come from the next tighter level and the loop folds them
    // leftwards, so "7 - 2 - 1" gives (7 - 2) - 1 = 4. One function serves all eight levels, with
    // Unary below the last.
    Value Binary(int level, bool evaluated) {
        if (level == kLevels) {
            return Unary(evaluated);
        }
        Value left = Binary(level + 1, evaluated);
        for (wave::token_id op; TakeOperatorOf(level, &op);) {
            const Value right = Binary(level + 1, evaluated);
            left = Apply(op, left, right, evaluated);
        }
        return left;
    }

    Value Unary(bool evaluated) {
        Nesting nesting(*this);
        // Literals further down are read without Take, so a failed parse has to stop here.
        if (Failed()) {
            return {};
        }
        if (Take(wave::T_PLUS)) {
            return Unary(evaluated);
        }
        if (Take(wave::T_MINUS)) {
            const Value operand = Unary(evaluated);
            // Negating the lowest value, as in "-(-9223372036854775807 - 1)", wraps back to
            // itself; for unsigned operands wrapping is the defined result and no error.
            if (evaluated && !operand.isUnsigned && operand.bits == kLowest) {
                result.overflow = true;
            }
            return {0 - operand.bits, operand.isUnsigned};
        }
        if (Take(wave::T_COMPL)) {
            const Value operand = Unary(evaluated);
            return {~operand.bits, operand.isUnsigned};
        }
        if (Take(wave::T_NOT)) {
            return Bool(!Unary(evaluated).IsTrue());
        }
        if (Take(wave::T_LEFTPAREN)) {
            const Value inner = Conditional(evaluated);
            if (!Take(wave::T_RIGHTPAREN)) {
                IllFormed();
                return {};
            }
            return inner;
        }
        const uint32_t id = Peek();
        if (id == (static_cast<uint32_t>(wave::T_INTLIT) & wave::MainTokenMask) ||
            id == (static_cast<uint32_t>(wave::T_PP_NUMBER) & wave::MainTokenMask) ||
            id == (static_cast<uint32_t>(wave::T_CHARLIT) & wave::MainTokenMask)) {
            // The number was already read by the preprocessor; only its value and signedness are
            // used here, also for character literals.
            const ConditionToken& literal = tokens[at++];
            return {literal.value, literal.isUnsigned};
        }
        // Whatever else stands where an operand is due, the end of the tokens included, is
        // ill-formed; an empty condition fails here.
        IllFormed();
        return {};
    }

    // One unsigned operand makes the operation unsigned, except for shifts. Comparisons return a
    // signed 0 or 1 whatever their operands were.
    Value Apply(wave::token_id op, Value left, Value right, bool evaluated) {
        const bool isUnsigned = left.isUnsigned || right.isUnsigned;
        const uint64_t a = left.bits;
        const uint64_t b = right.bits;
        const int64_t sa = left.Signed();
        const int64_t sb = right.Signed();
        int64_t wide = 0;
        switch (op) {
            case wave::T_OR:
                return {a | b, isUnsigned};
            case wave::T_XOR:
                return {a ^ b, isUnsigned};
            case wave::T_AND:
                return {a & b, isUnsigned};
            case wave::T_EQUAL:
                return Bool(a == b);
            case wave::T_NOTEQUAL:
                return Bool(a != b);
            case wave::T_LESS:
                // Signedness decides the order: "-1 < 0" is true, while "-1 < 0u" compares 2^64 -
                // 1 with 0 and is false. Equality needs no such choice, as it compares bits.
                return Bool(isUnsigned ? a < b : sa < sb);
            case wave::T_GREATER:
                return Bool(isUnsigned ? a > b : sa > sb);
            case wave::T_LESSEQUAL:
                return Bool(isUnsigned ? a <= b : sa <= sb);
            case wave::T_GREATEREQUAL:
                return Bool(isUnsigned ? a >= b : sa >= sb);
            case wave::T_SHIFTLEFT:
            case wave::T_SHIFTRIGHT:
                return Shift(op == wave::T_SHIFTLEFT, left, right, evaluated);
            case wave::T_PLUS: {
                // The result comes from the unsigned sum and the builtin serves only as the signed
                // overflow test, its own output unused. 9223372036854775807 + 1 gives the bits of
                // the lowest value and sets overflow. Subtraction and multiplication work the same
                // way.
                const uint64_t sum = a + b;
                if (evaluated && !isUnsigned && __builtin_add_overflow(sa, sb, &wide)) {
                    result.overflow = true;
                }
                return {sum, isUnsigned};
            }
            case wave::T_MINUS: {
                const uint64_t difference = a - b;
                if (evaluated && !isUnsigned && __builtin_sub_overflow(sa, sb, &wide)) {
                    result.overflow = true;
                }
                return {difference, isUnsigned};
            }
            case wave::T_STAR: {
                const uint64_t product = a * b;
                if (evaluated && !isUnsigned && __builtin_mul_overflow(sa, sb, &wide)) {
                    result.overflow = true;
                }
                return {product, isUnsigned};
            }
            case wave::T_DIVIDE:
            case wave::T_PERCENT:
                return Divide(op == wave::T_DIVIDE, left, right, evaluated);
            default:
                IllFormed();
                return {};
        }
    }

    // The result takes the left operand's signedness alone; the count's does not matter to it.
    Value Shift(bool leftward, Value left, Value right, bool evaluated) {
        const bool negative = !right.isUnsigned && right.Signed() < 0;
        // Counts outside the value's width shift everything out, as a wider machine would.
        if (negative || right.bits >= 64) {
            if (evaluated) {
                result.overflow = true;
            }
            // The sign fills the vacated bits, so "-1 >> 64" stays -1 while "1 << 64" becomes 0. A
            // negative count takes this path too and does not reverse the direction.
            const bool fills = !leftward && !left.isUnsigned && left.Signed() < 0;
            return {fills ? ~uint64_t{0} : 0, left.isUnsigned};
        }
        const unsigned count = static_cast<unsigned>(right.bits);
        if (leftward) {
            return {left.bits << count, left.isUnsigned};
        }
        if (left.isUnsigned) {
            return {left.bits >> count, true};
        }
        return Int(left.Signed() >> count);
    }

    // Signed division truncates toward zero: -7 / 2 is -3 and -7 % 2 is -1. A zero divisor yields
    // 0 so that parsing can continue.
    Value Divide(bool quotient, Value left, Value right, bool evaluated) {
        const bool isUnsigned = left.isUnsigned || right.isUnsigned;
        if (right.bits == 0) {
            if (evaluated) {
                result.divisionByZero = true;
            }
            return {0, isUnsigned};
        }
        if (isUnsigned) {
            return {quotient ? left.bits / right.bits : left.bits % right.bits, true};
        }
        // This has to be caught before the signed division below, which is undefined for these
        // operands and traps on some processors. The remainder is affected as well as the
        // quotient.
        if (left.bits == kLowest && right.Signed() == -1) {
            if (evaluated) {
                result.overflow = true;
                result.lowestByMinusOne = true;
            }
            return {quotient ? kLowest : 0, false};
        }
        return Int(quotient ? left.Signed() / right.Signed() : left.Signed() % right.Signed());
    }

    const std::vector<ConditionToken>& tokens;
    size_t at = 0;
    int depth = 0;
    ConditionResult result;
};

}  // namespace

ConditionResult EvaluateCondition(const std::vector<ConditionToken>& tokens) { return ConditionParser(tokens).Run(); }

}  // namespace zubo::fx
