#pragma once

#include <map>
#include <string>

#include "engine/world/space/i_attribute.h"

namespace zubo::world {

// A node's text attributes: an ordered map from key to value.
class Attribute final : public IAttribute {
public:
    void SetAttribute(const char* name, const char* value) override;
    const char* GetAttribute(const char* name) const override;
    void RemoveAttribute(const char* name) override;
    IAttributeIter* CreateIterator() const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(entries.size()); }

private:
    std::map<std::string, std::string> entries;
};

}  // namespace zubo::world
