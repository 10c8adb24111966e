#include "engine/game/res_file_system.h"

#include <algorithm>

#include "engine/filesystem/zb_file_loader.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/normalize_name.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_package.h"
#include "engine/game/file.h"
#include "engine/game/file_system.h"
#include "engine/game/file_system_mgr.h"
#include "engine/game/loaded_packages.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::game {
namespace {

// Absolute, "." and ".." resolved, '\' separators; empty when ".." climbs above the root.
std::string ResolvePath(const std::string& path) { return filesystem::FindOpener("os")->NormalizePath(path); }

}  // namespace

ResFileSystem& ResFileSystem::Instance() {
    static ResFileSystem resFileSystem(FileSystem::Res());
    return resFileSystem;
}

ResFileSystem::ResFileSystem(FileSystem& res) : ResFileSystem(res, FileSystemMgr::Instance().Packages()) {}

ResFileSystem::ResFileSystem(FileSystem& res, LoadedPackages& packages) : res(res), packages(packages) {}

std::string ResFileSystem::GetLoaderRoot(int32_t index) {
    const auto& loaders = res.Get()->GetLoaders();
    if (index < 0 || static_cast<size_t>(index) >= loaders.size())
        return std::string();
    return loaders[static_cast<size_t>(index)]->GetRoot();
}

void ResFileSystem::SetResourceRoot(const char* path) {
    if (path == nullptr)
        return;
    std::string text = path;
    std::replace(text.begin(), text.end(), '/', '\\');
    std::string absolute = ResolvePath(text);
    if (absolute.empty())
        return;
    common::LogMessage(0, "Resource root directory: %s", absolute.c_str());
    if (absolute == resourceRoot)
        return;
    common::LogMessage(0, "Resource root directory changed: \"%s\" -> \"%s\"!", resourceRoot.c_str(), absolute.c_str());
    resourceRoot = absolute;
    common::LogDeprecated("FileSystem::SetSearchRoot is deprecated!");
}

void ResFileSystem::MakeAbsolute(std::string& out, const char* path) {
    if (path == nullptr) {
        out.clear();
        return;
    }
    if (!common::IsRelativePath(path)) {
        out = path;
        return;
    }
    std::string joined = common::JoinPath(resourceRoot, path);
    out = joined.empty() ? std::string(path) : joined;
}

void ResFileSystem::MakeFullPath(std::string& out, const char* path) {
    if (path == nullptr)
        return;
    if (common::IsRelativePath(path)) {
        out = ResolvePath(path);
        return;
    }
    std::string absolute = path;
    std::replace(absolute.begin(), absolute.end(), '/', '\\');
    if (absolute.compare(0, resourceRoot.size(), resourceRoot) == 0)
        out = ResolvePath(absolute);
}

bool ResFileSystem::IsRelativePath(const char* path) { return common::IsRelativePath(path); }

void ResFileSystem::MakeRelativePath(std::string& out, const char* path) {
    out.clear();
    if (path == nullptr)
        return;
    if (common::IsRelativePath(path)) {
        if (!filesystem::NormalizeName(path, out))
            out = path;
        return;
    }
    std::string absolute = path;
    std::replace(absolute.begin(), absolute.end(), '/', '\\');
    out = ResolvePath(absolute);
    const std::string root = ResolvePath(resourceRoot);
    if (root.empty() || out.compare(0, root.size(), root) != 0)
        return;
    if (out.size() == root.size())
        out.clear();
    else if (out[root.size()] == '\\')
        out.erase(0, root.size() + 1);
}

bool ResFileSystem::AddSymbolLink(const char* link, const char* package) {
    return links.Add(link, packages.Find(package));
}

std::shared_ptr<filesystem::ZBPackage> ResFileSystem::LinkedPackage(const char* name, std::string& inner) {
    std::string normalized;
    if (links.Empty() || name == nullptr || !filesystem::NormalizeName(name, normalized))
        return nullptr;
    return links.Resolve(normalized, inner);
}

void ResFileSystem::NormalizePath(std::string& out, const char* name) { res.NormalizePath(out, name); }

bool ResFileSystem::Register(const char* name) { return res.Register(name); }

bool ResFileSystem::Probe(const char* name) { return res.Probe(name); }

bool ResFileSystem::IndexDirectory(const char* dir, bool recursive) { return res.IndexDirectory(dir, recursive); }

bool ResFileSystem::Exists(const char* name) {
    std::string inner;
    if (std::shared_ptr<filesystem::ZBPackage> package = LinkedPackage(name, inner))
        return package->Exists(inner);
    return res.Exists(name);
}

void ResFileSystem::GetRealPath(std::string& out, const char* name) {
    res.GetRealPath(out, name);
    std::replace(out.begin(), out.end(), '\\', '/');
}

int64_t ResFileSystem::GetLastWriteTime(const char* name) { return res.GetLastWriteTime(name); }

IFile* ResFileSystem::Open(const char* name, bool stream) {
    std::string inner;
    std::shared_ptr<filesystem::ZBPackage> package = LinkedPackage(name, inner);
    if (package == nullptr)
        return res.Open(name, stream);
    std::shared_ptr<filesystem::ZBFile> file;
    package->Open(file, inner, stream);
    return file ? new File(std::move(file)) : nullptr;
}

void ResFileSystem::SetCacheEnabled(bool enabled) { res.SetCacheEnabled(enabled); }

void ResFileSystem::EvictFromCache(const char* dir, const char* name) { res.EvictFromCache(dir, name); }

void ResFileSystem::ClearUnusedCache() { res.ClearUnusedCache(); }

bool ResFileSystem::WriteFile(const char* name, const void* data, uint32_t size) {
    return res.WriteFile(name, data, size);
}

uint32_t ResFileSystem::Remove(const char* name) { return res.Remove(name); }

uint32_t ResFileSystem::RemoveAll(const char* name) { return res.RemoveAll(name); }

bool ResFileSystem::IsRootLengthReached(const char* name) {
    std::string full;
    MakeFullPath(full, name);
    return full.size() >= resourceRoot.size();
}

void ResFileSystem::AddListener(IFileSystemListener* listener) { res.AddListener(listener); }

void ResFileSystem::RemoveListener(IFileSystemListener* listener) { res.RemoveListener(listener); }

}  // namespace zubo::game
