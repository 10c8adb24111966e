#include "engine/python/bind/doc_string.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zubo::python::bind {
namespace {

// Longest first, so that "..." is not read as three dots.
constexpr std::array<std::string_view, 13> kPunctuators = {
    "...", "::", "->", "&&", "||", "==", "!=", "<=", ">=", "<<", ">>", "++", "--"};

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The length of the token at the start of text, which starts with no blank.
size_t TokenLength(std::string_view text) {
    const char first = text.front();
    if (first == '"' || first == '\'') {
        size_t at = 1;
        while (at < text.size() && text[at] != first) {
            at += text[at] == '\\' ? 2 : 1;
        }
        return std::min(at + 1, text.size());
    }
    if (IsWordCharacter(first)) {
        const bool number = std::isdigit(static_cast<unsigned char>(first)) != 0;
        size_t at = 1;
        while (at < text.size()) {
            const char c = text[at];
            // A number keeps its point and its exponent's sign: 1.5f, 1e-3.
            const bool exponentSign = number && (c == '+' || c == '-') && (text[at - 1] == 'e' || text[at - 1] == 'E');
            if (!IsWordCharacter(c) && !(number && c == '.') && !exponentSign) {
                break;
            }
            ++at;
        }
        return at;
    }
    for (std::string_view punctuator : kPunctuators) {
        if (text.starts_with(punctuator)) {
            return punctuator.size();
        }
    }
    return 1;
}

}  // namespace

std::string SpaceDeclarationTokens(std::string_view declaration) {
    std::string spaced;
    while (true) {
        const size_t start = declaration.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) {
            return spaced;
        }
        declaration.remove_prefix(start);
        const size_t length = TokenLength(declaration);
        if (!spaced.empty()) {
            spaced += ' ';
        }
        spaced += declaration.substr(0, length);
        declaration.remove_prefix(length);
    }
}

std::string FormatDocString(std::span<const DeclaredOverload> overloads) {
    std::string doc;
    if (overloads.size() > 1) {
        doc = std::to_string(overloads.size()) + " function overloads\n\n\n";
    }
    for (size_t i = 0; i < overloads.size(); ++i) {
        if (i > 0) {
            doc += "\n\n";
        }
        // A declaration with its inline body ends after its last token and one blank.
        const std::string_view declaration = overloads[i].declaration;
        const size_t body = declaration.find('{');
        doc += SpaceDeclarationTokens(declaration.substr(0, body));
        if (body != std::string_view::npos) {
            doc += ' ';
        }
        if (!overloads[i].description.empty()) {
            doc += '\n';
            doc += overloads[i].description;
        }
    }
    return doc;
}

}  // namespace zubo::python::bind
