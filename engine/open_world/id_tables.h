#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zubo::world {

using IdTable = std::unordered_map<uint32_t, std::string>;
using MacroPairs = std::vector<std::pair<std::string, std::string>>;

// Calls take (id, value) for every line of a table text: lines end with "\r\n", an id is a decimal
// number and its value follows the first space. Empty lines, and lines without an id or a space, are
// skipped.
void ForEachIdLine(std::string_view text, const std::function<void(uint32_t, std::string_view)>& take);

// A table's texture path: one without a backslash lies in the open-world folder.
std::string TablePath(const std::string& folder, std::string_view value);

// A material value: an effect path, then (macro, value) pairs, all split at spaces; an odd last part is
// dropped.
void SplitMaterialValue(std::string_view value, std::string& effect, MacroPairs& macros);

}  // namespace zubo::world
