#include "engine/filesystem/zb_file_system.h"

#include "engine/filesystem/ccz_support.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_cache.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zpk_file_list.h"

namespace zubo::filesystem {

ZBFileSystem::ZBFileSystem() = default;

ZBFileSystem::ZBFileSystem(const std::string& listFilePath, const std::vector<ZBFileLoaderDesc>& descs) {
    Init(listFilePath, descs);
}

ZBFileSystem::~ZBFileSystem() = default;

bool ZBFileSystem::Init(const std::string& listFilePath, const std::vector<ZBFileLoaderDesc>& descs) {
    if (initialised) {
        FsError("ZBFileSystem has already been initialized!");
        return initialised;
    }
    ZpkFileList::SetPath(listFilePath);
    for (const ZBFileLoaderDesc& desc : descs) {
        const std::shared_ptr<ZBRealFileOpener> opener = FindOpener(desc.openerTag);
        if (!opener) {
            FsWarning("RealFileOpener %s not found!", desc.openerTag.c_str());
            continue;
        }
        const std::shared_ptr<ZBFileLoaderCreator> creator = FindLoaderCreator(desc.loaderTag);
        if (!creator) {
            FsWarning("FileLoaderCreator %s not found!", desc.loaderTag.c_str());
            continue;
        }
        std::shared_ptr<ZBFileLoader> loader = creator->Create();
        if (!loader->IsInitialised() && !loader->Setup(opener, desc.root, desc.depth)) {
            FsWarning("Failed to create FileLoader, opener %s, loader %s, root %s, depth %d", desc.openerTag.c_str(),
                      desc.loaderTag.c_str(), desc.root.c_str(), desc.depth);
            continue;
        }
        FsLog(0, "Succeeded to create FileLoader, opener %s, loader %s, root %s, depth %d", desc.openerTag.c_str(),
              desc.loaderTag.c_str(), desc.root.c_str(), desc.depth);
        loaders.push_back(std::move(loader));
    }
    initialised = !loaders.empty();
    return initialised;
}

bool ZBFileSystem::Exists(const std::string& name) {
    if (!initialised) {
        return false;
    }
    if (cache && cache->Lookup(name)) {
        return true;
    }
    const int gate = ZpkFileList::Gate(name);
    if (gate == ZpkFileList::kListed) {
        return true;
    }
    for (const auto& loader : loaders) {
        if (gate == ZpkFileList::kNotListed && loader->IsPackageLoader()) {
            continue;
        }
        if (loader->Exists(name)) {
            return true;
        }
    }
    return false;
}

void ZBFileSystem::Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) {
    file.reset();
    if (!initialised) {
        return;
    }
    if (cache) {
        if (const std::shared_ptr<ZBMemoryFile> cached = cache->Lookup(name)) {
            file = cached->Clone();
            return;
        }
    }
    const int gate = ZpkFileList::Gate(name);
    for (const auto& loader : loaders) {
        if (gate == ZpkFileList::kNotListed && loader->IsPackageLoader()) {
            continue;
        }
        loader->Open(file, name, stream);
        if (file) {
            if (cache && !file->IsStream()) {
                cache->Insert(name, loader->GetRoot(), file);
            }
            return;
        }
    }
}

std::string ZBFileSystem::GetRealPath(const std::string& name) {
    std::string realPath;
    for (const auto& loader : loaders) {
        if (loader->GetRealPath(name, &realPath)) {
            return realPath;
        }
    }
    return std::string();
}

int64_t ZBFileSystem::GetLastWriteTime(const std::string& name) {
    for (const auto& loader : loaders) {
        if (loader->Exists(name)) {
            return loader->GetLastWriteTime(name);
        }
    }
    return -1;
}

bool ZBFileSystem::Register(const std::string& name) {
    for (const auto& loader : loaders) {
        if (loader->Register(name)) {
            return true;
        }
    }
    return false;
}

bool ZBFileSystem::Unregister(const std::string& name) {
    for (const auto& loader : loaders) {
        if (loader->Unregister(name)) {
            return true;
        }
    }
    return false;
}

bool ZBFileSystem::IndexDirectory(const std::string& folder, bool recursive) {
    for (const auto& loader : loaders) {
        if (loader->IndexDirectory(folder, recursive)) {
            return true;
        }
    }
    return false;
}

bool ZBFileSystem::WriteFile(const std::string& name, const void* data, uint32_t size) {
    for (const auto& loader : loaders) {
        if (loader->WriteFile(name, data, size)) {
            return true;
        }
    }
    return false;
}

uint32_t ZBFileSystem::Remove(const std::string& name) {
    uint32_t removed = 0;
    for (const auto& loader : loaders) {
        removed += loader->Remove(name) ? 1 : 0;
    }
    return removed;
}

uint32_t ZBFileSystem::RemoveAll(const std::string& name) {
    uint32_t removed = 0;
    for (const auto& loader : loaders) {
        removed += loader->RemoveAll(name);
    }
    return removed;
}

ZBPackage* ZBFileSystem::GetPackage(const std::string& rootPath, const std::string& relativeName) {
    for (const auto& loader : loaders) {
        if (loader->IsPackageLoader() && loader->GetOpener() &&
            loader->GetOpener()->NormalizePath(rootPath) == loader->GetRoot()) {
            return loader->FindPackage(relativeName);
        }
    }
    return nullptr;
}

void ZBFileSystem::SetPackageCache(const std::string& path, bool enable) {
    for (const auto& loader : loaders) {
        loader->SetPackageCache(path, enable);
    }
}

void ZBFileSystem::ReloadRoot(const std::string& path) {
    if (cache) {
        cache = std::make_unique<ZBFileCache>();
    }
    for (const auto& loader : loaders) {
        const std::string normalized = loader->GetOpener()->NormalizePath(path);
        const std::string& root = loader->GetRoot();
        const bool documents =
            root.find("Documents") != std::string::npos && normalized.find(root) != std::string::npos;
        if (normalized == root || documents) {
            loader->Reload();
            ZpkFileList::MarkNeedsLoading();
        }
    }
}

void ZBFileSystem::UnloadRoot(const std::string& path) {
    for (const auto& loader : loaders) {
        if (loader->GetOpener()->NormalizePath(path) == loader->GetRoot()) {
            loader->Unload();
        }
    }
    ZpkFileList::MarkNeedsLoading();
}

void ZBFileSystem::EnableCache(bool enable) {
    if (!enable) {
        cache.reset();
    } else if (!cache) {
        cache = std::make_unique<ZBFileCache>();
    }
}

void ZBFileSystem::PurgeCache(float minutes, uint32_t megabytes) {
    if (cache) {
        // whole seconds; a value no clock reaches (or not a number) is held to a century
        constexpr double kCentury = 100.0 * 365 * 24 * 3600;
        double seconds = static_cast<double>(minutes) * 60.0;
        seconds = seconds > 0.0 ? (seconds < kCentury ? seconds : kCentury) : 0.0;
        cache->Purge(static_cast<int64_t>(seconds) * 1000000, megabytes);
    }
}

void ZBFileSystem::ReleaseUnusedCache() {
    if (cache) {
        cache->ClearUnused();
    }
}

bool ZBFileSystem::EvictFromCache(const std::string& name) { return cache && cache->Remove(name); }

void ZBFileSystem::SetLogInterface(std::shared_ptr<ZBFileSystemLogInterface> hook) {
    InstallFileSystemLog(std::move(hook));
}

void ZBFileSystem::SetCczDecryptKey(const uint32_t key[4]) {
    ZpkFileList::MarkKeySet();
    CczSupport::SetKey(key);
}

}  // namespace zubo::filesystem
