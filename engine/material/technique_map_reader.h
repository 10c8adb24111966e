#pragma once

#include <map>
#include <string>

namespace zubo::game {
class IResFileSystem;
}

namespace zubo::render {

// "From" -> "To" of every child of "TechniqueMap" in the resource file; empty when it is missing.
std::map<std::string, std::string> ReadTechniqueMap(game::IResFileSystem& files, const char* path);

}  // namespace zubo::render
