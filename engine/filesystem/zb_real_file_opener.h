#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::filesystem {

class ZBRealFile;

// Opens real files and answers questions about paths and folders. Paths are engine paths
// ('\' separators); a relative path is taken against the process's current folder.
class ZBRealFileOpener {
public:
    virtual ~ZBRealFileOpener() = default;
    virtual std::shared_ptr<ZBRealFile> Open(const std::string& path) = 0;
    virtual std::string GetTag() const = 0;
    // Put in front of the real paths that loaders report.
    virtual std::string GetPrefix() const = 0;
    // A file, not a folder.
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsDirectory(const std::string& path) = 0;
    // Files and folders of the folder, each as its canonical full path.
    virtual void ListDirectory(const std::string& path, std::vector<std::string>& entries) = 0;
    // Regular files under the folder, relative to it; recursion skips folders named ".svn".
    virtual void ListFiles(const std::string& path, bool recursive, std::vector<std::string>& files) = 0;
    // Absolute, "." and ".." resolved, '\' separators; empty when ".." climbs above the root.
    virtual std::string NormalizePath(const std::string& path) = 0;
    // Seconds since 1970; -1 when the file cannot be asked.
    virtual int64_t GetLastWriteTime(const std::string& path) = 0;
    virtual bool CreateDirectories(const std::string& path) = 0;
    virtual bool WriteFile(const std::string& path, const void* data, uint32_t size) = 0;
    // One file or empty folder.
    virtual bool Remove(const std::string& path) = 0;
    // A whole tree; the number of files and folders removed.
    virtual uint32_t RemoveAll(const std::string& path) = 0;
};

}  // namespace zubo::filesystem
