#include "engine/game/loaded_packages.h"

#include <algorithm>

#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_zpk.h"
#include "engine/utils/log_front.h"
#include "engine/utils/string_utils.h"

namespace zubo::game {
namespace {

constexpr const char* kExtension = ".zpk";

}  // namespace

std::string LoadedPackages::KeyOf(const char* path) {
    if (path == nullptr || path[0] == '\0')
        return std::string();
    std::string text = path;
    std::replace(text.begin(), text.end(), '/', '\\');
    std::string full = filesystem::FindOpener("os")->NormalizePath(text);
    if (common::EndsWith(full, kExtension))
        full.resize(full.size() - std::char_traits<char>::length(kExtension));
    return full;
}

bool LoadedPackages::Load(const char* path) {
    const std::string key = KeyOf(path);
    if (key.empty()) {
        common::LogError("Load package failed: %s", path != nullptr ? path : "");
        return false;
    }
    std::shared_ptr<filesystem::ZBRealFile> file = filesystem::FindOpener("os")->Open(key + kExtension);
    auto package = std::make_shared<filesystem::ZBZpk>();
    if (file == nullptr || !package->Load(file)) {
        common::LogError("Load package failed: %s", path);
        return false;
    }
    std::lock_guard<std::mutex> guard(lock);
    packages[key] = std::move(package);
    return true;
}

bool LoadedPackages::Unload(const char* path) {
    const std::string key = KeyOf(path);
    std::lock_guard<std::mutex> guard(lock);
    return packages.erase(key) != 0;
}

std::shared_ptr<filesystem::ZBPackage> LoadedPackages::Find(const char* path) {
    const std::string key = KeyOf(path);
    std::lock_guard<std::mutex> guard(lock);
    auto found = packages.find(key);
    return found != packages.end() ? found->second : nullptr;
}

}  // namespace zubo::game
