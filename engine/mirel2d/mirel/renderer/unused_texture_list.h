#pragma once

#include <list>
#include <string>
#include <unordered_map>

namespace mirel2d {

// The names of cached textures that only the cache holds, most recently unused first; the
// texture-memory valve frees from the oldest end.
class UnusedTextureList {
public:
    // True when newly added; a name already there only moves to the recent end.
    bool put(const std::string& name);
    // True when the name was there.
    bool remove(const std::string& name);
    // The oldest name, taken off the list; empty when the list is.
    std::string popOldest();
    size_t size() const { return names.size(); }

private:
    std::list<std::string> names;
    std::unordered_map<std::string, std::list<std::string>::iterator> positions;
};

}  // namespace mirel2d
