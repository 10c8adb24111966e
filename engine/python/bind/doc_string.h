#pragma once

// The doc strings of methods that wrap the UI toolkit's C++ methods: each shows the wrapped
// declaration as written tokens, so a script writer reads the C++ signature from `__doc__`.
#include <span>
#include <string>
#include <string_view>

namespace zubo::python::bind {

// One declaration as the toolkit declares it ("static Director* getInstance();") and what it
// does, empty for nothing.
struct DeclaredOverload {
    std::string_view declaration;
    std::string_view description;
};

// The declaration's tokens joined by single blanks: "static Director * getInstance ( ) ;".
std::string SpaceDeclarationTokens(std::string_view declaration);

// One overload: its spaced declaration (one with an inline body ends before it, after one blank), then a line break and
// the description when it has one. Several: "N function overloads", two empty lines, then each overload so, separated
// by an empty line. None: empty.
std::string FormatDocString(std::span<const DeclaredOverload> overloads);

}  // namespace zubo::python::bind
