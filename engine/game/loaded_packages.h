#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zubo::filesystem {
class ZBPackage;
}

namespace zubo::game {

// The zpk packages the scripts load by path, outside every loader of the file systems. A
// package is known by its full engine path without ".zpk", so "a/b.zpk", "a\\b" and the
// absolute form name the same one. Safe to use from the loader thread.
class LoadedPackages {
public:
    // Opens the package afresh, replacing one loaded before under the same name; false (and
    // nothing replaced) when the file is missing or no zpk package.
    bool Load(const char* path);
    // False when no package of that name was loaded.
    bool Unload(const char* path);
    // Null when none is loaded under the name. Holders keep an unloaded package alive.
    std::shared_ptr<filesystem::ZBPackage> Find(const char* path);

    // The full engine path without ".zpk"; empty for a path that cannot be one.
    static std::string KeyOf(const char* path);

private:
    std::mutex lock;
    std::map<std::string, std::shared_ptr<filesystem::ZBPackage>> packages;
};

}  // namespace zubo::game
