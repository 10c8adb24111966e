#include "engine/filesystem/patch_package.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/filesystem/io_proc.h"
#include "engine/filesystem/ppk_format.h"
#include "engine/utils/byte_buffer.h"
#include "engine/utils/hashing.h"
#include "engine/utils/paths.h"

namespace zubo::package {

using common::RangeWithin;
namespace ppk = filesystem::ppk;

namespace {

uint32_t SaturatingAdd(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }

}  // namespace

PatchPackage::~PatchPackage() { Close(); }

void PatchPackage::Close() {
    for (const int32_t file : subFileHandles) {
        if (file != -1) {
            io->Close(file);
        }
    }
    subFileHandles.clear();
    subFileNames.clear();
    subFileSizes.clear();
    entries.clear();
    CloseHandle();
}

void PatchPackage::SetIOProc(IOProc* proc) {
    if (proc == io || proc == nullptr) {
        return;
    }
    Close();
    io = proc;
}

bool PatchPackage::Open(const std::string& withPath) {
    Close();
    path = withPath;
    const std::string mainFile = common::MakeBackslashPath(withPath + ppk::kExtension);
    handle = io->Open(mainFile.c_str(), PackageOpenFlags(), PackageOpenMode());
    if (handle == -1) {
        return false;
    }
    uint8_t probe[ppk::kProbeSize];
    uint8_t head[ppk::kHeaderSize];
    std::vector<uint32_t> records;
    const std::string backslashed = common::MakeBackslashPath(withPath);
    if (!ppk::CheckTrailer(probe, ReadUpTo(handle, 0, probe, sizeof(probe))) ||
        !ReadFully(handle, 0, head, sizeof(head)) || std::memcmp(head, ppk::kMagic, 4) != 0 ||
        !ppk::ReadRecords(probe, ReadUpTo(handle, ppk::kHeaderSize, probe, sizeof(probe)), records) ||
        backslashed.find('\\') == std::string::npos) {
        Close();
        return false;
    }
    const std::string folder = common::GetParentPath(backslashed);
    for (const uint32_t record : records) {
        const std::string dataFile = common::MakeBackslashPath(folder + '\\' + ppk::DataFileName(record));
        const int32_t file = io->Open(dataFile.c_str(), PackageOpenFlags(), PackageOpenMode());
        if (file == -1) {
            Close();
            return false;
        }
        const int64_t size = io->GetSize(file);
        subFileHandles.push_back(file);
        subFileNames.push_back(dataFile);
        subFileSizes.push_back(size < 0 ? 0 : static_cast<uint64_t>(size));
    }
    if (!BuildIndex()) {
        Close();
        return false;
    }
    return true;
}

bool PatchPackage::BuildIndex() {
    std::vector<Entry> merged;
    uint32_t total = 0;
    for (size_t i = 0; i < subFileHandles.size(); ++i) {
        uint8_t countBytes[4];
        if (!ReadFully(subFileHandles[i], 0, countBytes, sizeof(countBytes))) {
            return false;
        }
        const uint32_t count = common::LoadU32LE(countBytes);
        const uint64_t entryBytes = uint64_t{count} * ppk::kEntrySize;
        // the count is believed only when its entries fit in the data file
        if (!common::RangeWithin(4, entryBytes, subFileSizes[i])) {
            return false;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(entryBytes));
        std::vector<ppk::DataEntry> read;
        if (!ReadFully(subFileHandles[i], 4, bytes.data(), static_cast<uint32_t>(entryBytes)) ||
            !ppk::ReadEntries(bytes.data(), bytes.size(), count, read)) {
            return false;
        }
        for (const ppk::DataEntry& entry : read) {
            merged.push_back(Entry{entry.id, entry.offset, entry.storedLength, entry.originalLength, entry.reserved,
                                   subFileHandles[i]});
            total = SaturatingAdd(total, entry.storedLength);
        }
    }
    const size_t before = merged.size();
    ppk::MergeLaterWins(merged);
    uint32_t real = 0;
    for (const Entry& entry : merged) {
        real = SaturatingAdd(real, entry.storedLength);
    }
    std::printf("-------------------%d:%d\n", static_cast<int>(before), static_cast<int>(merged.size()));
    entries = std::move(merged);
    totalSize = total;
    realSize = real;
    return true;
}

bool PatchPackage::Exists(const std::string& name) {
    return ppk::FindSigned(entries, common::HashString(name.c_str())) != nullptr;
}

bool PatchPackage::ReadFile(const std::string& name, common::ByteBuffer& out) {
    const Entry* found = ppk::FindSigned(entries, common::HashString(name.c_str()));
    if (found == nullptr) {
        return false;
    }
    const Entry entry = *found;
    uint64_t dataSize = 0;
    for (size_t i = 0; i < subFileHandles.size(); ++i) {
        if (subFileHandles[i] == entry.handle) {
            dataSize = subFileSizes[i];
        }
    }
    if (!common::RangeWithin(entry.offset, entry.storedLength, dataSize) ||
        !filesystem::PlausibleExpansion(entry.storedLength, entry.originalLength)) {
        return false;
    }
    common::ByteBuffer stored;
    stored.Resize(entry.storedLength);
    if (!ReadFully(entry.handle, entry.offset, stored.data(), entry.storedLength)) {
        return false;
    }
    out.Resize(entry.originalLength);
    uLongf produced = entry.originalLength;
    return uncompress(out.data(), &produced, stored.data(), entry.storedLength) == Z_OK &&
           produced == entry.originalLength;
}

}  // namespace zubo::package
