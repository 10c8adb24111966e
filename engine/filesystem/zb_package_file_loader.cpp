/*
 * Finds package files beneath a root folder and answers name lookups from them. Discover walks the
 * folders breadth first and TryPackage stores each package that loads under its relative name.
 * Lookups go through Locate, which splits a name into a package name and the rest at one backslash
 * after another. The walk and the split count levels alike, so a package found within the depth
 * can also be reached by name.
 */
#include "engine/filesystem/zb_package_file_loader.h"

#include <deque>
#include <utility>
#include <vector>

#include "engine/filesystem/normalize_name.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_package.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/utils/paths.h"
#include "engine/utils/string_utils.h"

namespace zubo::filesystem {

bool ZBPackageFileLoader::Init(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
                               int32_t withDepth) {
    root = withOpener->NormalizePath(withRoot);
    Discover(withOpener, withDepth);
    // Finding no package at all is still success.
    return true;
}

void ZBPackageFileLoader::Reload() {
    packages.clear();
    if (opener) {
        Discover(opener, depth);
    }
}

void ZBPackageFileLoader::TryPackage(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& path,
                                     const std::string& relativeName) {
    std::shared_ptr<ZBRealFile> file = withOpener->Open(path);
    if (!file) {
        return;
    }
    std::shared_ptr<ZBPackage> package = CreatePackage();
    // A file that fails to load as a package is skipped, and the search goes on with the others.
    if (!package->Load(file)) {
        return;
    }
    FsLog(0, "Package %s under opener %s is loaded.", file->GetPath().c_str(), withOpener->GetTag().c_str());
    // If two files end up with the same relative name, the one found later replaces the earlier.
    packages[relativeName] = std::move(package);
}

void ZBPackageFileLoader::Discover(const std::shared_ptr<ZBRealFileOpener>& withOpener, int32_t withDepth) {
    if (root.empty()) {
        return;
    }
    const std::string extension = GetExtension();
    // The package beside the root folder: root data with extension .zpk gives data.zpk, stored
    // under the empty name. It is tried even when the depth is 0 or the root is no folder.
    TryPackage(withOpener, root + extension, std::string());
    if (withDepth <= 0 || !withOpener->IsDirectory(root)) {
        return;
    }
    // The root's own listing is level 1, so depth 1 looks only at files directly in the root, and
    // depth 2 also at those in its subfolders.
    std::deque<std::pair<std::string, int32_t>> folders{{root, 1}};
    while (!folders.empty()) {
        // Taken by value because pop_front destroys the element it came from.
        const auto [folder, level] = folders.front();
        folders.pop_front();
        std::vector<std::string> entries;
        withOpener->ListDirectory(folder, entries);
        for (const std::string& entry : entries) {
            // the child is named under the folder as listed, so links inside the tree keep
            // their place in the package names
            const std::string child = folder + '\\' + common::GetFileName(entry);
            if (common::EndsWith(child, extension) && withOpener->Exists(child)) {
                std::string relative;
                if (!NormalizeName(std::string_view(child).substr(root.size()), relative)) {
                    continue;
                }
                // Cuts the extension at the last dot: a\b.zpk becomes a\b, and a\b.c.zpk becomes
                // a\b.c.
                const size_t dot = relative.rfind('.');
                TryPackage(withOpener, child, relative.substr(0, dot));
            } else if (level < withDepth && withOpener->IsDirectory(child)) {
                folders.emplace_back(child, level + 1);
            }
        }
    }
}

// The pointer is borrowed from the map, so Reload or Unload ends its life.
ZBPackage* ZBPackageFileLoader::FindPackage(const std::string& relativeName) {
    const auto found = packages.find(relativeName);
    return found == packages.end() ? nullptr : found->second.get();
}

// Tries the shortest prefix first. For a\b\c.txt at depth 2 it asks the package with the empty
// name for a\b\c.txt, then package a for b\c.txt, then package a\b for c.txt. A package that lacks
// the rest does not end the search. When file is given, opening is itself the test, so a failed
// open also moves on to the next prefix.
ZBPackage* ZBPackageFileLoader::Locate(const std::string& name, std::string& prefix, std::string& rest, bool stream,
                                       std::shared_ptr<ZBFile>* file) {
    prefix.clear();
    rest = name;
    for (int32_t level = 0; level <= depth; ++level) {
        const auto found = packages.find(prefix);
        if (found != packages.end()) {
            ZBPackage* package = found->second.get();
            if (file != nullptr) {
                package->Open(*file, rest, stream);
                if (*file) {
                    return package;
                }
            } else if (package->Exists(rest)) {
                return package;
            }
        }
        const size_t cut = rest.find('\\');
        // The last component is a file name and is never taken as a package name.
        if (cut == std::string::npos) {
            return nullptr;
        }
        if (!prefix.empty()) {
            prefix += '\\';
        }
        prefix.append(rest, 0, cut);
        rest.erase(0, cut + 1);
    }
    return nullptr;
}

void ZBPackageFileLoader::Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) {
    file.reset();
    std::string prefix;
    std::string rest;
    if (Locate(name, prefix, rest, stream, &file) != nullptr) {
        // The package was asked only for the rest, so the file is given the full requested name
        // here.
        file->SetName(name);
    }
}

// A null realPath makes GetRealPath stop after the lookup, without building a path.
bool ZBPackageFileLoader::Exists(const std::string& name) { return GetRealPath(name, nullptr); }

bool ZBPackageFileLoader::GetRealPath(const std::string& name, std::string* realPath) {
    std::string prefix;
    std::string rest;
    if (Locate(name, prefix, rest, false, nullptr) == nullptr) {
        return false;
    }
    if (realPath != nullptr) {
        // Rebuilds the package path from the prefix. With root data, prefix a\b and extension .zpk
        // it is data\a\b.zpk, and the name inside follows after a double colon.
        const std::string packagePath = (prefix.empty() ? root : root + '\\' + prefix) + GetExtension();
        *realPath = opener->GetPrefix() + opener->NormalizePath(packagePath) + "::" + rest;
    }
    return true;
}

void ZBPackageFileLoader::SetPackageCache(const std::string& path, bool enable) {
    for (auto& [name, package] : packages) {
        const std::shared_ptr<ZBRealFile>& file = package->GetRealFile();
        const std::shared_ptr<ZBRealFileOpener> packageOpener = FindOpener(file->GetOpenerTag());
        // The given path is normalised by the package's own opener before the comparison, as
        // openers may differ in how they write a path. The loop goes on after a match, so the same
        // file held under several names is switched everywhere.
        if (!packageOpener || packageOpener->NormalizePath(path) != file->GetPath()) {
            continue;
        }
        package->SetCache(enable);
        FsLog(0, "Package %s under opener %s %s cache.", file->GetPath().c_str(), file->GetOpenerTag().c_str(),
              enable ? "enable" : "disable");
    }
}

}  // namespace zubo::filesystem
