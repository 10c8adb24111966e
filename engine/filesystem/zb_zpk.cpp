#include "engine/filesystem/zb_zpk.h"

#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_stream_file.h"
#include "engine/utils/hashing.h"

namespace zubo::filesystem {
namespace {

const char* KindName(uint32_t kind) { return kind == kKindZlib ? "ZLIB" : "LZ4"; }

}  // namespace

bool ZBZpk::LoadIndex(const std::shared_ptr<ZBRealFile>& file) {
    uint8_t head[zpk::kHeaderSize];
    if (!ReadAt(*file, 0, head, sizeof(head))) {
        return false;
    }
    common::ByteCursor cursor(head, sizeof(head));
    zpk::Header read;
    if (!zpk::ReadHeader(cursor, read) || !zpk::HasMagic(read) || read.count == 0) {
        return false;
    }
    // the index must lie inside the file before its size is believed
    const uint64_t indexBytes = uint64_t{read.count} * zpk::kIndexEntrySize;
    if (!common::RangeWithin(read.indexOffset, indexBytes, file->GetSize())) {
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(indexBytes));
    if (!ReadAt(*file, read.indexOffset, bytes.data(), static_cast<uint32_t>(indexBytes)) ||
        !zpk::ReadIndex(bytes.data(), bytes.size(), read.count, index)) {
        return false;
    }
    // every lookup searches the index by halves, so an index written out of order is put in order
    if (zpk::SortIndex(index)) {
        FsWarning("Index of package %s is not sorted; sorted on load", file->GetPath().c_str());
    }
    header = read;
    return true;
}

bool ZBZpk::Exists(const std::string& name) {
    return zpk::FindSorted(index, common::HashString(name.c_str())) != nullptr;
}

void ZBZpk::Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) {
    OpenById(file, common::HashString(name.c_str()), stream);
    if (file) {
        file->SetName(name);
    }
}

void ZBZpk::OpenById(std::shared_ptr<ZBFile>& file, uint32_t id, bool stream) {
    file.reset();
    const zpk::IndexEntry* found = zpk::FindSorted(index, id);
    if (found == nullptr || !realFile) {
        return;
    }
    const zpk::IndexEntry entry = *found;
    const uint32_t kind = zpk::EntryKind(header, entry);
    const int signedId = static_cast<int>(entry.id);
    if (kind > kKindLzo2a) {
        FsError("Unsupported compress type %d", static_cast<int>(kind));
        return;
    }
    // a stored entry is copied as is, so its two lengths must agree; a compressed one cannot
    // claim more than its codec could ever make of it
    const bool sane = kind == kKindStored ? entry.storedLength == entry.originalLength
                                          : PlausibleExpansion(entry.storedLength, entry.originalLength);
    if (!sane || !common::RangeWithin(entry.offset, entry.storedLength, realFile->GetSize())) {
        FsError("Invalid zpk file %d in real file %s opener tag %s, offset %u, length %u", signedId,
                realFile->GetPath().c_str(), realFile->GetOpenerTag().c_str(), entry.offset, entry.storedLength);
        return;
    }
    if (kind == kKindStored && stream && entry.storedLength > 0) {
        if (std::shared_ptr<ZBRealFile> own = realFile->Reopen()) {
            auto streamFile = std::make_shared<ZBStreamFile>();
            streamFile->Init(std::move(own), entry.offset, entry.storedLength);
            file = std::move(streamFile);
            return;
        }
    }
    std::shared_ptr<ZBMemoryFile> memory = ZBMemoryFile::Create(entry.originalLength);
    if (!memory) {
        FsError("Failed to allocate zpk file %d in real file %s opener tag %s, size %u", signedId,
                realFile->GetPath().c_str(), realFile->GetOpenerTag().c_str(), entry.originalLength);
        return;
    }
    std::unique_ptr<uint8_t[]> stored;
    std::shared_ptr<const uint8_t[]> copy;
    const uint8_t* source = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (cache) {
            copy = cache;
            source = copy.get() + entry.offset;
            if (kind == kKindStored) {
                std::memcpy(memory->GetBuffer(), source, entry.storedLength);
            }
        } else {
            uint8_t* target = memory->GetBuffer();
            if (kind != kKindStored) {
                stored.reset(new (std::nothrow) uint8_t[entry.storedLength == 0 ? 1 : entry.storedLength]);
                target = stored.get();
            }
            if (target == nullptr || !ReadAt(*realFile, entry.offset, target, entry.storedLength)) {
                FsError("Failed to read zpk file %d in real file %s opener tag %s", signedId,
                        realFile->GetPath().c_str(), realFile->GetOpenerTag().c_str());
                return;
            }
            source = target;
        }
    }
    if (kind == kKindStored) {
        file = std::move(memory);
        return;
    }
    const DecodeResult result =
        DecodeEntry(kind, source, entry.storedLength, memory->GetBuffer(), entry.originalLength);
    switch (result.status) {
        case DecodeStatus::kOk:
            file = std::move(memory);
            return;
        case DecodeStatus::kLzoInitFailed:
            FsError("Failed to init lzo library");
            return;
        case DecodeStatus::kUnsupported:
            FsError("Unsupported compress type %d", static_cast<int>(kind));
            return;
        case DecodeStatus::kFailed:
            if (kind >= kKindLzo1) {
                FsError("Failed to uncompress zpk file(LZO %d) %d in real file %s opener tag %s, error code %d",
                        static_cast<int>(kind), signedId, realFile->GetPath().c_str(), realFile->GetOpenerTag().c_str(),
                        result.code);
            } else {
                FsError("Failed to uncompress zpk file(%s) %d in real file %s opener tag %s, error code %d",
                        KindName(kind), signedId, realFile->GetPath().c_str(), realFile->GetOpenerTag().c_str(),
                        result.code);
            }
            return;
    }
}

void ZBZpk::SetCache(bool enable) {
    std::lock_guard<std::mutex> guard(lock);
    if (enable && !cache && realFile) {
        cache = ReadWhole(*realFile);
    } else if (!enable) {
        cache.reset();
    }
}

bool ZBZpk::IsCached() {
    std::lock_guard<std::mutex> guard(lock);
    return cache != nullptr;
}

bool ZBZpk::ReadRaw(void* buffer, uint32_t offset, uint32_t size) {
    std::lock_guard<std::mutex> guard(lock);
    return realFile && ReadAt(*realFile, offset, buffer, size);
}

void ZBZpk::GetVersion(std::vector<uint32_t>& versions) {
    versions.clear();
    versions.push_back(header.version0);
    versions.push_back(header.version1);
    versions.push_back(header.version2);
}

void ZBZpk::GetIds(std::vector<uint32_t>& ids) {
    ids.clear();
    for (const zpk::IndexEntry& entry : index) {
        ids.push_back(entry.id);
    }
}

const zpk::IndexEntry* ZBZpk::FindEntry(uint32_t id) {
    for (const zpk::IndexEntry& entry : index) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace zubo::filesystem
