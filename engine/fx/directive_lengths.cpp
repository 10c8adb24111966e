/*
 * Finds the first directive that is too long for the preprocessing library, reading just enough
 * syntax to tell where directives begin and end. FindOverlongDirective moves a Scanner through the
 * text, past comments and literals, and measures the logical line of each directive it meets.
 * WrittenDepth then only helps to choose the message for an overlong condition. No macro is
 * expanded and no condition evaluated, so directives in branches that would be skipped are
 * measured too.
 */
#include "engine/fx/directive_lengths.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/fx/preprocessor_condition.h"

namespace zubo::fx {
namespace {

// A cursor whose position and line number must stay in step: a newline may be passed only through
// Step, since the code that raises the position directly does not count lines.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text(text) {}

    bool AtEnd() const { return at >= text.size(); }
    // Past the end this gives NUL, so looking ahead needs no bounds check.
    char Peek(size_t ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : '\0'; }
    size_t Position() const { return at; }
    size_t Line() const { return line; }

    void Step() {
        // Reads without a bounds check, so the caller must know that the end is not reached.
        if (text[at++] == '\n') {
            ++line;
        }
    }
    // Past the comment that starts here ("/*" or "//").
    void SkipComment() {
        const bool block = Peek(1) == '*';
        at += 2;
        // A line comment stops in front of its newline and leaves it to the caller, for whom it
        // ends the line. A block comment runs to the end of the text when it is never closed.
        while (!AtEnd() && !(block ? Peek() == '*' && Peek(1) == '/' : Peek() == '\n')) {
            Step();
        }
        if (block && !AtEnd()) {
            at += 2;
        }
    }
    // Past the literal that starts here, which ends at its quote or at the line's end.
    void SkipLiteral() {
        const char quote = Peek();
        ++at;
        while (!AtEnd() && Peek() != quote && Peek() != '\n') {
            // A backslash takes the next character with it, so \" does not end the literal. Before
            // a newline it moves one place only, so that the loop stops there and the newline is
            // counted later.
            at += Peek() == '\\' && Peek(1) != '\n' ? 2 : 1;
        }
        if (Peek() == quote) {
            ++at;
        }
    }
    bool AtComment() const { return Peek() == '/' && (Peek(1) == '*' || Peek(1) == '/'); }
    // A backslash ending the physical line joins the next one to it.
    bool AtContinuation() const { return Peek() == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n')); }
    // Past the end of the logical line that starts here, comments inside it included.
    void SkipLogicalLine() {
        while (!AtEnd() && Peek() != '\n') {
            if (AtContinuation()) {
                // Moves onto the newline itself, one place for "\" and LF or two with a CR
                // between, and Step then passes and counts it.
                at += Peek(1) == '\r' ? 2 : 1;
                Step();
            } else if (AtComment()) {
                // Newlines inside a block comment are passed here, so the logical line goes on
                // behind the comment.
                SkipComment();
            } else if (Peek() == '"' || Peek() == '\'') {
                SkipLiteral();
            } else {
                ++at;
            }
        }
    }

private:
    std::string_view text;
    size_t at = 0;
    size_t line = 1;
};

// The cast is needed because isalnum is undefined for negative values, which bytes above 127 can
// have as plain char.
bool IsIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// How deep the condition nests as written: parentheses, unary operators and conditional operators,
// each a level, as the conditions' evaluator counts them after expansion.
int WrittenDepth(std::string_view condition) {
    int parentheses = 0;
    int questions = 0;
    int unaryRun = 0;
    int deepest = 0;
    // True where an operand has to come next, which tells a sign from a binary operator: in "a -
    // -b" only the second minus adds a level.
    bool expectOperand = true;
    for (size_t i = 0; i < condition.size(); ++i) {
        const char c = condition[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            continue;
        }
        if (IsIdentifierCharacter(c)) {
            // A whole name or number is one operand.
            while (i + 1 < condition.size() && IsIdentifierCharacter(condition[i + 1])) {
                ++i;
            }
            expectOperand = false;
            unaryRun = 0;
        } else if (c == '(') {
            ++parentheses;
            expectOperand = true;
        } else if (c == ')') {
            // A stray ")" must not take the count below zero, or it would hide a level opened
            // later; the ":" branch does the same.
            parentheses = std::max(parentheses - 1, 0);
            expectOperand = false;
        } else if (c == '?') {
            ++questions;
            expectOperand = true;
        } else if (c == ':') {
            questions = std::max(questions - 1, 0);
            expectOperand = true;
        } else if (expectOperand && std::strchr("+-!~", c) != nullptr) {
            ++unaryRun;
        } else {
            expectOperand = true;
            unaryRun = 0;
        }
        // The unary run ends only at an operand or a binary operator, so it lasts across "(":
        // "!(!a)" reaches one parenthesis plus two operators, 3 levels.
        deepest = std::max(deepest, parentheses + questions + unaryRun);
    }
    return deepest;
}

}  // namespace

std::optional<OverlongDirective> FindOverlongDirective(std::string_view text) {
    Scanner scanner(text);
    bool lineStart = true;
    while (!scanner.AtEnd()) {
        const char c = scanner.Peek();
        if (c == '\n') {
            scanner.Step();
            lineStart = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            // Blanks and comments leave lineStart as it is, so a directive may follow them on its
            // line.
            scanner.Step();
        } else if (scanner.AtComment()) {
            scanner.SkipComment();
        } else if (c == '#' && lineStart) {
            const size_t start = scanner.Position();
            const size_t line = scanner.Line();
            scanner.SkipLogicalLine();
            // The length includes the "#", the continuations and any comments inside, but not the
            // final newline.
            const std::string_view directive = text.substr(start, scanner.Position() - start);
            // Index 0 is the "#"; blanks may stand between it and the name, as in "#  if".
            size_t nameStart = 1;
            while (nameStart < directive.size() && (directive[nameStart] == ' ' || directive[nameStart] == '\t')) {
                ++nameStart;
            }
            size_t nameEnd = nameStart;
            while (nameEnd < directive.size() && IsIdentifierCharacter(directive[nameEnd])) {
                ++nameEnd;
            }
            const std::string_view name = directive.substr(nameStart, nameEnd - nameStart);
            // A #define passes at any length; for the others 4096 bytes pass and 4097 do not. The
            // scanner already stands at the end of the directive, so the loop simply goes on.
            if (name == "define" || directive.size() <= kMaxDirectiveBytes) {
                continue;
            }
            // Depth is looked at only once the length is over the limit, so a short but deep
            // condition is not reported here.
            if ((name == "if" || name == "elif") && WrittenDepth(directive.substr(nameEnd)) > kMaxConditionDepth) {
                return OverlongDirective{line, "condition nested deeper than " + std::to_string(kMaxConditionDepth) +
                                                   " levels; the source is refused"};
            }
            return OverlongDirective{line, "a directive of " + std::to_string(directive.size()) +
                                               " bytes is longer than " + std::to_string(kMaxDirectiveBytes) +
                                               "; the source is refused"};
        } else {
            lineStart = false;
            if (c == '"' || c == '\'') {
                scanner.SkipLiteral();
            } else {
                scanner.Step();
            }
        }
    }
    return std::nullopt;
}

}  // namespace zubo::fx
