// The resource file system of another, noting every name opened or asked for: the file log the scene
// tests read to see which side files a load touched, and in which order.
#pragma once

#include <string>
#include <vector>

#include "engine/game/i_res_file_system.h"

namespace zubo::world::testing {

class RecordingResFiles final : public game::IResFileSystem {
public:
    explicit RecordingResFiles(game::IResFileSystem& files) : files(files) {}

    // The names opened and probed, in order, as they were given.
    std::vector<std::string> log;

    // How many times a name ending in the text was opened or probed.
    size_t CountEndingIn(const std::string& tail) const {
        size_t count = 0;
        for (const std::string& name : log)
            count += Normal(name).ends_with(Normal(tail)) ? 1 : 0;
        return count;
    }
    // The place of the first name ending in the text in the log; the log's size without one.
    size_t FirstEndingIn(const std::string& tail) const {
        for (size_t i = 0; i < log.size(); ++i) {
            if (Normal(log[i]).ends_with(Normal(tail)))
                return i;
        }
        return log.size();
    }

    std::string GetLoaderRoot(int32_t index) override { return files.GetLoaderRoot(index); }
    void SetResourceRoot(const char* path) override { files.SetResourceRoot(path); }
    const char* GetResourceRoot() override { return files.GetResourceRoot(); }
    void MakeAbsolute(std::string& out, const char* path) override { files.MakeAbsolute(out, path); }
    void MakeFullPath(std::string& out, const char* path) override { files.MakeFullPath(out, path); }
    bool IsRelativePath(const char* path) override { return files.IsRelativePath(path); }
    void MakeRelativePath(std::string& out, const char* path) override { files.MakeRelativePath(out, path); }
    void NormalizePath(std::string& out, const char* name) override { files.NormalizePath(out, name); }
    bool Register(const char* name) override { return files.Register(name); }
    bool Probe(const char* name) override {
        Note(name);
        return files.Probe(name);
    }
    bool IndexDirectory(const char* dir, bool recursive) override { return files.IndexDirectory(dir, recursive); }
    bool Exists(const char* name) override {
        Note(name);
        return files.Exists(name);
    }
    void GetRealPath(std::string& out, const char* name) override { files.GetRealPath(out, name); }
    int64_t GetLastWriteTime(const char* name) override { return files.GetLastWriteTime(name); }
    game::IFile* Open(const char* name, bool stream) override {
        Note(name);
        return files.Open(name, stream);
    }
    void SetCacheEnabled(bool enabled) override { files.SetCacheEnabled(enabled); }
    void EvictFromCache(const char* dir, const char* name) override { files.EvictFromCache(dir, name); }
    void ClearUnusedCache() override { files.ClearUnusedCache(); }
    bool WriteFile(const char* name, const void* data, uint32_t size) override {
        return files.WriteFile(name, data, size);
    }
    uint32_t Remove(const char* name) override { return files.Remove(name); }
    uint32_t RemoveAll(const char* name) override { return files.RemoveAll(name); }
    bool IsRootLengthReached(const char* name) override { return files.IsRootLengthReached(name); }
    void AddListener(game::IFileSystemListener* listener) override { files.AddListener(listener); }
    void RemoveListener(game::IFileSystemListener* listener) override { files.RemoveListener(listener); }
    void SetOwnerThread(uint32_t threadId) override { files.SetOwnerThread(threadId); }
    uint32_t GetOwnerThread() override { return files.GetOwnerThread(); }
    bool AddSymbolLink(const char* link, const char* package) override { return files.AddSymbolLink(link, package); }
    bool RemoveSymbolLink(const char* link) override { return files.RemoveSymbolLink(link); }

private:
    void Note(const char* name) { log.emplace_back(name != nullptr ? name : ""); }
    // Either separator, one case.
    static std::string Normal(std::string name) {
        for (char& c : name) {
            c = c == '\\' ? '/' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        return name;
    }

    game::IResFileSystem& files;
};

}  // namespace zubo::world::testing
