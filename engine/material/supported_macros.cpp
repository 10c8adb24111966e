/*
 * Reads a text of macro entries and feeds them into a shader macro set. The text is cut at
 * semicolons, then each entry at spaces into four fields. Parsing finishes before anything is
 * handed over, so both the caller's list and the macro set stay unchanged when one entry is bad.
 */
#include "engine/material/supported_macros.h"

#include "engine/render/shader_macro.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// The field at the position (spaces before it skipped), cut to the field size; the position moves
// behind it. Empty at the end of the entry.
std::string NextField(const std::string& entry, size_t& at) {
    at = entry.find_first_not_of(' ', at);
    if (at == std::string::npos) {
        at = entry.size();
        return {};
    }
    const size_t end = std::min(entry.find(' ', at), entry.size());
    // Only the stored copy is cut; the position still moves to the field's real end, so the tail
    // of a long field is not taken for the next one.
    std::string field = entry.substr(at, std::min(end - at, SupportedMacroEntry::kFieldSize));
    at = end;
    return field;
}

}  // namespace

bool ParseSupportedMacros(const std::string& text, std::vector<SupportedMacroEntry>& entries) {
    std::vector<SupportedMacroEntry> parsed;
    // The loop ends when only spaces remain, so a text may end in "; " and an empty text parses as
    // no entries.
    for (size_t begin = 0; text.find_first_not_of(' ', begin) != std::string::npos;) {
        const size_t end = text.find(';', begin);
        if (end == std::string::npos) {
            common::LogError("';' expected in macro defination");
            return false;
        }
        const std::string entry = text.substr(begin, end - begin);
        size_t at = 0;
        SupportedMacroEntry macro;
        macro.flag = NextField(entry, at);
        macro.name = NextField(entry, at);
        macro.category = NextField(entry, at);
        macro.value = NextField(entry, at);
        // Fields are read in order and an exhausted entry gives empty ones, so a filled fourth
        // field proves the other three. Words after the fourth are ignored.
        if (macro.value.empty()) {
            return false;
        }
        parsed.push_back(std::move(macro));
        begin = end + 1;
    }
    entries.insert(entries.end(), parsed.begin(), parsed.end());
    return true;
}

bool AddSupportedMacros(const std::string& text, ShaderMacro& macros) {
    std::vector<SupportedMacroEntry> entries;
    if (!ParseSupportedMacros(text, entries)) {
        return false;
    }
    for (const SupportedMacroEntry& entry : entries) {
        if (entry.category.starts_with("SP_")) {
            macros.DeclareMacro(entry.name.c_str(), entry.value.c_str());
        } else {
            macros.AddMacro(entry.name.c_str(), entry.value.c_str());
        }
    }
    return true;
}

}  // namespace zubo::render
