#pragma once

#include "engine/filesystem/zb_real_file_opener.h"

namespace zubo::filesystem {

// Paths, folders and writes on the operating system's file system; the three openers below
// differ only in how they open a file.
class ZBRealFileOpenerOS : public ZBRealFileOpener {
public:
    std::string GetPrefix() const override { return std::string(); }
    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    void ListDirectory(const std::string& path, std::vector<std::string>& entries) override;
    void ListFiles(const std::string& path, bool recursive, std::vector<std::string>& files) override;
    std::string NormalizePath(const std::string& path) override;
    int64_t GetLastWriteTime(const std::string& path) override;
    bool CreateDirectories(const std::string& path) override;
    bool WriteFile(const std::string& path, const void* data, uint32_t size) override;
    bool Remove(const std::string& path) override;
    uint32_t RemoveAll(const std::string& path) override;
};

// "cfile": C runtime streams.
class ZBRealFileOpenerCFile : public ZBRealFileOpenerOS {
public:
    std::shared_ptr<ZBRealFile> Open(const std::string& path) override;
    std::string GetTag() const override { return "cfile"; }
};

// "mmap": read-only views shared between all users of a path.
class ZBRealFileOpenerMMap : public ZBRealFileOpenerOS {
public:
    std::shared_ptr<ZBRealFile> Open(const std::string& path) override;
    std::string GetTag() const override { return "mmap"; }
};

// "sys": system file descriptors.
class ZBRealFileOpenerSys : public ZBRealFileOpenerOS {
public:
    std::shared_ptr<ZBRealFile> Open(const std::string& path) override;
    std::string GetTag() const override { return "sys"; }
};

// The canonical engine form of an existing path (absolute, links resolved); empty when missing.
std::string CanonicalPath(const std::string& path);

}  // namespace zubo::filesystem
