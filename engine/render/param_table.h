#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::render {

// Value type codes of parameter items.
inline constexpr uint8_t kParamValueByte = 1;
inline constexpr uint8_t kParamValueWord = 2;
inline constexpr uint8_t kParamValueTexture = 9;

// One parameter of a render effect as the renderer sees it.
struct ParamItem {
    std::string name;
    uint32_t nameHash = 0;
    uint8_t lookupKind = 0;
    // 1-based index of the compiled effect's parameter; 0 for none.
    uint16_t effectIndex = 0;
    // Engine semantic id; 0 for none.
    uint32_t semantic = 0;
    uint8_t valueType = 0;
};

// The parameters of a render effect, in the effect's order.
class ParamTable {
public:
    // The item's name hash is computed from its name.
    void Add(ParamItem item);
    uint32_t GetCount() const { return static_cast<uint32_t>(items.size()); }
    // Null past the end.
    ParamItem* GetAt(uint32_t position);
    // Null when no item has the hash.
    ParamItem* FindByHash(uint32_t nameHash);
    // Position of the item, or GetCount() when it is not in the table.
    uint32_t PositionOf(const ParamItem* item) const;

private:
    std::vector<ParamItem> items;
};

}  // namespace zubo::render
