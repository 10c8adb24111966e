#pragma once

#include <cstdint>
#include <string>

namespace zubo::game {

class IFile;
class IFileSystemListener;

// The resource file system with its resource root ("IResFileSystem_1.3"). It forwards to the
// "res" file system; paths made here are engine paths ('\' separators).
class IResFileSystem {
public:
    virtual ~IResFileSystem() = default;
    // The root of the res loader at that index; empty when out of range.
    virtual std::string GetLoaderRoot(int32_t index) = 0;
    virtual void SetResourceRoot(const char* path) = 0;
    virtual const char* GetResourceRoot() = 0;
    // A relative path joined to the resource root; an absolute one as it is.
    virtual void MakeAbsolute(std::string& out, const char* path) = 0;
    // A relative path made absolute against the current folder and normalised; an absolute one
    // normalised when it lies under the resource root, else out is left as it was.
    virtual void MakeFullPath(std::string& out, const char* path) = 0;
    virtual bool IsRelativePath(const char* path) = 0;
    // The path relative to the resource root: a relative path normalised, an absolute one under
    // the root without the root; any other path normalised but kept absolute.
    virtual void MakeRelativePath(std::string& out, const char* path) = 0;
    virtual void NormalizePath(std::string& out, const char* name) = 0;
    virtual bool Register(const char* name) = 0;
    virtual bool Probe(const char* name) = 0;
    virtual bool IndexDirectory(const char* dir, bool recursive) = 0;
    virtual bool Exists(const char* name) = 0;
    // With '/' separators.
    virtual void GetRealPath(std::string& out, const char* name) = 0;
    virtual int64_t GetLastWriteTime(const char* name) = 0;
    virtual IFile* Open(const char* name, bool stream) = 0;
    virtual void SetCacheEnabled(bool enabled) = 0;
    virtual void EvictFromCache(const char* dir, const char* name) = 0;
    virtual void ClearUnusedCache() = 0;
    virtual bool WriteFile(const char* name, const void* data, uint32_t size) = 0;
    virtual uint32_t Remove(const char* name) = 0;
    virtual uint32_t RemoveAll(const char* name) = 0;
    // Whether the full path of the name is at least as long as the resource root.
    virtual bool IsRootLengthReached(const char* name) = 0;
    virtual void AddListener(IFileSystemListener* listener) = 0;
    virtual void RemoveListener(IFileSystemListener* listener) = 0;
    virtual void SetOwnerThread(uint32_t threadId) = 0;
    virtual uint32_t GetOwnerThread() = 0;
    // Opening and finding names under the virtual folder `link` reach the package loaded as
    // `package` (IFileSystemMgr::LoadPackage) instead; false when that package is not loaded or
    // the link is no resource name.
    virtual bool AddSymbolLink(const char* link, const char* package) = 0;
    // False when there was no such link.
    virtual bool RemoveSymbolLink(const char* link) = 0;
};

}  // namespace zubo::game
