#include "engine/filesystem/zb_indexed_discrete_file_loader.h"

#include <vector>

#include "engine/filesystem/normalize_name.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_real_file_opener.h"

namespace zubo::filesystem {

bool ZBIndexedDiscreteFileLoader::Init(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
                                       int32_t withDepth) {
    return PrepareRoot(withOpener, withRoot,
                       "ZBIndexedDiscreteFileLoader opener %s, root %s does not exist or is not a directory.");
}

bool ZBIndexedDiscreteFileLoader::Indexed(const std::string& name) {
    indexLock.LockShared();
    const bool present = index.count(name) != 0;
    indexLock.UnlockShared();
    return present;
}

void ZBIndexedDiscreteFileLoader::Forget(const std::string& name) {
    indexLock.Lock();
    index.erase(name);
    indexLock.Unlock();
}

void ZBIndexedDiscreteFileLoader::Remember(const std::string& name) {
    indexLock.Lock();
    index.insert(name);
    indexLock.Unlock();
}

void ZBIndexedDiscreteFileLoader::Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) {
    file.reset();
    if (!rootExists || !Indexed(name)) {
        return;
    }
    ZBDiscreteFileLoader::Open(file, name, stream);
    if (!file) {
        Forget(name);
    }
}

bool ZBIndexedDiscreteFileLoader::Exists(const std::string& name) {
    if (!rootExists || !Indexed(name)) {
        return false;
    }
    if (ZBDiscreteFileLoader::Exists(name)) {
        return true;
    }
    Forget(name);
    return false;
}

bool ZBIndexedDiscreteFileLoader::GetRealPath(const std::string& name, std::string* realPath) {
    if (!rootExists || !Indexed(name)) {
        return false;
    }
    if (ZBDiscreteFileLoader::GetRealPath(name, realPath)) {
        return true;
    }
    Forget(name);
    return false;
}

bool ZBIndexedDiscreteFileLoader::Register(const std::string& name) {
    if (!rootExists) {
        return false;
    }
    if (Indexed(name)) {
        return true;
    }
    if (!ZBDiscreteFileLoader::Exists(name)) {
        return false;
    }
    Remember(name);
    return true;
}

bool ZBIndexedDiscreteFileLoader::Unregister(const std::string& name) {
    if (!rootExists) {
        return false;
    }
    indexLock.Lock();
    const bool removed = index.erase(name) != 0;
    indexLock.Unlock();
    return removed;
}

bool ZBIndexedDiscreteFileLoader::IndexDirectory(const std::string& folder, bool recursive) {
    if (!rootExists) {
        return false;
    }
    const std::string path = FilePath(folder);
    if (!opener->IsDirectory(path)) {
        return false;
    }
    std::vector<std::string> files;
    opener->ListFiles(path, recursive, files);
    // listed paths are relative to the folder; the index holds names relative to the root
    std::vector<std::string> names;
    for (const std::string& listed : files) {
        std::string normalized;
        if (NormalizeName(folder + '\\' + listed, normalized)) {
            names.push_back(std::move(normalized));
        }
    }
    indexLock.Lock();
    index.insert(names.begin(), names.end());
    indexLock.Unlock();
    return true;
}

bool ZBIndexedDiscreteFileLoader::WriteFile(const std::string& name, const void* data, uint32_t size) {
    if (!ZBDiscreteFileLoader::WriteFile(name, data, size)) {
        return false;
    }
    Remember(name);
    return true;
}

bool ZBIndexedDiscreteFileLoader::Remove(const std::string& name) {
    if (!ZBDiscreteFileLoader::Remove(name)) {
        return false;
    }
    Forget(name);
    return true;
}

uint32_t ZBIndexedDiscreteFileLoader::RemoveAll(const std::string& name) {
    const uint32_t removed = ZBDiscreteFileLoader::RemoveAll(name);
    if (removed == 0) {
        return 0;
    }
    // by path: the name itself and what lies under it, not every name that merely starts alike
    const std::string below = name.empty() ? std::string() : name + '\\';
    indexLock.Lock();
    for (auto it = index.begin(); it != index.end();) {
        if (name.empty() || *it == name || it->compare(0, below.size(), below) == 0) {
            it = index.erase(it);
        } else {
            ++it;
        }
    }
    indexLock.Unlock();
    return removed;
}

void ZBIndexedDiscreteFileLoader::Reload() {
    ZBDiscreteFileLoader::Reload();
    indexLock.Lock();
    index.clear();
    indexLock.Unlock();
}

void ZBIndexedDiscreteFileLoader::Unload() {
    rootExists = false;
    indexLock.Lock();
    index.clear();
    indexLock.Unlock();
}

std::shared_ptr<ZBIndexedDiscreteFileLoaderCreator> ZBIndexedDiscreteFileLoaderCreator::Instance() {
    static const auto instance = std::make_shared<ZBIndexedDiscreteFileLoaderCreator>();
    return instance;
}

std::shared_ptr<ZBFileLoader> ZBIndexedDiscreteFileLoaderCreator::Create() {
    return std::make_shared<ZBIndexedDiscreteFileLoader>();
}

}  // namespace zubo::filesystem
