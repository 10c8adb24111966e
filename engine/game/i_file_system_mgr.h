#pragma once

#include <string>

namespace zubo::filesystem {
class ZBPackage;
}

namespace zubo::game {

class IFile;

// The game's named file systems by name ("IFileSystemMgr"); an unknown name answers false or
// null.
class IFileSystemMgr {
public:
    virtual ~IFileSystemMgr() = default;
    virtual bool Exists(const char* fileSystem, const char* name) = 0;
    virtual IFile* Open(const char* fileSystem, const char* name, bool stream) = 0;
    // On every file system.
    virtual void RefreshLoaders(const char* path) = 0;
    virtual void ReloadPackages(const char* path) = 0;
    // The package of a package loader with an empty root, or null.
    virtual filesystem::ZBPackage* GetPackage(const char* fileSystem, const char* name) = 0;
    // A zpk package of its own, outside the file systems' loaders, that symbol links can reach
    // (IResFileSystem::AddSymbolLink); false when the file is missing or no package.
    virtual bool LoadPackage(const char* path) = 0;
    // False when the package was not loaded.
    virtual bool UnloadPackage(const char* path) = 0;
};

}  // namespace zubo::game
