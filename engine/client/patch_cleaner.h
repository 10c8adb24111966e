#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::client {

// Clears what an interrupted or outdated patch left behind, as the "patch_cleaner" section of
// the configuration lists it: an entry whose lock file exists, or whose version file does not
// hold the program's current version, has its listed files deleted, then its lock file deleted
// and its version file rewritten. Only files inside the game's own folders are touched; any
// other path is refused with a log line.
class PatchCleaner {
public:
    // The program's value for a key of its information list (the current version).
    using VersionLookup = std::function<std::string(const char* key)>;

    // folders: the working folder first (relative paths start there), then the program folder;
    // engine or system form.
    PatchCleaner(const std::vector<std::string>& folders, VersionLookup version);

    // Does nothing unless patch_cleaner/Enable is on.
    void Run(utils::IXmlDoc* config) const;

    // The file's system path when it lies inside one of the folders once "." and links are
    // resolved; none for ".." anywhere, for places outside the folders and for the folders
    // themselves.
    std::optional<std::filesystem::path> Resolve(const std::string& path) const;

private:
    void CleanEntry(utils::IXmlDoc* entry) const;
    std::optional<std::filesystem::path> ResolveOrReport(const std::string& path) const;
    // Whether the version file's first line, less its line break, differs from the version.
    static bool IsStale(const std::filesystem::path& versionFile, const std::string& version);

    std::vector<std::filesystem::path> folders;
    VersionLookup version;
};

}  // namespace zubo::client
