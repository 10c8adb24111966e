/*
 * Maps the type name of a space object to its kind bit through a table built once, on the first
 * call. Each kind is a separate bit, so several fit in one mask, and 0 stays free to mean no kind.
 */
#include "engine/world/space/space_object_kinds.h"

#include <string_view>
#include <unordered_map>

#include "engine/utils/log_front.h"

namespace zubo::world {

uint32_t SpaceObjectKindFromName(const char* name) {
    static const std::unordered_map<std::string_view, uint32_t> kinds = {
        {"Light", 0x1},
        {"Camera", 0x2},
        {"Model", 0x4},
        {"Sfx", 0x8},
        {"Line", 0x10},
        {"Primitives", 0x20},
        {"Speaker", 0x40},
        {"Reverb", 0x80},
        {"Decal", 0x100},
        {"Vegetation", 0x200},
        {"Road", 0x400},
        {"Mirror", 0x800},
        {"TextObject", 0x1000},
        {"SimUiObject", 0x2000},
        {"VolumeFog", 0x4000},
        {"RenderDetailGroup", 0x8000},
        {"Patch", 0x10000},
        {"TerrainChunk", 0x20000},
        {"OpenWorldLod", 0x40000},
        {"Landscape", 0x80000},
    };
    // The null test must precede find, which builds a string_view from the pointer and would read
    // through it. Matching is exact: "Model" gives 0x4, "model" is logged and gives 0.
    if (name != nullptr) {
        auto it = kinds.find(name);
        if (it != kinds.end())
            return it->second;
    }
    common::LogError("Unknown space object type, forget adding new type to mapping table?");
    return 0;
}

}  // namespace zubo::world
