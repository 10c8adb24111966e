#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zubo::filesystem {

class ZBFile;
class ZBMemoryFile;

// The memory files one file system has opened, kept so that a second open costs no disk read.
// An entry is in use while anybody besides the cache holds its bytes; trimming never drops it.
class ZBFileCache {
public:
    // The cached file (the caller hands out clones of it), or null; refreshes the access time.
    std::shared_ptr<ZBMemoryFile> Lookup(const std::string& name);
    // Keeps a clone of a memory file under the name; a present name only gets its time refreshed.
    // The clone shares the bytes, so the caller closing its own file leaves the cached copy whole.
    void Insert(const std::string& name, const std::string& root, const std::shared_ptr<ZBFile>& file);
    bool Remove(const std::string& name);
    // Drops every entry nobody else holds.
    void ClearUnused();
    // Trims by age, by size or both (age in microseconds).
    void Purge(int64_t age, uint32_t megabytes);

    size_t EntryCount();

private:
    struct Entry {
        int64_t lastAccess;
        std::shared_ptr<ZBMemoryFile> file;
        std::string root;
    };

    static bool InUse(const Entry& entry);

    std::unordered_map<std::string, Entry> entries;
    std::mutex lock;
};

}  // namespace zubo::filesystem
