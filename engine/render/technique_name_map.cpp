/*
 * Keeps a table of name replacements and applies it in place to a caller's fixed-size buffer. Map
 * makes a single lookup, so a replacement is not itself replaced.
 */
#include "engine/render/technique_name_map.h"

#include <cstring>

#include "engine/utils/log_front.h"

namespace zubo::render {

void TechniqueNameMap::Set(const char* name, const char* replacement) {
    if (name == nullptr) {
        return;
    }
    if (replacement == nullptr || *replacement == '\0') {
        names.erase(name);
        return;
    }
    names.insert_or_assign(name, replacement);
}

void TechniqueNameMap::Map(char* name, size_t size) const {
    // Without a zero within size, the string_view below would read past the buffer.
    if (name == nullptr || size == 0 || std::memchr(name, '\0', size) == nullptr) {
        return;
    }
    const auto found = names.find(std::string_view(name));
    if (found == names.end()) {
        return;
    }
    const std::string& replacement = found->second;
    // The terminator needs a byte too: 15 characters fit in 16 bytes but not in 15.
    if (replacement.size() >= size) {
        common::LogWarning("Technique name %s: replacement %s does not fit in %zu bytes, name kept.", name,
                           replacement.c_str(), size);
        return;
    }
    std::memcpy(name, replacement.c_str(), replacement.size() + 1);
}

}  // namespace zubo::render
