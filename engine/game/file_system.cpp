/*
 * Puts null checks and name normalising in front of a virtual file system that can be swapped
 * while in use. Calls that take a file name mostly go through Prepare, which picks up the current
 * file system and the normalised name together; the work then runs on that one instance. Cache and
 * package calls skip the normalising and go to the current instance directly. A lock guards just
 * the pointer to the instance, so file work runs outside it.
 */
#include "engine/game/file_system.h"

#include <algorithm>

#include "engine/filesystem/normalize_name.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file.h"
#include "engine/utils/paths.h"

namespace zubo::game {

FileSystem& FileSystem::Res() {
    static FileSystem fileSystem;
    return fileSystem;
}

FileSystem& FileSystem::Script() {
    static FileSystem fileSystem;
    return fileSystem;
}

// The root is read once here, so a later change of working directory does not reach GetRoot.
FileSystem::FileSystem() : system(std::make_shared<filesystem::ZBFileSystem>()) {
    const char* workDir = common::GetWorkingDirectory();
    root = workDir != nullptr ? workDir : "";
}

FileSystem::~FileSystem() = default;

// The caller gets its own share, which keeps the instance alive through an operation even if Renew
// swaps it meanwhile.
std::shared_ptr<filesystem::ZBFileSystem> FileSystem::Get() {
    std::lock_guard<std::mutex> guard(systemLock);
    return system;
}

// The new instance is built before the lock is taken, to keep the lock short. The old one lives
// until its last holder lets go.
std::shared_ptr<filesystem::ZBFileSystem> FileSystem::Renew() {
    auto fresh = std::make_shared<filesystem::ZBFileSystem>();
    std::lock_guard<std::mutex> guard(systemLock);
    system = fresh;
    return fresh;
}

// The null test must come before NormalizeName. The out pointer is filled even when the answer is
// false.
bool FileSystem::Prepare(const char* name, std::shared_ptr<filesystem::ZBFileSystem>& out, std::string& normalized) {
    out = Get();
    return name != nullptr && out->IsInitialised() && filesystem::NormalizeName(name, normalized);
}

IFile* FileSystem::Open(const char* name, bool stream) {
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    if (!Prepare(name, fs, normalized))
        return nullptr;
    std::shared_ptr<filesystem::ZBFile> file;
    fs->Open(file, normalized, stream);
    // The open reports through the pointer: when it stays null, no File is made and the caller
    // gets null. Otherwise the caller owns the File and ends it with Release.
    return file ? new File(std::move(file)) : nullptr;
}

bool FileSystem::Exists(const char* name) {
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    return Prepare(name, fs, normalized) && fs->Exists(normalized);
}

void FileSystem::GetRealPath(std::string& out, const char* name) {
    // Cleared first, so a failed Prepare leaves an empty path and not the caller's old text.
    out.clear();
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    if (Prepare(name, fs, normalized))
        out = fs->GetRealPath(normalized);
}

int64_t FileSystem::GetLastWriteTime(const char* name) {
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    return Prepare(name, fs, normalized) ? fs->GetLastWriteTime(normalized) : -1;
}

void FileSystem::SetCacheEnabled(bool enabled) { Get()->EnableCache(enabled); }

void FileSystem::EvictFromCache(const char* dir, const char* name) {
    if (dir == nullptr || name == nullptr)
        return;
    std::string joined = std::string(dir) + "\\" + name;
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    if (Prepare(joined.c_str(), fs, normalized))
        fs->EvictFromCache(normalized);
}

void FileSystem::ClearUnusedCache() { Get()->ReleaseUnusedCache(); }

void FileSystem::PurgeCache(int32_t minutes, int32_t megabytes) {
    // Negative megabytes are held at 0; cast directly, -1 would become 4294967295.
    Get()->PurgeCache(static_cast<float>(minutes), static_cast<uint32_t>(std::max(megabytes, 0)));
}

std::string FileSystem::ShortenPackagePath(const char* path) {
    std::string text = path != nullptr ? path : "";
    size_t dot = text.rfind('.');
    size_t separator = text.find_last_of("/\\");
    // The dot counts only inside the last path part: "data/ui.v2/main.pak" becomes
    // "data/ui.v2/main", while "data/ui.v2/main" stays whole. Without a separator, any dot will
    // do, so "main.pak" gives "main".
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        text.resize(dot);
    return text;
}

void FileSystem::RefreshLoaders(const char* path) {
    if (path != nullptr)
        Get()->ReloadRoot(ShortenPackagePath(path));
}

void FileSystem::ReloadPackages(const char* path) {
    if (path != nullptr)
        Get()->UnloadRoot(ShortenPackagePath(path));
}

void FileSystem::AddListener(IFileSystemListener* listener) { listeners.push_back(listener); }

// Takes out one entry per call, so a listener added twice must be removed twice; an unknown one is
// ignored.
void FileSystem::RemoveListener(IFileSystemListener* listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

void FileSystem::SetPackageCache(const char* path, bool enable) {
    if (path != nullptr)
        Get()->SetPackageCache(path, enable);
}

const char* FileSystem::GetRootCopy() {
    // Copied a single time even when several threads ask at once, so the returned pointer stays
    // valid as long as the facade.
    std::call_once(rootCopied, [this] { rootCopy = root; });
    return rootCopy.c_str();
}

void FileSystem::SetCczDecryptKey(const uint32_t key[4]) {
    // The key is set through a static function, not on this facade's own instance.
    if (key != nullptr)
        filesystem::ZBFileSystem::SetCczDecryptKey(key);
}

void FileSystem::NormalizePath(std::string& out, const char* name) {
    if (name == nullptr) {
        out.clear();
        return;
    }
    // A name that cannot be normalised is handed back as it came.
    if (!filesystem::NormalizeName(name, out))
        out = name;
}

bool FileSystem::Register(const char* name) {
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    return Prepare(name, fs, normalized) && fs->Register(normalized);
}

// Probing a name also registers it, with the same result.
bool FileSystem::Probe(const char* name) { return Register(name); }

bool FileSystem::IndexDirectory(const char* dir, bool recursive) {
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    return Prepare(dir, fs, normalized) && fs->IndexDirectory(normalized, recursive);
}

bool FileSystem::WriteFile(const char* name, const void* data, uint32_t size) {
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    return data != nullptr && Prepare(name, fs, normalized) && fs->WriteFile(normalized, data, size);
}

uint32_t FileSystem::Remove(const char* name) {
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    return Prepare(name, fs, normalized) ? fs->Remove(normalized) : 0;
}

uint32_t FileSystem::RemoveAll(const char* name) {
    std::shared_ptr<filesystem::ZBFileSystem> fs;
    std::string normalized;
    return Prepare(name, fs, normalized) ? fs->RemoveAll(normalized) : 0;
}

}  // namespace zubo::game
