#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/utils/zubo_config_item.h"
#include "engine/utils/zubo_config_item_registry.h"

namespace zubo::testing {

// Every declared option's value as a test found it, put back when the test ends: loading a
// configuration changes them for the whole process.
class KeptOptions {
public:
    KeptOptions() {
        const utils::ZuboConfigItemRegistry& registry = utils::ZuboConfigItemRegistry::Instance();
        for (auto item = registry.Begin(); item != registry.End(); ++item) {
            if (!Keep<bool>(*item) && !Keep<int>(*item) && !Keep<float>(*item))
                Keep<std::string>(*item);
        }
    }
    ~KeptOptions() {
        for (const auto& restore : restores)
            restore();
    }
    KeptOptions(const KeptOptions&) = delete;
    KeptOptions& operator=(const KeptOptions&) = delete;

private:
    template <typename T>
    bool Keep(utils::ZuboConfigItemBase* item) {
        auto* option = dynamic_cast<utils::ZuboConfigItem<T>*>(item);
        if (option == nullptr)
            return false;
        restores.push_back([option, value = option->value, found = option->found] {
            option->value = value;
            option->found = found;
        });
        return true;
    }

    std::vector<std::function<void()>> restores;
};

}  // namespace zubo::testing
