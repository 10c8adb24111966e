#include "engine/client/patch_cleaner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::client {

namespace {

constexpr const char* kSection = "patch_cleaner";
constexpr const char* kPlatform = "WIN32";
// The first line is read into a buffer of this size, terminator included.
constexpr size_t kVersionLineSize = 100;

std::string Attribute(utils::IXmlDoc* node, const char* path, const char* name) {
    std::string value;
    node->GetAttrString(path, name, &value, "");
    return value;
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return folderEnd == folder.end() && fileAt != file.end();
}

std::filesystem::path Canonical(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path() : resolved;
}

}  // namespace

PatchCleaner::PatchCleaner(const std::vector<std::string>& folderPaths, VersionLookup version)
    : version(std::move(version)) {
    for (const std::string& folder : folderPaths) {
        std::filesystem::path resolved = Canonical(common::ToSystemPath(folder));
        if (!resolved.empty()) {
            folders.push_back(std::move(resolved));
        }
    }
}

std::optional<std::filesystem::path> PatchCleaner::Resolve(const std::string& path) const {
    const std::filesystem::path given(common::ToSystemPath(path));
    if (given.empty() || folders.empty()) {
        return std::nullopt;
    }
    for (const std::filesystem::path& part : given) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    const std::filesystem::path resolved = Canonical(given.is_absolute() ? given : folders.front() / given);
    if (resolved.empty()) {
        return std::nullopt;
    }
    for (const std::filesystem::path& folder : folders) {
        if (IsInside(resolved, folder)) {
            return resolved;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> PatchCleaner::ResolveOrReport(const std::string& path) const {
    std::optional<std::filesystem::path> resolved = Resolve(path);
    if (!resolved.has_value()) {
        common::LogWarning("Patch cleaner: %s is not inside the game's folders; left alone", path.c_str());
    }
    return resolved;
}

void PatchCleaner::Run(utils::IXmlDoc* config) const {
    bool enabled = false;
    if (config == nullptr) {
        return;
    }
    config->GetAttrBool(kSection, "Enable", &enabled, false);
    if (!enabled) {
        return;
    }
    const int count = config->GetChildCount(kSection);
    for (int i = 0; i < count; ++i) {
        utils::IXmlDoc* entry = config->GetChild(kSection, i);
        if (entry == nullptr) {
            continue;
        }
        if (Attribute(entry, nullptr, "platform").find(kPlatform) != std::string::npos) {
            CleanEntry(entry);
        }
        entry->Release();
    }
}

void PatchCleaner::CleanEntry(utils::IXmlDoc* entry) const {
    std::optional<std::filesystem::path> lock;
    const std::string lockName = Attribute(entry, nullptr, "lock");
    if (!lockName.empty()) {
        lock = ResolveOrReport(lockName);
    }
    std::error_code error;
    const bool lockExists = lock.has_value() && std::filesystem::exists(*lock, error);

    std::optional<std::filesystem::path> versionFile;
    std::string current;
    const std::string versionKey = Attribute(entry, nullptr, "VersionKey");
    const std::string versionName = Attribute(entry, nullptr, "VersionFile");
    if (!versionKey.empty() && !versionName.empty()) {
        current = version != nullptr ? version(versionKey.c_str()) : std::string();
        // A version this platform cannot tell would make every start look like a new one.
        if (!current.empty()) {
            versionFile = ResolveOrReport(versionName);
        }
    }
    const bool stale = versionFile.has_value() && IsStale(*versionFile, current);
    if (!lockExists && !stale) {
        return;
    }

    for (int i = 0;; ++i) {
        const std::string fileElement = "file" + std::to_string(i);
        const std::string path = Attribute(entry, fileElement.c_str(), "path");
        if (path.empty()) {
            break;
        }
        if (const std::optional<std::filesystem::path> file = ResolveOrReport(path)) {
            ::unlink(file->c_str());
        }
    }
    if (lockExists) {
        ::unlink(lock->c_str());
    }
    if (stale) {
        if (std::FILE* file = std::fopen(versionFile->c_str(), "w")) {
            std::fwrite(current.data(), 1, current.size(), file);
            std::fclose(file);
        }
    }
}

bool PatchCleaner::IsStale(const std::filesystem::path& versionFile, const std::string& version) {
    std::FILE* file = std::fopen(versionFile.c_str(), "r");
    if (file == nullptr) {
        return true;
    }
    char line[kVersionLineSize] = {};
    const bool read = std::fgets(line, sizeof(line), file) != nullptr;
    std::fclose(file);
    if (!read || line[0] == '\0') {
        return true;
    }
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') {
        --length;
    }
    if (length > 0 && line[length - 1] == '\r') {
        --length;
    }
    // The whole line: "1.0.16" is not the version "1.0.1".
    return std::string(line, length) != version;
}

}  // namespace zubo::client
