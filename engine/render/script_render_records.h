#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zubo::render {

// One effect of an effect-cache preload: the effect's path and its cache keys (16 hexadecimal
// digits each). The strings belong to the caller and are only read during the call.
struct EffectCacheEntry {
    const char* path = nullptr;
    const char** items = nullptr;
    uint32_t count = 0;
};

// Macro names with the values each is cached with, in name order.
struct ShaderMacroSet {
    std::map<std::string, std::vector<std::string>> values;
};

// One counted combination of a technique and its macros: the more important, the higher the level.
struct MacroStatisticRecord {
    std::string name;
    std::vector<std::pair<std::string, std::string>> macros;
    int32_t level = 0;
    int32_t count = 0;
};

}  // namespace zubo::render
