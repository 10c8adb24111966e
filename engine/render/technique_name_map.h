#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace zubo::render {

// Technique names the material documents' techniques are replaced by (scripts set them).
class TechniqueNameMap {
public:
    // An empty replacement removes the name.
    void Set(const char* name, const char* replacement);
    // Overwrites the buffer's name with its replacement (the terminating zero within size). A replacement
    // that does not fit leaves the name as it is and is logged.
    void Map(char* name, size_t size) const;

private:
    std::map<std::string, std::string, std::less<>> names;
};

}  // namespace zubo::render
