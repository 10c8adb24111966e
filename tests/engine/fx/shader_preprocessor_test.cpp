/*
 * Runs shader text through the preprocessor and checks two results: the tokens it yields and the
 * integer values it stores in a DefineMap. A test pulls tokens until the result is no longer
 * Token, and then ResolveDefinitions values the macros that named later ones. Messages go to a
 * CapturingLogSink that has to be alive while the preprocessor runs, and include text comes from
 * an in-memory opener. Two tests also run the external cpp program and compare its tokens or its
 * arithmetic with the results here, so they need that command on the machine.
 */
#include <gtest/gtest.h>

#include <boost/wave/cpplexer/cpp_lex_iterator.hpp>
#include <boost/wave/cpplexer/cpp_lex_token.hpp>
#include <boost/wave/token_ids.hpp>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "effect_test_support.h"
#include "engine/fx/define_map.h"
#include "engine/fx/parse_integer.h"
#include "engine/fx/shader_preprocessor.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "vespra_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::fx {
namespace {

namespace wave = boost::wave;

// The fixture directory is a string literal macro set by the build, joined to the subfolder by
// literal concatenation.
const std::string kFixtures = ZUBO_FX_FIXTURES "/preprocess/";

// Reinterprets the stored 32-bit patterns as signed, so expectations can be written as plain
// integers: a stored 0xFFFFFFFF compares as -1. The ordered map makes the comparison independent
// of the order GetValues gives.
std::map<std::string, int32_t> Values(const DefineMap& defines) {
    std::map<std::string, int32_t> values;
    for (const auto& [name, value] : defines.GetValues()) {
        values[name] = static_cast<int32_t>(value);
    }
    return values;
}

// The significant tokens, without whitespace, line ends and the line directives the preprocessor emits.
std::vector<std::string> Preprocess(const std::string& text, const std::string& name, DefineMap* defines,
                                    IncludeOpener* opener, bool resolve = true) {
    ShaderPreprocessor preprocessor(text.c_str(), 0, name, defines, true, opener);
    std::vector<std::string> tokens;
    PreprocessedToken token;
    bool inLineDirective = false;
    // The loop stops at the end of the source and at a failure alike, so a caller that must tell
    // them apart has to drive Next itself.
    while (preprocessor.Next(token) == ShaderPreprocessor::Pull::Token) {
        const auto id = static_cast<wave::token_id>(token.id);
        // A line directive is several tokens long: its number and file name follow this one. The
        // flag drops them until the next line end clears it; without it they would show up among
        // the shader's own tokens.
        if (id == wave::T_PP_LINE) {
            inLineDirective = true;
        } else if (IS_CATEGORY(id, wave::EOLTokenType)) {
            inLineDirective = false;
        } else if (!inLineDirective && !IS_CATEGORY(id, wave::WhiteSpaceTokenType) &&
                   !IS_CATEGORY(id, wave::EOFTokenType)) {
            tokens.push_back(token.text);
        }
    }
    // Resolving has to wait until the source is read to its end, since a definition may use a name
    // defined further down.
    if (resolve) {
        preprocessor.ResolveDefinitions();
    }
    return tokens;
}

// A leading zero does not mean octal, so "017" is 17, and a sign without digits or an empty text
// reads as 0. Values too large wrap to their low 32 bits: 4294967295 becomes -1, and 0xFFFFFFFF1
// keeps 0xFFFFFFF1, which is -15. The "0x" prefix must be lower case and needs a digit after it.
TEST(ParseInteger, ReadsSignedDecimalAndLowerCaseHex) {
    const struct {
        const char* text;
        bool read;
        int32_t value;
    } cases[] = {
        {"-0x1F", true, -31},
        {"0x1f", true, 31},
        {"0X1F", false, 0},
        {"10u", false, 0},
        {"017", true, 17},
        {"+12", true, 12},
        {"-", true, 0},
        {"", true, 0},
        {"0x", false, 0},
        {"4294967295", true, -1},
        {"0xFFFFFFFF1", true, -15},
        {"-2147483648", true, INT32_MIN},
    };
    for (const auto& c : cases) {
        // A fresh sink for each case keeps the warnings of one text from being counted against the
        // next.
        fx::testing::CapturingLogSink log;
        int32_t value = 0;
        EXPECT_EQ(ParseInteger(c.text, value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_TRUE(log.Warnings().empty());
        } else {
            EXPECT_EQ(log.Warnings(),
                      std::vector<std::string>{std::string("[shader] ") + c.text + " is not a vaild integer number."});
        }
    }
}

// The atOnce column holds what the map gains while tokens are read, and resolved holds what
// ResolveDefinitions adds. In "a before b", B is 4 at once, but A waits because B is unknown when
// A is read; resolving then gives 4 + 1 = 5. An empty body counts as 1. Arithmetic wraps at 32
// bits, so 2147483647 + 1 is INT32_MIN. A function-like macro gets no value and causes no message.
TEST(ShaderPreprocessor, ValuesDefinitionsAtOnceOrWhenResolved) {
    const struct {
        const char* what;
        const char* source;
        std::map<std::string, int32_t> atOnce;
        std::map<std::string, int32_t> resolved;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    } cases[] = {
        {"level and high", "#define LEVEL 2\n#define HIGH (LEVEL > 1)\n", {{"LEVEL", 2}, {"HIGH", 1}}, {}, {}, {}},
        {"a before b", "#define A (B + 1)\n#define B 4\n", {{"B", 4}}, {{"A", 5}}, {}, {}},
        {"flag", "#define FLAG\n", {{"FLAG", 1}}, {}, {}, {}},
        {"unmatched parenthesis", "#define BAD (1 + 2\n", {}, {}, {"[shader] Unmatch ( or )"}, {}},
        {"closing parenthesis alone", "#define BAD 1 + 2)\n", {}, {}, {"[shader] Mismatched )"}, {}},
        {"string value", "#define NAME \"text\"\n", {}, {}, {"[shader] invalid operator \"text\", 0x"}, {}},
        {"binary minus", "#define N 2 * -3\n", {}, {}, {}, {"[shader] Failed to derivate the value of definition N"}},
        {"unknown name",
         "#define U (MISSING + 1)\n",
         {},
         {},
         {},
         {"[shader] Failed to derivate the value of definition U"}},
        {"negative hex", "#define H -0x1F\n", {{"H", -31}}, {}, {}, {}},
        {"upper-case hex", "#define X 0X1F\n", {}, {}, {}, {"[shader] 0X1F is not a vaild integer number."}},
        {"suffix", "#define S 10u\n", {}, {}, {}, {"[shader] 10u is not a vaild integer number."}},
        {"predefined", "#define R (Q * 2 + (-1))\n", {{"R", 5}}, {}, {}, {}},
        {"wraps",
         "#define W (2147483647 + 1)\n#define M (-2147483647 - 1) * (-1)\n",
         {{"W", INT32_MIN}, {"M", INT32_MIN}},
         {},
         {},
         {}},
        {"division by zero",
         "#define Z (1 / (Q - 3))\n",
         {},
         {},
         {},
         {"[shader] Failed to derivate the value of definition Z"}},
        {"remainder of the lowest by -1",
         "#define Z ((-2147483647 - 1) % -1)\n",
         {},
         {},
         {},
         {"[shader] Failed to derivate the value of definition Z"}},
        {"shifts and logic", "#define T ((1 << 33) | (-16 >> 2) & 0xFF) && !0 || ~0\n", {{"T", 1}}, {}, {}, {}},
        {"function-like", "#define F(x) (x + 1)\n", {}, {}, {}, {}},
        {"redefined", "#define D (E)\n#undef D\n#define D 7\n", {{"D", 7}}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DefineMap defines;
        // Q is predefined so that cases can use a known name: R is 3 * 2 + (-1) = 5, and in the
        // division case Q - 3 makes the divisor 0.
        defines.Set("Q", 3, true);
        fx::testing::CapturingLogSink log;
        ShaderPreprocessor preprocessor(c.source, 0, "fx\\case.zfx", &defines, true);
        PreprocessedToken token;
        // The tokens themselves do not matter here, but they must be pulled: definitions are met
        // as the source is read.
        while (preprocessor.Next(token) == ShaderPreprocessor::Pull::Token) {
        }
        // TRUE and FALSE are in the map without the source or the test defining them. The
        // expectation grows in two steps, since insert keeps existing entries and adds the new
        // ones.
        std::map<std::string, int32_t> expected = {{"FALSE", 0}, {"TRUE", 1}, {"Q", 3}};
        expected.insert(c.atOnce.begin(), c.atOnce.end());
        EXPECT_EQ(Values(defines), expected);
        preprocessor.ResolveDefinitions();
        expected.insert(c.resolved.begin(), c.resolved.end());
        EXPECT_EQ(Values(defines), expected);
        // One sink covers both phases, so these counts include messages from reading and from
        // resolving. The size is asserted first because the loop below indexes both lists.
        ASSERT_EQ(log.Errors().size(), c.errors.size());
        for (size_t i = 0; i < c.errors.size(); ++i) {
            // Errors are compared by prefix, as rfind with position 0 matches at the start alone.
            // This lets the expected text stop before a part that varies, such as what follows
            // "0x" in the string case. Warnings are compared whole.
            EXPECT_EQ(log.Errors()[i].rfind(c.errors[i], 0), 0u) << log.Errors()[i];
        }
        EXPECT_EQ(log.Warnings(), c.warnings);
    }
}

TEST(ShaderPreprocessor, ChainsOfLaterDefinitionsResolveInOnePass) {
    // Each definition names the one after it, so none has a value until the last is read.
    constexpr int kDefinitions = 40000;
    std::string source;
    for (int i = 0; i < kDefinitions; ++i) {
        source += "#define D" + std::to_string(i) + " (D" + std::to_string(i + 1) + " + 1)\n";
    }
    source += "#define D" + std::to_string(kDefinitions) + " 0\n";
    DefineMap defines;
    fx::testing::CapturingLogSink log;
    Preprocess(source, "fx\\chain.zfx", &defines, nullptr);
    // The last name is 0 and each step back adds 1, so name i is worth 40000 - i: D0 is 40000 and
    // D12345 is 27655. At this length, a resolver that recursed once per link would go 40000 calls
    // deep, and one that rescanned the list for each value would be very slow.
    EXPECT_EQ(*defines.Find("D0"), uint32_t{kDefinitions});
    EXPECT_EQ(*defines.Find("D12345"), uint32_t{kDefinitions - 12345});
    EXPECT_TRUE(log.Warnings().empty());
}

std::string ReadFile(const std::string& path) {
    const std::vector<uint8_t> bytes = Vespra::testing::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The tokens Wave's lexer reads from a text, without whitespace and line ends.
std::vector<std::string> Lexed(const std::string& text) {
    using Token = wave::cpplexer::lex_token<>;
    using Iterator = wave::cpplexer::lex_iterator<Token>;
    std::vector<std::string> tokens;
    // A default-constructed lexer iterator is the end marker.
    Iterator end;
    for (Iterator it(text.begin(), text.end(), Token::position_type("cpp"), wave::support_cpp); it != end; ++it) {
        const wave::token_id id = wave::token_id(*it);
        if (!IS_CATEGORY(id, wave::WhiteSpaceTokenType) && !IS_CATEGORY(id, wave::EOLTokenType) &&
            !IS_CATEGORY(id, wave::EOFTokenType)) {
            tokens.push_back(it->get_value().c_str());
        }
    }
    return tokens;
}

// The keys carry an "fx/" prefix to match the name given to the main source. Includes located
// beside "fx/main.zfx" then come out as keys of this map.
void ServeFixtures(fx::testing::MemoryOpener& opener) {
    for (const char* name : {"main.zfx", "lib/common.fxh", "lib/lights.fxh"}) {
        opener.files[std::string("fx/") + name] = ReadFile(kFixtures + name);
    }
}

// Locates includes beside the including file, as the default opener does.
class FolderOpener final : public IncludeOpener {
public:
    explicit FolderOpener(fx::testing::MemoryOpener& files) : files(files) {}
    bool Locate(const std::string& basePath, const std::string& name, std::string* path) override {
        const size_t slash = basePath.find_last_of("/\\");
        *path = (slash == std::string::npos ? std::string() : basePath.substr(0, slash + 1)) + name;
        return true;
    }
    bool Open(const std::string& path, std::string* text) override { return files.Open(path, text); }

private:
    fx::testing::MemoryOpener& files;
};

TEST(ShaderPreprocessor, TokensEqualThoseOfGnuCpp) {
    fx::testing::MemoryOpener files;
    ServeFixtures(files);
    FolderOpener opener(files);
    DefineMap defines;
    // These two values must match the -D options of the cpp command below, or the two sides would
    // take different conditional branches. TRUE and FALSE are passed to cpp alone because the
    // preprocessor supplies them itself.
    defines.Set("LEVEL", 2, true);
    defines.Set("FOG", 1, true);
    const std::vector<std::string> ours = Preprocess(files.files["fx/main.zfx"], "fx/main.zfx", &defines, &opener);
    const std::vector<uint8_t> cpp = Vespra::testing::CommandOutput(
        "cpp -x c++ -P -undef -DLEVEL=2 -DFOG=1 -DTRUE=1 -DFALSE=0 " + kFixtures + "main.zfx");
    const std::vector<std::string> theirs = Lexed(std::string(cpp.begin(), cpp.end()));
    // Without this check, a missing cpp command would show up as a confusing token difference.
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ours, theirs);
    // Read only through the opener: the main text was given, each include opened once.
    EXPECT_EQ(files.opens, 2);
    // Exactly the valued macros join the map; the float and the function-like ones do not.
    EXPECT_EQ(Values(defines), (std::map<std::string, int32_t>{{"COMMON_BIAS", 2},
                                                               {"COMMON_FXH", 1},
                                                               {"FALSE", 0},
                                                               {"FOG", 1},
                                                               {"LEVEL", 2},
                                                               {"LIGHT_COUNT", 3},
                                                               {"SCALE", 4},
                                                               {"TRUE", 1}}));
}

// Neither a missing include nor an #error directive stops reading: the declarations after both
// still arrive, and both are logged as warnings. The opener holds no files, so the include cannot
// be found. The 2 in the expected prefix is the line of the #include.
TEST(ShaderPreprocessor, MissingIncludesWarnAndReadingGoesOn) {
    fx::testing::MemoryOpener opener;
    DefineMap defines;
    fx::testing::CapturingLogSink log;
    const std::vector<std::string> tokens = Preprocess(
        "int a;\n#include \"missing.fxh\"\nint b;\n#error stop here\nint c;\n", "fx\\main.zfx", &defines, &opener);
    EXPECT_EQ(tokens, (std::vector<std::string>{"int", "a", ";", "int", "b", ";", "int", "c", ";"}));
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(log.Warnings()[0].rfind("[shader] fx\\main.zfx(2:", 0), 0u) << log.Warnings()[0];
    EXPECT_NE(log.Warnings()[0].find("missing.fxh"), std::string::npos);
    EXPECT_NE(log.Warnings()[1].find("stop here"), std::string::npos);
    EXPECT_TRUE(log.Errors().empty());
}

// The preprocessor warns about a last line without its line end; the token before the warning must
// not come twice.
TEST(ShaderPreprocessor, LastLineWithoutLineEndGivesEachTokenOnce) {
    DefineMap defines;
    fx::testing::CapturingLogSink log;
    EXPECT_EQ(Preprocess("float a;", "fx\\main.zfx", &defines, nullptr), (std::vector<std::string>{"float", "a", ";"}));
    EXPECT_EQ(Preprocess("int b; // last", "fx\\main.zfx", &defines, nullptr),
              (std::vector<std::string>{"int", "b", ";"}));
}

TEST(ShaderPreprocessor, UnrecoverableErrorsEndTheSource) {
    DefineMap defines;
    fx::testing::CapturingLogSink log;
    // An unfinished macro call: Wave cannot go on past it.
    ShaderPreprocessor preprocessor("#define A(x) x\nA(\nint b;\n", 0, "fx\\bad.zfx", &defines, true);
    PreprocessedToken token;
    ShaderPreprocessor::Pull pull;
    while ((pull = preprocessor.Next(token)) == ShaderPreprocessor::Pull::Token) {
    }
    // A failure lasts: a further call gives Failed again instead of going on with "int b;". The
    // single logged error shows that the repeated call does not report it twice.
    EXPECT_EQ(pull, ShaderPreprocessor::Pull::Failed);
    EXPECT_EQ(preprocessor.Next(token), ShaderPreprocessor::Pull::Failed);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("[shader] fx\\bad.zfx(2:", 0), 0u) << log.Errors()[0];
}

// A random integer expression whose every step stays within 32 bits, with its value.
struct RandomExpression {
    // Apart from a plain literal, the text is wrapped in parentheses, so it can be placed inside a
    // larger expression without precedence changing its value.
    std::string text;
    int64_t value;
};

// Builds text and value side by side. Make and Try call each other: Make repeats Try until it gets
// a usable result, and Try asks Make for two operands one level less deep. Depth 0 yields a
// literal, which is accepted at once, so the recursion ends.
class ExpressionMaker {
public:
    explicit ExpressionMaker(uint32_t seed) : random(seed) {}

    RandomExpression Make(int depth) {
        for (;;) {
            std::optional<RandomExpression> made = Try(depth);
            if (made) {
                return *made;
            }
        }
    }

private:
    static bool Fits(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

    RandomExpression Literal() {
        // Literals are not negative and at most INT32_MAX, so their negation and complement also
        // fit in 32 bits. About half are at most 100, which gives shifts and comparisons useful
        // operands more often.
        const int64_t v = std::uniform_int_distribution<int64_t>(0, random() % 2 ? 100 : INT32_MAX)(random);
        if (random() % 3 == 0) {
            char hex[16];
            // Digits may be in either case, but the prefix stays "0x" because "0X" is rejected.
            // The longest text, 0x7fffffff, takes 10 characters and a terminator, well within the
            // buffer.
            std::snprintf(hex, sizeof hex, random() % 2 ? "0x%llx" : "0x%llX", static_cast<long long>(v));
            return {hex, v};
        }
        return {std::to_string(v), v};
    }

    std::optional<RandomExpression> Try(int depth) {
        if (depth == 0 || random() % 4 == 0) {
            RandomExpression literal = Literal();
            // Signs only where they are unary: at the start of a parenthesis.
            switch (random() % 6) {
                case 0:
                    return RandomExpression{"(-" + literal.text + ")", -literal.value};
                case 1:
                    return RandomExpression{"(!" + literal.text + ")", literal.value == 0};
                case 2:
                    return RandomExpression{"(~" + literal.text + ")", ~literal.value};
                default:
                    return literal;
            }
        }
        const RandomExpression a = Make(depth - 1);
        const RandomExpression b = Make(depth - 1);
        static const char* const kOperators[] = {
            "*", "/", "%", "+", "-", "<<", ">>", "<", "<=", ">", ">=", "==", "!=", "&", "^", "|", "&&", "||"};
        const std::string op = kOperators[random() % std::size(kOperators)];
        // Worked out in 64 bits, so the steps below cannot overflow: a product of two 32-bit
        // values is at most 2^62, and a shift reaches at most 31 + 30 bits.
        int64_t v = 0;
        if (op == "*") {
            v = a.value * b.value;
        } else if (op == "/" || op == "%") {
            if (b.value == 0) {
                return std::nullopt;
            }
            v = op == "/" ? a.value / b.value : a.value % b.value;
        } else if (op == "+") {
            v = a.value + b.value;
        } else if (op == "-") {
            v = a.value - b.value;
        } else if (op == "<<" || op == ">>") {
            // Keeps to shifts that mean the same everywhere: a count from 0 to 30 and a left
            // operand that is not negative.
            if (b.value < 0 || b.value > 30 || a.value < 0) {
                return std::nullopt;
            }
            v = op == "<<" ? a.value << b.value : a.value >> b.value;
        } else if (op == "<") {
            v = a.value < b.value;
        } else if (op == "<=") {
            v = a.value <= b.value;
        } else if (op == ">") {
            v = a.value > b.value;
        } else if (op == ">=") {
            v = a.value >= b.value;
        } else if (op == "==") {
            v = a.value == b.value;
        } else if (op == "!=") {
            v = a.value != b.value;
        } else if (op == "&") {
            v = a.value & b.value;
        } else if (op == "^") {
            v = a.value ^ b.value;
        } else if (op == "|") {
            v = a.value | b.value;
        } else if (op == "&&") {
            v = a.value != 0 && b.value != 0;
        } else {
            v = a.value != 0 || b.value != 0;
        }
        // The preprocessor wraps at 32 bits while cpp computes in a wider type, so they agree only
        // if no step leaves the 32-bit range. A result such as 2147483647 + 1 is thrown away and
        // Make tries again.
        if (!Fits(v)) {
            return std::nullopt;
        }
        return RandomExpression{"(" + a.text + " " + op + " " + b.text + ")", v};
    }

    std::mt19937 random;
};

// The values are checked twice: against those the maker computed, and by cpp, which evaluates the
// same text in an #if. The fixed seed repeats the same expressions on each run, with depths
// cycling from 1 to 4.
TEST(ShaderPreprocessor, RandomExpressionsAgreeWithGnuCpp) {
    ExpressionMaker maker(38);
    std::string source;
    std::string check;
    const int count = 300;
    std::vector<RandomExpression> expressions;
    for (int i = 0; i < count; ++i) {
        expressions.push_back(maker.Make(1 + i % 4));
        source += "#define E" + std::to_string(i) + " " + expressions.back().text + "\n";
    }
    DefineMap defines;
    fx::testing::CapturingLogSink log;
    Preprocess(source, "fx\\random.zfx", &defines, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
    for (int i = 0; i < count; ++i) {
        uint32_t value = 0;
        ASSERT_TRUE(defines.Get("E" + std::to_string(i), &value)) << expressions[i].text;
        EXPECT_EQ(static_cast<int32_t>(value), expressions[i].value) << expressions[i].text;
        // Expression i becomes a conditional that prints "ok" if cpp agrees with the stored value,
        // or "wrong" and its number if not.
        check += "#if (" + expressions[i].text + ") == " + std::to_string(static_cast<int32_t>(value)) +
                 "\nok\n#else\nwrong " + std::to_string(i) + "\n#endif\n";
    }
    const std::string path = zubo::testing::TempPath("shader_preprocessor_check.c");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before cpp opens it.
    std::ofstream(path) << check;
    const std::vector<uint8_t> verdict = Vespra::testing::CommandOutput("cpp -P -undef " + path);
    const std::string text(verdict.begin(), verdict.end());
    // The streamed message is evaluated only on failure. Otherwise find would give npos and substr
    // would throw.
    EXPECT_EQ(text.find("wrong"), std::string::npos) << text.substr(text.find("wrong"), 40);
    size_t oks = 0;
    for (size_t at = text.find("ok"); at != std::string::npos; at = text.find("ok", at + 1)) {
        ++oks;
    }
    // Counting the agreements catches a cpp run that printed nothing or stopped early, which the
    // search for "wrong" alone would let pass.
    EXPECT_EQ(oks, static_cast<size_t>(count));
}

TEST(ShaderPreprocessor, ThreadsPreprocessAlike) {
    fx::testing::MemoryOpener files;
    ServeFixtures(files);
    // A run makes its own opener, map and preprocessor, and shares just the fixture files. Results
    // that differ between threads would therefore point to state shared inside the preprocessor or
    // Wave.
    const auto run = [&files] {
        FolderOpener opener(files);
        DefineMap defines;
        defines.Set("LEVEL", 1, true);
        const std::vector<std::string> tokens =
            Preprocess(files.files["fx/main.zfx"], "fx/main.zfx", &defines, &opener);
        return std::make_pair(tokens, Values(defines));
    };
    const auto expected = run();
    // Sized before the threads start, so the references they hold stay valid, and each thread
    // writes to its own element. The results are read after the joins.
    std::vector<std::pair<std::vector<std::string>, std::map<std::string, int32_t>>> results(6);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&run, &result] { result = run(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, expected);
    }
}

}  // namespace
}  // namespace zubo::fx
