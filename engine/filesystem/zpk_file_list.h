#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zubo::filesystem {

// Reads the list file whole; the game installs one that reads through its resource file system.
class ZBListFileReader {
public:
    virtual ~ZBListFileReader() = default;
    virtual bool ReadAll(const std::string& path, std::string& text) = 0;
};

// The process-wide list of every zpk file, shared by all file systems: a name the list does not
// hold is never searched in packages.
class ZpkFileList {
public:
    static constexpr int kListed = 0;
    static constexpr int kNotListed = 1;
    static constexpr int kNoList = 2;

    static void SetReader(std::shared_ptr<ZBListFileReader> reader);
    // An empty path keeps the list as it is; any other marks it as needing loading.
    static void SetPath(const std::string& path);
    static void MarkNeedsLoading();
    // Marks that a CCZ key has been given, so the first load does not install the zero key.
    static void MarkKeySet();
    // Loads the list when it needs loading, then looks the name up.
    static int Gate(std::string_view name);
};

}  // namespace zubo::filesystem
