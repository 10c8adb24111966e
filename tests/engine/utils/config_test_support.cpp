#include "tests/engine/utils/config_test_support.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/utils/zubo_config_item.h"
#include "engine/utils/zubo_config_item_registry.h"

namespace zubo::utils::config_test {

struct ConfigRegistrySnapshot::Saved {
    virtual ~Saved() = default;
};

namespace {

template <typename T>
struct SavedItem : ConfigRegistrySnapshot::Saved {
    explicit SavedItem(ZuboConfigItem<T>* item) : item(item), found(item->found), value(item->value) {}
    ~SavedItem() override {
        item->found = found;
        item->value = value;
    }
    ZuboConfigItem<T>* item;
    bool found;
    T value;
};

template <typename T>
bool TrySave(ZuboConfigItemBase* base, std::vector<std::unique_ptr<ConfigRegistrySnapshot::Saved>>& out) {
    auto* item = dynamic_cast<ZuboConfigItem<T>*>(base);
    if (item == nullptr) {
        return false;
    }
    out.push_back(std::make_unique<SavedItem<T>>(item));
    return true;
}

template <typename T>
bool Matches(ZuboConfigItemBase* base, const std::string& section, const std::string& key) {
    auto* item = dynamic_cast<ZuboConfigItem<T>*>(base);
    return item != nullptr && item->section == section && item->key == key;
}

}  // namespace

ConfigRegistrySnapshot::ConfigRegistrySnapshot() {
    const ZuboConfigItemRegistry& registry = ZuboConfigItemRegistry::Instance();
    for (auto it = registry.Begin(); it != registry.End(); ++it) {
        TrySave<bool>(*it, saved_) || TrySave<int>(*it, saved_) || TrySave<float>(*it, saved_) ||
            TrySave<std::string>(*it, saved_);
    }
}

// Options made inside a test are gone by now; only those that outlive it were saved.
ConfigRegistrySnapshot::~ConfigRegistrySnapshot() = default;

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zubo_config_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::FilePath(const std::string& name) const {
    return (std::filesystem::path(path_) / name).string();
}

std::string TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
    std::string path = FilePath(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

bool LoadDocument(XmlDocHandle& handle, const std::string& bytes) {
    return handle.LoadBuffer(bytes.data(), bytes.size());
}

std::vector<ZuboConfigItemBase*> FindOptions(const std::string& section, const std::string& key) {
    std::vector<ZuboConfigItemBase*> found;
    const ZuboConfigItemRegistry& registry = ZuboConfigItemRegistry::Instance();
    for (auto it = registry.Begin(); it != registry.End(); ++it) {
        if (Matches<bool>(*it, section, key) || Matches<int>(*it, section, key) || Matches<float>(*it, section, key) ||
            Matches<std::string>(*it, section, key)) {
            found.push_back(*it);
        }
    }
    return found;
}

}  // namespace zubo::utils::config_test
