#pragma once

#include <string>
#include <vector>

namespace zubo::render {

class ShaderMacro;

// One entry of an effect's "SasSuportedMacros" text: "flag name category default;".
struct SupportedMacroEntry {
    static constexpr size_t kFieldSize = 47;
    std::string flag;
    std::string name;
    std::string category;
    std::string value;
};

// Every entry of the text, each field cut to 47 characters; false, with none kept, at an entry
// without its ";" (logged) or with fewer than four fields.
bool ParseSupportedMacros(const std::string& text, std::vector<SupportedMacroEntry>& entries);

// Parses the text into the macro set: categories beginning "SP_" are declared (their value
// replaced), the others added when not yet declared. Nothing is added when the text does not parse.
bool AddSupportedMacros(const std::string& text, ShaderMacro& macros);

}  // namespace zubo::render
