#include "engine/render/shader_macro.h"

#include <algorithm>
#include <cstring>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

bool ShaderMacro::SetMacro(const char* name, const char* value) {
    if (name == nullptr || *name == '\0' || value == nullptr) {
        return false;
    }
    const auto found = Find(name);
    if (found != pairs.end()) {
        found->second = value;
    } else {
        pairs.emplace_back(name, value);
    }
    UpdateKey();
    return true;
}

const char* ShaderMacro::GetMacro(const char* name) const {
    for (const auto& [pairName, value] : pairs) {
        if (name != nullptr && pairName == name) {
            return value.c_str();
        }
    }
    return nullptr;
}

bool ShaderMacro::AddMacro(const char* name, const char* value) {
    if (name == nullptr || *name == '\0' || value == nullptr || Find(name) != pairs.end()) {
        common::LogError("[shader] add macro that not valid, key: %s value: %s", name != nullptr ? name : "",
                         value != nullptr ? value : "");
        return false;
    }
    pairs.emplace_back(name, value);
    UpdateKey();
    return true;
}

void ShaderMacro::TakeOver(const ShaderMacro& other) {
    for (const auto& [name, value] : other.pairs) {
        SetMacro(name.c_str(), value.c_str());
    }
}

void ShaderMacro::SetLevel(int32_t value) {
    level = value;
    UpdateKey();
}

ShaderMacro::Pairs::iterator ShaderMacro::Find(const char* name) {
    return std::find_if(pairs.begin(), pairs.end(), [name](const auto& pair) { return pair.first == name; });
}

void ShaderMacro::UpdateKey() {
    // Sorted, so that the order the macros were set in does not make another variant.
    Pairs sorted = pairs;
    std::sort(sorted.begin(), sorted.end());
    std::string text = std::to_string(level);
    for (const auto& [name, value] : sorted) {
        text += ';' + name + '=' + value;
    }
    key = common::HashStdString(text);
}

}  // namespace zubo::render
