#pragma once

#include <map>
#include <string>

#include "engine/world/space/i_attribute.h"

namespace zubo::world {

// A node's text attributes: an ordered map from key to value.
class Attribute final : public IAttribute {
public:
    void SetAttr(const char* key, const char* value) override;
    const char* GetAttr(const char* key) const override;
    void RemoveAttr(const char* key) override;
    IAttributeIter* CreateIterator() const override;
    int32_t GetAttrCount() const override { return static_cast<int32_t>(entries.size()); }

private:
    std::map<std::string, std::string> entries;
};

}  // namespace zubo::world
