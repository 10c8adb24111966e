#pragma once

#include <string>
#include <vector>

#include "engine/utils/zubo_config_item_base.h"

namespace zubo::utils {

// "Documentation not yet written": the text of every option that has none of its own.
inline constexpr const char* kUndocumentedOption = "尚未补充文档";

// A declared option: a key (attribute) of a section (element path below the root) of the
// engine configuration. Declare it as a static object next to the code that reads `value`;
// it registers itself and takes the document's value at every load of the registry.
// Made for bool, int, float and std::string.
template <typename T>
class ZuboConfigItem : public ZuboConfigItemBase {
public:
    ZuboConfigItem(const char* section, const char* key, const T& defaultValue, const char* doc);
    ~ZuboConfigItem() override;
    ZuboConfigItem(const ZuboConfigItem&) = delete;
    ZuboConfigItem& operator=(const ZuboConfigItem&) = delete;

    // A key the document lacks keeps the current value.
    void Load(const XmlDocHandle& config) override;
    void Describe(std::vector<std::string>& out) override;

    // Whether the last load found the key.
    bool found;
    T value;
    std::string section;
    std::string key;
    std::string doc;
};

extern template class ZuboConfigItem<bool>;
extern template class ZuboConfigItem<int>;
extern template class ZuboConfigItem<float>;
extern template class ZuboConfigItem<std::string>;

}  // namespace zubo::utils
