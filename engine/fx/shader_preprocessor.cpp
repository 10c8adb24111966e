#include "engine/fx/shader_preprocessor.h"

#include <boost/wave.hpp>
#include <boost/wave/grammars/cpp_literal_grammar_gen.hpp>
#include <boost/wave/cpplexer/cpp_lex_iterator.hpp>
#include <boost/wave/cpplexer/cpp_lex_token.hpp>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/fx/define_map.h"
#include "engine/fx/directive_lengths.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/macro_expression.h"
#include "engine/fx/preprocessor_condition.h"

namespace zubo::fx {

namespace wave = boost::wave;

namespace {

// Preprocessing may make this many tokens per byte of source (main text and included files, each
// counted once), and never fewer than kMinimumBudget: enough for any real effect, while a short
// source that includes itself or expands macros without end stops within a bounded cost.
constexpr uint64_t kWorkPerSourceByte = 1024;
constexpr uint64_t kMinimumBudget = 65536;
// Opening a file costs the preprocessor about as much as making this many tokens, whatever its size.
constexpr uint64_t kWorkPerOpen = 1024;
// Wave recurses for each macro expansion begun inside another (arguments and rescans), some 15 KB of
// stack a level in sanitizer builds: far below what the smallest engine thread's stack holds, far
// above what any effect needs.
constexpr int kMaxExpansionDepth = 128;

// Ends preprocessing with an error: the source is bounded and this input went past a bound.
class SourceRefused : public std::runtime_error {
public:
    template <typename PositionT>
    SourceRefused(const PositionT& where, const std::string& what)
        : std::runtime_error(what),
          file(where.get_file().c_str()),
          line(where.get_line()),
          column(where.get_column()) {}
    SourceRefused(std::string file, size_t line, const std::string& what)
        : std::runtime_error(what), file(std::move(file)), line(line), column(1) {}

    std::string file;
    size_t line;
    size_t column;
};

}  // namespace

// What the preprocessor's hooks reach: the opener, and the watcher of definitions with the
// expressions still waiting for a value.
struct ShaderPreprocessor::State {
    DefineMap* defines;
    IncludeOpener* opener;
    std::string fileName;
    std::map<std::string, MacroExpression> pending;
    // The bytes of the main text and of every file included, each file once.
    uint64_t sourceBytes = 0;
    std::set<std::string> includedFiles;
    // Tokens made so far: read from files, given out, and made by macro expansion.
    uint64_t work = 0;
    // The most uses of one parameter list in a function-like macro's definition: one expansion can
    // copy what was made so far this many times before a hook sees the result.
    uint64_t widestCopy = 1;
    // Macro expansions begun and not yet rescanned; none is under way between the tokens Wave gives.
    int expansionDepth = 0;
    // Set once the source was ended for going past a bound.
    bool refused = false;

    uint64_t Budget() const { return std::max(kMinimumBudget, sourceBytes * kWorkPerSourceByte); }

    // Counts work; past the budget the source is refused where it stands.
    template <typename PositionT>
    void Spend(uint64_t amount, const PositionT& where) {
        work += amount;
        if (work * widestCopy > Budget()) {
            throw SourceRefused(where, "preprocessing makes more than " + std::to_string(kWorkPerSourceByte) +
                                           " tokens per byte of source; the source is refused");
        }
    }

    template <typename PositionT>
    void EnterExpansion(const PositionT& where) {
        if (++expansionDepth > kMaxExpansionDepth) {
            throw SourceRefused(where, "macro expansions nested deeper than " + std::to_string(kMaxExpansionDepth) +
                                           " levels; the source is refused");
        }
    }
    void LeaveExpansion() { expansionDepth = std::max(expansionDepth - 1, 0); }

    // The effect's own name for the main file the preprocessor knows as "<Unknown>".
    std::string Named(const std::string& name) const { return name.empty() || name[0] == '<' ? fileName : name; }

    void Watch(const std::string& name, const std::vector<MacroToken>& tokens) {
        if (tokens.empty()) {
            if (defines != nullptr) {
                defines->Set(name, 1, true);
            }
            return;
        }
        std::optional<MacroExpression> expression = MacroExpression::Build(tokens, defines);
        if (!expression) {
            return;
        }
        if (defines != nullptr && expression->Evaluate(defines)) {
            defines->Set(name, static_cast<uint32_t>(expression->GetValue()), true);
            pending.erase(name);
            return;
        }
        pending.insert_or_assign(name, std::move(*expression));
    }
};

namespace {

using Token = wave::cpplexer::lex_token<>;
using LexIterator = wave::cpplexer::lex_iterator<Token>;

MacroToken ToMacroToken(const Token& token) {
    const wave::token_id id = wave::token_id(token);
    const std::string text(token.get_value().c_str());
    if (IS_CATEGORY(id, wave::IntegerLiteralTokenType) || id == wave::T_PP_NUMBER) {
        return {MacroToken::Kind::Number, text, static_cast<uint32_t>(id)};
    }
    if (id == wave::T_IDENTIFIER) {
        return {MacroToken::Kind::Identifier, text, static_cast<uint32_t>(id)};
    }
    return {MacroToken::Kind::Symbol, text, static_cast<uint32_t>(id)};
}

bool IsSpace(wave::token_id id) {
    return IS_CATEGORY(id, wave::WhiteSpaceTokenType) || IS_CATEGORY(id, wave::EOLTokenType) ||
           IS_CATEGORY(id, wave::EOFTokenType) || id == wave::T_PLACEMARKER;
}

// Watches definitions and finds includes through the opener.
class Hooks : public wave::context_policies::default_preprocessing_hooks {
public:
    explicit Hooks(ShaderPreprocessor::State* state = nullptr) : state(state) {}

    template <typename ContextT, typename TokenT, typename ParametersT, typename DefinitionT>
    void defined_macro(ContextT const&, TokenT const& name, bool functionLike, ParametersT const& parameters,
                       DefinitionT const& definition, bool predefined) {
        if (functionLike) {
            state->widestCopy = std::max(state->widestCopy, ParameterUses(parameters, definition));
        }
        if (functionLike || predefined) {
            return;
        }
        std::vector<MacroToken> tokens;
        for (const auto& token : definition) {
            if (!IsSpace(wave::token_id(token))) {
                tokens.push_back(ToMacroToken(token));
            }
        }
        state->Watch(name.get_value().c_str(), tokens);
    }

    template <typename ContextT, typename ContainerT>
    void expanded_macro(ContextT const&, ContainerT const& result) {
        SpendOn(result);
    }

    template <typename ContextT, typename TokenT, typename ContainerT, typename IteratorT>
    bool expanding_function_like_macro(ContextT const&, TokenT const&, std::vector<TokenT> const&, ContainerT const&,
                                       TokenT const& call, std::vector<ContainerT> const&, IteratorT const&,
                                       IteratorT const&) {
        state->EnterExpansion(call.get_position());
        return false;
    }

    template <typename ContextT, typename TokenT, typename ContainerT>
    bool expanding_object_like_macro(ContextT const&, TokenT const&, ContainerT const&, TokenT const& call) {
        state->EnterExpansion(call.get_position());
        return false;
    }

    template <typename ContextT, typename ContainerT>
    void rescanned_macro(ContextT const&, ContainerT const& result) {
        state->LeaveExpansion();
        SpendOn(result);
    }

    template <typename ContextT>
    bool locate_include_file(ContextT& ctx, std::string& filePath, bool, char const*, std::string& dirPath,
                             std::string& nativeName) {
        const std::string including = state->Named(ctx.get_current_filename());
        std::string located;
        if (!state->opener->Locate(including, filePath, &located) || NamesAFolder(ctx, located)) {
            return false;
        }
        nativeName = located;
        const size_t slash = located.find_last_of("/\\");
        dirPath = slash == std::string::npos ? std::string() : located.substr(0, slash);
        return true;
    }

    ShaderPreprocessor::State* state;

private:
    // Wave takes the located file's folder, seen from its current one, for its next current folder,
    // and cannot take a folder for the file.
    template <typename ContextT>
    static bool NamesAFolder(ContextT& ctx, const std::string& located) {
        boost::system::error_code error;
        const boost::filesystem::path seen =
            wave::util::complete_path(wave::util::create_path(located), ctx.get_current_directory());
        return boost::filesystem::is_directory(seen, error);
    }

    template <typename ContainerT>
    void SpendOn(ContainerT const& result) {
        if (!result.empty()) {
            state->Spend(result.size(), result.front().get_position());
        }
    }

    // Parameters named in the definition, each use counted, at least 1.
    template <typename ParametersT, typename DefinitionT>
    static uint64_t ParameterUses(ParametersT const& parameters, DefinitionT const& definition) {
        uint64_t uses = 1;
        for (const auto& token : definition) {
            const wave::token_id id = wave::token_id(token);
            if (!IS_CATEGORY(id, wave::IdentifierTokenType) && !IS_CATEGORY(id, wave::KeywordTokenType) &&
                id != wave::T_ELLIPSIS) {
                continue;
            }
            for (const auto& parameter : parameters) {
                if (token.get_value() == parameter.get_value() ||
                    (wave::token_id(parameter) == wave::T_ELLIPSIS && token.get_value() == "__VA_ARGS__")) {
                    ++uses;
                    break;
                }
            }
        }
        return uses;
    }
};

// Reads included files through the opener instead of the file system.
struct OpenerInput {
    template <typename IterContextT>
    class inner {
    public:
        template <typename PositionT>
        static void init_iterators(IterContextT& iterContext, PositionT const& position,
                                   wave::language_support language) {
            using Iterator = typename IterContextT::iterator_type;
            IncludeOpener& opener = *iterContext.ctx.get_hooks().state->opener;
            if (!opener.Open(iterContext.filename.c_str(), &iterContext.source)) {
                BOOST_WAVE_THROW_CTX(iterContext.ctx, wave::preprocess_exception, bad_include_file,
                                     iterContext.filename.c_str(), position);
                return;
            }
            ShaderPreprocessor::State& state = *iterContext.ctx.get_hooks().state;
            if (const std::optional<OverlongDirective> overlong = FindOverlongDirective(iterContext.source)) {
                throw SourceRefused(iterContext.filename.c_str(), overlong->line, overlong->description);
            }
            if (state.includedFiles.insert(iterContext.filename.c_str()).second) {
                state.sourceBytes += iterContext.source.size();
            }
            // A file read again costs its opening and its size each time, however little of it is kept.
            state.Spend(kWorkPerOpen + iterContext.source.size(), position);
            iterContext.first = Iterator(iterContext.source.begin(), iterContext.source.end(),
                                         PositionT(iterContext.filename), language);
            iterContext.last = Iterator();
        }

        std::string source;
    };
};

using Context = wave::context<std::string::const_iterator, LexIterator, OpenerInput, Hooks>;

// An integer literal of a condition: decimal, octal after a leading 0 or hexadecimal after 0x, with
// any of the suffixes u and l; unsigned with u or when too large for a signed value.
bool ReadIntegerLiteral(const char* text, uint64_t* value, bool* isUnsigned) {
    std::string_view digits(text);
    *isUnsigned = false;
    while (!digits.empty() && std::strchr("uUlL", digits.back()) != nullptr) {
        *isUnsigned = *isUnsigned || digits.back() == 'u' || digits.back() == 'U';
        digits.remove_suffix(1);
    }
    unsigned base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.size() > 1 && digits[0] == '0') {
        base = 8;
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return false;
    }
    uint64_t result = 0;
    for (const char c : digits) {
        const unsigned digit = std::isdigit(static_cast<unsigned char>(c)) ? static_cast<unsigned>(c - '0')
                               : std::isxdigit(static_cast<unsigned char>(c))
                                   ? static_cast<unsigned>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10)
                                   : base;
        if (digit >= base || __builtin_mul_overflow(result, uint64_t{base}, &result) ||
            __builtin_add_overflow(result, uint64_t{digit}, &result)) {
            return false;
        }
    }
    *value = result;
    *isUnsigned = *isUnsigned || result > static_cast<uint64_t>(INT64_MAX);
    return true;
}

// Values an #if or #elif condition after its macros are expanded, in place of Wave's own evaluation,
// whose arithmetic traps on the lowest integer divided by -1 and whose recursion has no bound. Errors
// are reported as Wave reports them; those two end the source.
template <typename TokenList, typename PositionT>
bool EvaluateExpandedCondition(const TokenList& expanded, const PositionT& where, bool active,
                               wave::grammars::value_error& status) {
    std::vector<ConditionToken> tokens;
    for (const Token& token : expanded) {
        const wave::token_id id = wave::token_id(token);
        if (IsSpace(id)) {
            continue;
        }
        ConditionToken converted{static_cast<uint32_t>(id)};
        if (BASE_TOKEN(id) == wave::T_INTLIT || BASE_TOKEN(id) == wave::T_PP_NUMBER) {
            if (!ReadIntegerLiteral(token.get_value().c_str(), &converted.value, &converted.isUnsigned)) {
                BOOST_WAVE_THROW(wave::preprocess_exception, ill_formed_integer_literal, token.get_value().c_str(),
                                 where);
                return false;
            }
        } else if (BASE_TOKEN(id) == wave::T_CHARLIT) {
            wave::grammars::value_error literalStatus = wave::grammars::error_noerror;
            if (token.get_value()[0] == 'L') {
                converted.value = static_cast<uint64_t>(
                    int64_t{wave::grammars::chlit_grammar_gen<int, Token>::evaluate(token, literalStatus)});
            } else {
                converted.value =
                    wave::grammars::chlit_grammar_gen<unsigned int, Token>::evaluate(token, literalStatus);
                converted.isUnsigned = true;
            }
            status = static_cast<wave::grammars::value_error>(status | literalStatus);
        }
        tokens.push_back(converted);
    }
    const ConditionResult result = EvaluateCondition(tokens);
    const std::string text = wave::util::impl::as_string(expanded).c_str();
    if (result.outcome == ConditionResult::Outcome::TooDeep) {
        throw SourceRefused(where, "condition nested deeper than " + std::to_string(kMaxConditionDepth) +
                                       " levels; the source is refused");
    }
    if (result.outcome == ConditionResult::Outcome::IllFormed) {
        if (active) {
            BOOST_WAVE_THROW(wave::preprocess_exception, ill_formed_expression,
                             text.empty() ? "<empty expression>" : text.c_str(), where);
        }
        return false;
    }
    if (result.lowestByMinusOne) {
        throw SourceRefused(where, "the lowest integer divided by -1 in a condition: " + text);
    }
    if (result.divisionByZero) {
        status = static_cast<wave::grammars::value_error>(status | wave::grammars::error_division_by_zero);
    }
    if (result.overflow) {
        status = static_cast<wave::grammars::value_error>(status | wave::grammars::error_integer_overflow);
    }
    return result.value;
}

// The errors noted while valuing a condition, reported as Wave reports them, after the block is entered.
template <typename ContextT, typename TokenList, typename PositionT>
void ReportConditionStatus(ContextT& ctx, wave::grammars::value_error status, const TokenList& expanded,
                           const PositionT& where) {
    if (status == wave::grammars::error_noerror) {
        return;
    }
    std::string expression = wave::util::impl::as_string(expanded).c_str();
    if (expression.empty()) {
        expression = "<empty expression>";
    }
    if ((status & wave::grammars::error_division_by_zero) != 0) {
        BOOST_WAVE_THROW_CTX(ctx, wave::preprocess_exception, division_by_zero, expression.c_str(), where);
    } else if ((status & wave::grammars::error_integer_overflow) != 0) {
        BOOST_WAVE_THROW_CTX(ctx, wave::preprocess_exception, integer_overflow, expression.c_str(), where);
    } else if ((status & wave::grammars::error_character_overflow) != 0) {
        BOOST_WAVE_THROW_CTX(ctx, wave::preprocess_exception, character_literal_out_of_range, expression.c_str(),
                             where);
    }
}

// Expands a condition and values it, again as long as the hooks ask, as Wave runs its own; expand is
// the context's expansion, which only Wave's iterator may call.
template <typename ContextT, typename TokenSequence, typename Expand, typename PositionT>
bool ValueCondition(ContextT& ctx, const Token& directive, const TokenSequence& toexpand, TokenSequence& expanded,
                    const Expand& expand, const PositionT& where, bool active, wave::grammars::value_error& status) {
    bool value = false;
    do {
        expanded.clear();
        expand(expanded);
        try {
            value = EvaluateExpandedCondition(expanded, where, active, status);
        } catch (const wave::preprocess_exception& error) {
            ctx.get_hooks().throw_exception(ctx.derived(), error);
            break;
        }
    } while (ctx.get_hooks().evaluated_conditional_expression(ctx.derived(), directive, toexpand, value) &&
             status == wave::grammars::error_noerror);
    return value;
}

}  // namespace
}  // namespace zubo::fx

// Wave's handling of #if and #elif, for this context only, with the condition valued above.
namespace boost::wave::impl {

template <>
inline void pp_iterator_functor<zubo::fx::Context>::on_if(result_type const& found_directive,
                                                          parse_tree_type::const_iterator const& begin,
                                                          parse_tree_type::const_iterator const& end) {
    get_token_value<result_type, parse_node_type> get_value;
    token_sequence_type toexpand;
    std::copy(make_ref_transform_iterator(begin, get_value), make_ref_transform_iterator(end, get_value),
              std::inserter(toexpand, toexpand.end()));
    impl::remove_leading_whitespace(ctx, toexpand);
    grammars::value_error status = grammars::error_noerror;
    token_sequence_type expanded;
    const bool if_status = zubo::fx::ValueCondition(
        ctx, found_directive, toexpand, expanded,
        [&](token_sequence_type& into) {
            token_sequence_type::iterator first = toexpand.begin();
            ctx.expand_whole_tokensequence(first, toexpand.end(), into);
            replace_undefined_identifiers(into);
        },
        act_pos, ctx.get_if_block_status(), status);
    ctx.enter_if_block(if_status);
    zubo::fx::ReportConditionStatus(ctx, status, expanded, act_pos);
}

template <>
inline void pp_iterator_functor<zubo::fx::Context>::on_elif(result_type const& found_directive,
                                                            parse_tree_type::const_iterator const& begin,
                                                            parse_tree_type::const_iterator const& end) {
    get_token_value<result_type, parse_node_type> get_value;
    token_sequence_type toexpand;
    std::copy(make_ref_transform_iterator(begin, get_value), make_ref_transform_iterator(end, get_value),
              std::inserter(toexpand, toexpand.end()));
    impl::remove_leading_whitespace(ctx, toexpand);
    if (ctx.get_if_block_some_part_status()) {
        if (!ctx.enter_elif_block(false)) {
            BOOST_WAVE_THROW_CTX(ctx, preprocess_exception, missing_matching_if, "#elif", act_pos);
        }
        token_sequence_type::iterator begin2 = toexpand.begin();
        impl::skip_to_eol(ctx, begin2, toexpand.end());
        return;
    }
    grammars::value_error status = grammars::error_noerror;
    token_sequence_type expanded;
    const bool if_status = zubo::fx::ValueCondition(
        ctx, found_directive, toexpand, expanded,
        [&](token_sequence_type& into) {
            token_sequence_type::iterator first = toexpand.begin();
            ctx.expand_whole_tokensequence(first, toexpand.end(), into);
            replace_undefined_identifiers(into);
        },
        act_pos, ctx.get_if_block_status(), status);
    if (!ctx.enter_elif_block(if_status)) {
        BOOST_WAVE_THROW_CTX(ctx, preprocess_exception, missing_matching_if, "#elif", act_pos);
        return;
    }
    zubo::fx::ReportConditionStatus(ctx, status, expanded, act_pos);
}

}  // namespace boost::wave::impl

namespace zubo::fx {
namespace {

// A recoverable error that repeats without a token between is taken as one that is not.
constexpr int kMaxRecoveries = 1000;

// Setting a context up reads state Wave shares between contexts unguarded: libc's time buffers for
// __DATE__ and __TIME__ and Boost.Filesystem's initial path.
std::mutex& SetupLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

struct ShaderPreprocessor::Wave {
    Wave(const std::string& text, const char* name, State* state)
        : context(text.begin(), text.end(), name, Hooks(state)) {}

    Context context;
    Context::iterator_type current;
    bool started = false;
    bool advance = false;
    bool done = false;
    // After a warning the iterator may still stand on the token it gave last.
    bool recovered = false;
    Token last;
    Pull ending = Pull::End;
};

ShaderPreprocessor::ShaderPreprocessor(const char* source, size_t length, std::string name, DefineMap* defines,
                                       bool unknownName, IncludeOpener* opener)
    : text(source, length != 0 ? length : std::strlen(source)),
      fileName(std::move(name)),
      state(std::make_unique<State>()) {
    state->defines = defines;
    state->opener = opener != nullptr ? opener : DefaultIncludeOpener::Instance().get();
    state->fileName = fileName;
    state->sourceBytes = text.size();
    if (const std::optional<OverlongDirective> overlong = FindOverlongDirective(text)) {
        LogError("[shader] %s(%d:1): %s", fileName.c_str(), static_cast<int>(overlong->line),
                 overlong->description.c_str());
        state->refused = true;
        return;
    }
    try {
        std::lock_guard<std::mutex> hold(SetupLock());
        wave = std::make_unique<Wave>(text, unknownName ? kUnknownName : fileName.c_str(), state.get());
        wave->context.set_language(wave::language_support(
            wave->context.get_language() | wave::support_option_long_long | wave::support_option_variadics));
        if (defines != nullptr) {
            for (const auto& [macro, value] : defines->ToMacros()) {
                wave->context.add_macro_definition(macro + "=" + value, true);
            }
        }
    } catch (const wave::cpp_exception& error) {
        LogError("[shader] %s: %s", fileName.c_str(), error.description());
        wave = nullptr;
    } catch (const std::exception& error) {
        LogError("[shader] %s: %s", fileName.c_str(), error.what());
        wave = nullptr;
    }
}

ShaderPreprocessor::~ShaderPreprocessor() = default;

bool ShaderPreprocessor::IsRefused() const { return state->refused; }

ShaderPreprocessor::Pull ShaderPreprocessor::Next(PreprocessedToken& token) {
    if (wave == nullptr) {
        return Pull::Failed;
    }
    for (int recoveries = 0; !wave->done;) {
        std::string file;
        size_t line = 0;
        size_t column = 0;
        std::string description;
        bool recoverable = false;
        // Wave's preprocessing and lexing errors carry the same account of where and what.
        const auto take = [&](const auto& error) {
            file = error.file_name();
            line = error.line_no();
            column = error.column_no();
            description = error.description();
            recoverable = error.is_recoverable();
        };
        try {
            state->expansionDepth = 0;
            if (!wave->started) {
                std::lock_guard<std::mutex> hold(SetupLock());
                wave->current = wave->context.begin();
                wave->started = true;
            } else if (wave->advance) {
                ++wave->current;
            }
            wave->advance = true;
            if (wave->current == wave->context.end()) {
                wave->done = true;
                break;
            }
            const Token& found = *wave->current;
            if (wave->recovered && found == wave->last && found.get_position() == wave->last.get_position()) {
                wave->recovered = false;
                continue;
            }
            wave->recovered = false;
            wave->last = found;
            state->Spend(1, found.get_position());
            token.id = static_cast<uint32_t>(wave::token_id(found));
            token.text = found.get_value().c_str();
            token.file = state->Named(found.get_position().get_file().c_str());
            token.line = static_cast<uint32_t>(found.get_position().get_line());
            token.column = static_cast<uint32_t>(found.get_position().get_column());
            return Pull::Token;
        } catch (const wave::cpp_exception& error) {
            take(error);
        } catch (const wave::cpplexer::lexing_exception& error) {
            take(error);
        } catch (const SourceRefused& error) {
            file = error.file;
            line = error.line;
            column = error.column;
            description = error.what();
            state->refused = true;
        } catch (const std::exception& error) {
            description = error.what();
        }
        // The iterator already stands past what failed: go on from it without a step.
        wave->advance = false;
        const std::string where = state->Named(file);
        if (recoverable && ++recoveries < kMaxRecoveries) {
            wave->recovered = true;
            LogWarning("[shader] %s(%d:%d): %s", where.c_str(), static_cast<int>(line), static_cast<int>(column),
                       description.c_str());
            continue;
        }
        LogError("[shader] %s(%d:%d): %s", where.c_str(), static_cast<int>(line), static_cast<int>(column),
                 description.c_str());
        wave->done = true;
        wave->ending = Pull::Failed;
    }
    return wave->ending;
}

void ShaderPreprocessor::ResolveDefinitions() {
    if (wave == nullptr) {
        return;
    }
    // Each expression waits on the first name it misses and is tried again only once that name has
    // a value, so resolving costs time linear in the definitions whatever their order.
    std::unordered_map<std::string, std::vector<std::pair<const std::string, MacroExpression>*>> waiting;
    std::vector<const std::string*> recorded;
    const auto attempt = [&](std::pair<const std::string, MacroExpression>& entry) {
        MacroExpression& expression = entry.second;
        if (expression.IsEvaluated()) {
            return;
        }
        if (expression.Evaluate(state->defines)) {
            if (state->defines != nullptr &&
                state->defines->Set(entry.first, static_cast<uint32_t>(expression.GetValue()), false)) {
                recorded.push_back(&entry.first);
            }
        } else if (!expression.IsFailed() && state->defines != nullptr) {
            waiting[expression.MissingName()].push_back(&entry);
        }
    };
    for (auto& entry : state->pending) {
        attempt(entry);
    }
    while (!recorded.empty()) {
        const auto woken = waiting.find(*recorded.back());
        recorded.pop_back();
        if (woken == waiting.end()) {
            continue;
        }
        const std::vector<std::pair<const std::string, MacroExpression>*> entries = std::move(woken->second);
        waiting.erase(woken);
        for (auto* entry : entries) {
            attempt(*entry);
        }
    }
    for (const auto& [name, expression] : state->pending) {
        if (!expression.IsEvaluated()) {
            LogWarning("[shader] Failed to derivate the value of definition %s", name.c_str());
        }
    }
}

}  // namespace zubo::fx
