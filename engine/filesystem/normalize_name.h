#pragma once

#include <string>
#include <string_view>

namespace zubo::filesystem {

// Resource names: parts joined with '\', no empty, "." or ".." parts, case kept. Invalid with
// ':', '<', '>', CR, LF, tab, space or a quote anywhere, or with a ".." that has nothing to undo.
bool NormalizeName(std::string_view name, std::string& normalized);

}  // namespace zubo::filesystem
