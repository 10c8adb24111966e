#pragma once

#include <cstdint>

namespace zubo::render {

class MacroStringPool;

// One interned macro text: the pool that owns it, its index there and the pool's own copy.
struct MacroString {
    const MacroStringPool* pool = nullptr;
    int32_t index = -1;
    const char* text = nullptr;

    bool operator==(const MacroString& other) const { return pool == other.pool && index == other.index; }
};

}  // namespace zubo::render
