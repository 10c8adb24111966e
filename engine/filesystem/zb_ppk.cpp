/*
 * Reads a patch package made of a main file and the data files it lists. LoadIndex checks the main
 * file, opens each data file from the same folder and merges their entries into one index keyed by
 * name hash. Open finds an entry there, reads its packed bytes and inflates them into a memory
 * file. It needs realFile as well as the index, so the package has to be loaded through Load, not
 * by LoadIndex alone.
 */
#include "engine/filesystem/zb_ppk.h"

#include <zlib.h>

#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/utils/hashing.h"
#include "engine/utils/paths.h"

namespace zubo::filesystem {
namespace {

// Stops at the maximum instead of wrapping: for a = 4294967290 and b = 10 the room left is 5, so
// the result is UINT32_MAX.
uint32_t SaturatingAdd(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }

// Unlike ReadAt, accepts a short read and returns the number of bytes that came, since a main file
// may be smaller than the probe. A failed seek counts as 0 bytes.
uint32_t ReadUpTo(ZBRealFile& file, uint64_t offset, uint8_t* buffer, uint32_t count) {
    if (file.Seek(static_cast<int64_t>(offset), 0) != 0) {
        return 0;
    }
    return file.Read(buffer, count);
}

}  // namespace

bool ZBPpk::LoadIndex(const std::shared_ptr<ZBRealFile>& file) {
    // Cleared first, so a load that fails leaves no entries from an earlier one.
    dataFiles.clear();
    entries.clear();
    const std::string mainPath = file->GetPath();
    uint8_t probe[ppk::kProbeSize];
    const uint32_t came = ReadUpTo(*file, 0, probe, sizeof(probe));
    if (!ppk::CheckTrailer(probe, came)) {
        FsError("PPK file %s verify failed!", mainPath.c_str());
        return false;
    }
    uint8_t head[ppk::kHeaderSize];
    if (!ReadAt(*file, 0, head, sizeof(head)) || std::memcmp(head, ppk::kMagic, 4) != 0) {
        return false;
    }
    // Reuses the probe buffer, now for the bytes after the header; no more than kProbeSize bytes
    // of records are looked at.
    const uint32_t recordBytes = ReadUpTo(*file, ppk::kHeaderSize, probe, sizeof(probe));
    std::vector<uint32_t> records;
    if (!ppk::ReadRecords(probe, recordBytes, records)) {
        return false;
    }
    const std::shared_ptr<ZBRealFileOpener> opener = FindOpener(file->GetOpenerTag());
    const std::string folder = common::GetParentPath(mainPath);
    for (const uint32_t record : records) {
        const std::string path = folder + '\\' + ppk::DataFileName(record);
        // The data files are opened through the main file's opener. One that cannot be opened
        // fails the whole package, as a partial index would hide its entries.
        std::shared_ptr<ZBRealFile> data = opener ? opener->Open(path) : nullptr;
        if (!data) {
            FsError("PPK Sub real file %s open failed", path.c_str());
            dataFiles.clear();
            return false;
        }
        dataFiles.push_back(std::move(data));
    }
    std::vector<Entry> merged;
    uint32_t total = 0;
    for (const std::shared_ptr<ZBRealFile>& data : dataFiles) {
        uint8_t countBytes[4];
        if (!ReadAt(*data, 0, countBytes, sizeof(countBytes))) {
            dataFiles.clear();
            return false;
        }
        const uint32_t count = common::LoadU32LE(countBytes);
        // Widened before multiplying, because a 32-bit product could wrap and make a huge count
        // look small.
        const uint64_t entryBytes = uint64_t{count} * ppk::kEntrySize;
        std::vector<uint8_t> bytes;
        std::vector<ppk::DataEntry> read;
        // the count is believed only when its entries fit in the data file
        const bool fits = common::RangeWithin(4, entryBytes, data->GetSize());
        if (fits) {
            bytes.resize(static_cast<size_t>(entryBytes));
        }
        // The fits test must come first: bytes is still empty when it fails. Once it holds,
        // entryBytes is within a 32-bit file size, so the cast loses nothing.
        if (!fits || !ReadAt(*data, 4, bytes.data(), static_cast<uint32_t>(entryBytes)) ||
            !ppk::ReadEntries(bytes.data(), bytes.size(), count, read)) {
            FsError("Read ppk subfile %s error", data->GetPath().c_str());
            dataFiles.clear();
            return false;
        }
        // One mutex per data file, shared by all its entries, because they also share that file's
        // single read position.
        auto lock = std::make_shared<std::mutex>();
        for (const ppk::DataEntry& entry : read) {
            merged.push_back(Entry{entry.id, entry, data, lock});
            total = SaturatingAdd(total, entry.storedLength);
        }
    }
    const size_t before = merged.size();
    // Entries were added in record order, so reordering the loops above would change which of two
    // entries with the same id wins.
    ppk::MergeLaterWins(merged);
    uint32_t real = 0;
    // The total counted every entry, this sum only those left. If 100 and 60 stored bytes share an
    // id and the 60 stays, total is 160 and real is 60.
    for (const Entry& entry : merged) {
        real = SaturatingAdd(real, entry.data.storedLength);
    }
    FsLog(0, "GetPPK indice: %d:%d", static_cast<int>(before), static_cast<int>(merged.size()));
    entries = std::move(merged);
    totalSize = total;
    realSize = real;
    return true;
}

bool ZBPpk::Exists(const std::string& name) {
    // Only the hash is compared, so two names with equal hashes mean the same entry.
    return ppk::FindSigned(entries, common::HashString(name.c_str())) != nullptr;
}

void ZBPpk::SetCache(bool enable) {
    if (enable) {
        FsWarning("PPK package do not support cache");
    }
}

void ZBPpk::Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) {
    file.reset();
    const Entry* found = ppk::FindSigned(entries, common::HashString(name.c_str()));
    if (found == nullptr || !realFile) {
        return;
    }
    // every entry of a data file is a zlib stream, whatever its two lengths are, so it is always
    // inflated: a stream would hand out the packed bytes
    const ppk::DataEntry& entry = found->data;
    const int signedId = static_cast<int>(entry.id);
    const std::string mainPath = realFile->GetPath();
    const std::string dataPath = found->file->GetPath();
    const std::string tag = found->file->GetOpenerTag();
    // Both lengths come from the index, so they are checked before memory of those sizes is
    // requested.
    if (!common::RangeWithin(entry.offset, entry.storedLength, found->file->GetSize()) ||
        !PlausibleExpansion(entry.storedLength, entry.originalLength)) {
        FsError("Invalid ppk file %d in real file %s subfile %s. Opener tag %s, offset %u, length %u", signedId,
                mainPath.c_str(), dataPath.c_str(), tag.c_str(), entry.offset, entry.storedLength);
        return;
    }
    std::shared_ptr<ZBMemoryFile> memory = ZBMemoryFile::Create(entry.originalLength);
    std::unique_ptr<uint8_t[]> stored(new (std::nothrow) uint8_t[entry.storedLength == 0 ? 1 : entry.storedLength]);
    if (!memory || !stored) {
        return;
    }
    bool read;
    {
        // Held for the read only, so inflating one entry does not hold up reads of others in the
        // same data file.
        std::lock_guard<std::mutex> guard(*found->lock);
        read = ReadAt(*found->file, entry.offset, stored.get(), entry.storedLength);
    }
    // Goes in as the room in the buffer and comes back as the number of bytes written.
    uLongf produced = entry.originalLength;
    const int code = read ? uncompress(memory->GetBuffer(), &produced, stored.get(), entry.storedLength) : Z_DATA_ERROR;
    // A stream that inflates without error but falls short is refused too. With an original length
    // of 100 and 90 produced, the last 10 bytes would be uninitialised memory.
    if (code != Z_OK || produced != entry.originalLength) {
        FsError("Failed to uncompress ppk file(ZLIB) %d in real file %s subfile %s. Opener tag %s, error code %d",
                signedId, mainPath.c_str(), dataPath.c_str(), tag.c_str(), code);
        return;
    }
    memory->SetName(name);
    file = std::move(memory);
}

}  // namespace zubo::filesystem
