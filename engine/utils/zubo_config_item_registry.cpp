/*
 * Keeps the declared options in a list of plain pointers and hands a loaded document to each of
 * them in turn.
 */
#include "engine/utils/zubo_config_item_registry.h"

#include <algorithm>

#include "engine/utils/zubo_config_item_base.h"

namespace zubo::utils {

ZuboConfigItemRegistry& ZuboConfigItemRegistry::Instance() {
    static ZuboConfigItemRegistry registry;
    return registry;
}

void ZuboConfigItemRegistry::Register(ZuboConfigItemBase* item) { items_.push_back(item); }

void ZuboConfigItemRegistry::Unregister(ZuboConfigItemBase* item) {
    auto found = std::find(items_.begin(), items_.end(), item);
    // An unknown item is ignored; only the first match goes, so one registered twice stays listed
    // once.
    if (found != items_.end()) {
        items_.erase(found);
    }
}

void ZuboConfigItemRegistry::LoadAll(const XmlDocHandle& config) {
    for (ZuboConfigItemBase* item : items_) {
        item->Load(config);
    }
}

}  // namespace zubo::utils
