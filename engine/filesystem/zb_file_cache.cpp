#include "engine/filesystem/zb_file_cache.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_memory_file.h"

namespace zubo::filesystem {
namespace {

constexpr int64_t kSecond = 1000000;
constexpr int64_t kDefaultAge = 5 * 60 * kSecond;
constexpr double kMegabyte = 1048576.0;

int64_t NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool ZBFileCache::InUse(const Entry& entry) {
    // the cached clone holds one reference and the copy taken here another
    return entry.file->GetBufferShared().use_count() > 2;
}

std::shared_ptr<ZBMemoryFile> ZBFileCache::Lookup(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = entries.find(name);
    if (found == entries.end()) {
        return nullptr;
    }
    found->second.lastAccess = NowMicroseconds();
    return found->second.file;
}

void ZBFileCache::Insert(const std::string& name, const std::string& root, const std::shared_ptr<ZBFile>& file) {
    if (!file || file->IsStream()) {
        return;
    }
    const auto memory = std::dynamic_pointer_cast<ZBMemoryFile>(file);
    if (!memory || memory->IsClosed()) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    const auto found = entries.find(name);
    if (found != entries.end()) {
        found->second.lastAccess = NowMicroseconds();
        return;
    }
    entries.emplace(name, Entry{NowMicroseconds(), memory->Clone(), root});
}

bool ZBFileCache::Remove(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock);
    return entries.erase(name) != 0;
}

void ZBFileCache::ClearUnused() {
    std::lock_guard<std::mutex> guard(lock);
    std::erase_if(entries, [](const auto& item) { return !InUse(item.second); });
}

size_t ZBFileCache::EntryCount() {
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}

void ZBFileCache::Purge(int64_t age, uint32_t megabytes) {
    const bool noAge = age < kSecond;
    const bool byAge = !(noAge && megabytes > 0);
    const bool bySize = megabytes > 0;
    if (noAge && megabytes == 0) {
        age = kDefaultAge;
    }
    std::lock_guard<std::mutex> guard(lock);
    const int64_t now = NowMicroseconds();
    const int64_t oldest = now - age;
    uint64_t locked = 0;
    uint64_t cached = 0;
    uint64_t freed = 0;
    std::vector<std::pair<int64_t, std::string>> idle;
    for (auto it = entries.begin(); it != entries.end();) {
        const uint64_t size = it->second.file->GetSize();
        if (InUse(it->second)) {
            FsLog(0, "File \"%s\" is locked!", it->first.c_str());
            locked += size;
            ++it;
            continue;
        }
        const int64_t stamp = it->second.lastAccess;
        if (byAge && (stamp < oldest || stamp > now)) {
            freed += size;
            it = entries.erase(it);
            continue;
        }
        cached += size;
        // a stamp after now (a clock change) counts as the oldest
        idle.emplace_back(stamp > now ? INT64_MIN : stamp, it->first);
        ++it;
    }
    if (bySize) {
        std::sort(idle.begin(), idle.end());
        const uint64_t limit = uint64_t{megabytes} * 1048576u;
        for (const auto& [stamp, name] : idle) {
            if (cached <= limit) {
                break;
            }
            const auto found = entries.find(name);
            const uint64_t size = found->second.file->GetSize();
            entries.erase(found);
            cached -= size;
            freed += size;
        }
    }
    FsLog(0, "[FILE CACHE] Locked size: %lf(MB)", static_cast<double>(locked) / kMegabyte);
    FsLog(0, "[FILE CACHE] Cached size: %lf(MB)", static_cast<double>(cached) / kMegabyte);
    FsLog(0, "[FILE CACHE] Freed size: %lf(MB)", static_cast<double>(freed) / kMegabyte);
}

}  // namespace zubo::filesystem
