#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/macro_string.h"

namespace zubo::render {

// Every macro key and value text is interned once, so that comparing them is comparing indices. A text is never
// removed: its index and text pointer stay valid for the life of the process. Loader threads intern too.
class MacroStringPool {
public:
    static MacroStringPool& Keys();
    static MacroStringPool& Values();

    MacroStringPool() = default;
    MacroStringPool(const MacroStringPool&) = delete;
    MacroStringPool& operator=(const MacroStringPool&) = delete;

    // The text's entry, added when absent; an empty entry for null.
    MacroString Intern(const char* text);
    // The text's entry without adding it; an empty entry when the pool lacks it.
    MacroString Find(const char* text) const;
    // Null for an index the pool has not handed out.
    const char* GetText(int32_t index) const;
    size_t GetCount() const;

private:
    MacroString EntryOf(std::string_view text) const;

    mutable std::shared_mutex lock;
    std::vector<std::unique_ptr<char[]>> texts;
    // Views into the owned copies, which never move.
    std::unordered_map<std::string_view, int32_t> indices;
};

}  // namespace zubo::render
