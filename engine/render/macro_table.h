#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::render {

// The values each shader macro may take, which the effect-cache builder enumerates.
class MacroTable {
public:
    static MacroTable& Instance();

    // False when the file cannot be opened or parsed; the entries are cleared either way.
    bool LoadFromFile(const char* path);
    // The same from a file's bytes (text or binary XML).
    bool LoadFromBuffer(const void* data, size_t length);
    bool LoadFromMap(const std::map<std::string, std::vector<const char*>>& macros);
    // The values of the first entry of that name in sorted order and their count; -1 without such an entry.
    int32_t GetValues(const char* name, std::vector<std::string>& out) const;
    bool IsLoaded() const { return loaded; }

private:
    // Fills the cleared entries from a parsed value document.
    bool Fill(const utils::XmlDocHandle& document);

    struct Entry {
        std::string name;
        std::set<std::string> values;
    };

    std::vector<Entry> entries;
    bool loaded = false;
};

}  // namespace zubo::render
