/*
 * Opens a zpk, checks its magic and serves the files in it by name. An open fills the index, from
 * the file or from bytes the caller gives, and IndexLoaded then builds the sorted lookup that Find
 * searches by name hash. Reads go from Find to ReadStored, which takes the bytes from the memory
 * copy when that covers them and from the handle otherwise; ReadFile then decodes them if the
 * entry's kind calls for it. memoryLock guards the memory copy and its size, while index, lookup
 * and header are used without it.
 */
#include "engine/filesystem/zubo_package.h"

#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/filesystem/io_proc.h"
#include "engine/utils/byte_buffer.h"
#include "engine/utils/hashing.h"
#include "engine/utils/paths.h"

namespace zubo::package {

using common::ByteCursor;
using common::RangeWithin;
namespace zpk = filesystem::zpk;

bool ZuboPackage::OpenHeader(const std::string& withPath) {
    path = withPath;
    // Everything of the package opened before goes first, so a failed open leaves no old entries
    // or old memory copy to be served under the new path.
    ReleaseMemory();
    CloseHandle();
    index.clear();
    lookup.clear();
    const std::string file = common::MakeBackslashPath(withPath + zpk::kExtension);
    handle = io->Open(file.c_str(), PackageOpenFlags(), PackageOpenMode());
    if (handle == -1) {
        return false;
    }
    const int64_t size = io->GetSize(handle);
    // A failed size query counts as an empty file, so the later range checks turn down reads that
    // need bytes.
    fileSize = size < 0 ? 0 : static_cast<uint64_t>(size);
    uint8_t head[zpk::kHeaderSize];
    common::ByteCursor cursor(head, sizeof(head));
    if (!ReadFully(handle, 0, head, sizeof(head)) || !zpk::ReadHeader(cursor, header) || !zpk::HasMagic(header)) {
        CloseHandle();
        return false;
    }
    return true;
}

bool ZuboPackage::Open(const std::string& withPath) {
    if (!OpenHeader(withPath)) {
        return false;
    }
    // An empty package is valid: indexOffset is not looked at, and lookups find nothing.
    if (header.count == 0) {
        return true;
    }
    // the index must lie inside the file before its count is believed
    const uint64_t indexBytes = uint64_t{header.count} * zpk::kIndexEntrySize;
    std::vector<uint8_t> bytes;
    // The product is 64-bit because a 32-bit count times 28 can pass 32 bits. With indexOffset 100
    // and 2 entries, the file must reach at least byte 156.
    if (common::RangeWithin(header.indexOffset, indexBytes, fileSize)) {
        bytes.resize(static_cast<size_t>(indexBytes));
        if (ReadFully(handle, header.indexOffset, bytes.data(), static_cast<uint32_t>(indexBytes)) &&
            zpk::ReadIndex(bytes.data(), bytes.size(), header.count, index)) {
            IndexLoaded();
            return true;
        }
    }
    // ReadIndex may have left a partly filled index behind, so it is emptied before the failure is
    // reported.
    index.clear();
    lookup.clear();
    CloseHandle();
    return false;
}

bool ZuboPackage::OpenWithIndex(const std::string& withPath, const void* given, uint32_t length) {
    // Copied before OpenHeader, which clears index; the copy is put back when the given bytes are
    // unusable.
    std::vector<zpk::IndexEntry> kept = index;
    if (!OpenHeader(withPath)) {
        return false;
    }
    // A length of 56 gives 2 entries, 57 falls back to the index held before, and 0 gives an empty
    // index even with a null pointer.
    if (length % zpk::kIndexEntrySize == 0 && (given != nullptr || length == 0)) {
        zpk::ReadIndex(static_cast<const uint8_t*>(given), length, length / zpk::kIndexEntrySize, index);
    } else {
        index = std::move(kept);
    }
    IndexLoaded();
    return true;
}

bool ZuboPackage::Exists(const std::string& name) { return Find(name) != nullptr; }

bool ZuboPackage::GetFileInfo(const std::string& name, uint32_t& offset, uint32_t& originalLength, bool& stored) {
    const zpk::IndexEntry* entry = Find(name);
    if (entry == nullptr) {
        // stored is left as it was when the name is absent, so the caller must look at the result
        // first.
        offset = 0;
        originalLength = 0;
        return false;
    }
    offset = entry->offset;
    originalLength = entry->originalLength;
    stored = zpk::EntryKind(header, *entry) == filesystem::kKindStored;
    return true;
}

bool ZuboPackage::ReadStored(const zpk::IndexEntry& entry, common::ByteBuffer& out) {
    {
        // The shared lock is held over the copying, so ReleaseMemory and LoadToMemory, which take
        // it exclusively, cannot free or swap the memory in the middle. It is dropped before the
        // slower read from the file.
        memoryLock.LockShared();
        const bool covered = memory && common::RangeWithin(entry.offset, entry.storedLength, memorySize);
        if (covered) {
            out.Resize(entry.storedLength);
            if (entry.storedLength > 0) {
                std::memcpy(out.data(), memory.get() + entry.offset, entry.storedLength);
            }
        }
        memoryLock.UnlockShared();
        if (covered) {
            return true;
        }
    }
    if (handle == -1 || !common::RangeWithin(entry.offset, entry.storedLength, fileSize)) {
        return false;
    }
    // out is resized before the read, so after a failed read it has the full length but no valid
    // content.
    out.Resize(entry.storedLength);
    return ReadFully(handle, entry.offset, out.data(), entry.storedLength);
}

bool ZuboPackage::ReadRawFile(const std::string& name, common::ByteBuffer& out) {
    const zpk::IndexEntry* entry = Find(name);
    return entry != nullptr && ReadStored(*entry, out);
}

bool ZuboPackage::ReadFile(const std::string& name, common::ByteBuffer& out) {
    const zpk::IndexEntry* found = Find(name);
    if (found == nullptr) {
        return false;
    }
    // Held by value, so the steps below do not depend on a pointer into lookup.
    const zpk::IndexEntry entry = *found;
    // the entry's own kind decides, so a compressed entry whose lengths happen to agree is
    // still decoded rather than handed out packed
    const uint32_t kind = zpk::EntryKind(header, entry);
    if (kind == filesystem::kKindStored) {
        // When the flags decide the kind, a stored entry can still claim two different lengths;
        // such an entry is refused rather than returned with the wrong size.
        return entry.storedLength == entry.originalLength && ReadStored(entry, out);
    }
    common::ByteBuffer stored;
    // The claimed expansion is tested first, so an implausible originalLength fails before either
    // buffer is sized from the entry.
    if (!filesystem::PlausibleExpansion(entry.storedLength, entry.originalLength) || !ReadStored(entry, stored)) {
        return false;
    }
    out.Resize(entry.originalLength);
    const filesystem::DecodeResult result =
        filesystem::DecodeEntry(kind, stored.data(), stored.size(), out.data(), entry.originalLength);
    return result.status == filesystem::DecodeStatus::kOk;
}

bool ZuboPackage::LoadToMemory() {
    if (handle == -1) {
        return false;
    }
    memoryLock.LockShared();
    const bool held = memory != nullptr;
    memoryLock.UnlockShared();
    if (held) {
        return true;
    }
    // The limit is 20 MiB, which also makes the cast to 32 bits below lossless.
    if (fileSize > kMaxMemorySize) {
        return false;
    }
    const uint32_t size = static_cast<uint32_t>(fileSize);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (!ReadFully(handle, 0, copy.get(), size)) {
        return false;
    }
    // The file was read without the lock, so readers wait only for this swap of pointer and size.
    // Both change under one lock, because ReadStored checks ranges against memorySize before it
    // copies from memory.
    memoryLock.Lock();
    memory = std::move(copy);
    memorySize = size;
    memoryLock.Unlock();
    return true;
}

void ZuboPackage::ReleaseMemory() {
    memoryLock.Lock();
    memory.reset();
    memorySize = 0;
    memoryLock.Unlock();
}

// Lookups search by halves; the stored order stays what the tools list, and an index written out of
// order is searched through a sorted copy so that no entry hides.
void ZuboPackage::IndexLoaded() {
    // Has to run after each change of index, because Find looks only in lookup.
    lookup = index;
    zpk::SortIndex(lookup);
}

// The pointer goes into lookup and is invalid once another open rebuilds it.
const zpk::IndexEntry* ZuboPackage::Find(const std::string& name) const {
    return zpk::FindSorted(lookup, common::HashString(name.c_str()));
}

void ZuboPackage::GetAllIndices(std::vector<zpk::IndexEntry>& indices) { indices = index; }

}  // namespace zubo::package
