/*
 * Reads files stored in one archive through an index of name hashes. Open either hands out a
 * stream over the entry's range of the archive or copies the bytes into a memory file, from the
 * cache if there is one. The mutex covers the cache pointer and the position of the shared real
 * file; streams avoid both by reopening the archive.
 */
#include "engine/filesystem/zb_qvt.h"

#include <algorithm>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_stream_file.h"
#include "engine/utils/hashing.h"

namespace zubo::filesystem {

bool ZBQvt::LoadIndex(const std::shared_ptr<ZBRealFile>& file) {
    uint8_t head[qvt::kHeaderSize];
    qvt::Header header;
    // A count of 0 or less is refused, so an archive without entries does not load and the cast to
    // unsigned below is exact.
    if (!ReadAt(*file, 0, head, sizeof(head)) || !qvt::ReadHeader(head, sizeof(head), header) || header.count <= 0) {
        return false;
    }
    const uint64_t indexBytes = uint64_t(header.count) * qvt::kIndexEntrySize;
    // Checked before the allocation, so a false count cannot ask for more memory than the file has
    // bytes. It also keeps indexBytes within 32 bits for the cast in the read.
    if (!common::RangeWithin(header.indexOffset, indexBytes, file->GetSize())) {
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(indexBytes));
    return ReadAt(*file, header.indexOffset, bytes.data(), static_cast<uint32_t>(indexBytes)) &&
           qvt::ReadIndex(bytes.data(), bytes.size(), static_cast<uint32_t>(header.count), index);
}

const qvt::IndexEntry* ZBQvt::Find(const std::string& name) const {
    const uint32_t id = common::HashString(name.c_str());
    // The binary search needs the index in ascending id order. It stops at the first id not below
    // the key, which may be a larger one, hence the equality test after it.
    const auto found = std::lower_bound(index.begin(), index.end(), id,
                                        [](const qvt::IndexEntry& entry, uint32_t key) { return entry.id < key; });
    return found != index.end() && found->id == id ? &*found : nullptr;
}

bool ZBQvt::Exists(const std::string& name) { return Find(name) != nullptr; }

void ZBQvt::Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) {
    file.reset();
    const qvt::IndexEntry* found = Find(name);
    if (found == nullptr || !realFile) {
        return;
    }
    const qvt::IndexEntry entry = *found;
    if (!common::RangeWithin(entry.offset, entry.size, realFile->GetSize())) {
        FsError("Invalid qvt file %s in real file %s opener tag %s, offset %u, size %u", name.c_str(),
                realFile->GetPath().c_str(), realFile->GetOpenerTag().c_str(), entry.offset, entry.size);
        return;
    }
    // a window of length 0 would mean the whole archive, so an empty member is an empty memory file
    if (stream && entry.size > 0) {
        // A stream moves its file position over its whole life, so it gets a file of its own
        // rather than sharing realFile. It reads from disk even when the archive is cached.
        std::shared_ptr<ZBRealFile> own = realFile->Reopen();
        if (!own) {
            return;
        }
        auto streamFile = std::make_shared<ZBStreamFile>();
        streamFile->Init(std::move(own), entry.offset, entry.size);
        streamFile->SetName(name);
        file = std::move(streamFile);
        return;
    }
    std::shared_ptr<ZBMemoryFile> memory = ZBMemoryFile::Create(entry.size);
    if (!memory) {
        return;
    }
    {
        // Keeps SetCache from dropping the cache during the copy, and keeps another Open from
        // moving realFile between seek and read.
        std::lock_guard<std::mutex> guard(lock);
        if (cache) {
            // The cache is a copy of the whole archive from byte 0, so archive offsets index it
            // directly.
            std::memcpy(memory->GetBuffer(), cache.get() + entry.offset, entry.size);
        } else if (!ReadAt(*realFile, entry.offset, memory->GetBuffer(), entry.size)) {
            FsError("Failed to read qvt file %s in real file %s opener tag %s", name.c_str(),
                    realFile->GetPath().c_str(), realFile->GetOpenerTag().c_str());
            return;
        }
    }
    memory->SetName(name);
    file = std::move(memory);
}

void ZBQvt::SetCache(bool enable) {
    std::lock_guard<std::mutex> guard(lock);
    if (enable && !cache && realFile) {
        // If the whole archive cannot be read, cache stays null and Open goes on reading from the
        // file. Enabling again keeps a cache already there.
        cache = ReadWhole(*realFile);
    } else if (!enable) {
        cache.reset();
    }
}

bool ZBQvt::IsCached() {
    std::lock_guard<std::mutex> guard(lock);
    return cache != nullptr;
}

}  // namespace zubo::filesystem
