/*
 * Supplies the default reopen and positioned reads for real files, built on the virtual Seek and
 * Read, plus a helper that loads a file whole.
 */
#include "engine/filesystem/zb_real_file.h"

#include <climits>
#include <new>

#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"

namespace zubo::filesystem {

std::shared_ptr<ZBRealFile> ZBRealFile::Reopen() {
    const std::shared_ptr<ZBRealFileOpener> opener = FindOpener(openerTag);
    // Null also when no opener is found under the tag.
    return opener ? opener->Open(path) : nullptr;
}

bool ZBRealFile::ReadRange(uint64_t offset, void* buffer, uint32_t count) {
    // The limit is tested before the cast, since a larger offset would turn negative.
    if (offset > uint64_t{INT64_MAX} || Seek(static_cast<int64_t>(offset), kSeekSet) != 0) {
        return false;
    }
    // A short read counts as failure, though buffer may already be partly written.
    return Read(buffer, count) == count;
}

bool ReadAt(ZBRealFile& file, uint64_t offset, void* buffer, uint32_t count) {
    return file.ReadRange(offset, buffer, count);
}

std::unique_ptr<uint8_t[]> ReadWhole(ZBRealFile& file) {
    const uint32_t size = file.GetSize();
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
    if (!copy || !ReadAt(file, 0, copy.get(), size)) {
        return nullptr;
    }
    return copy;
}

}  // namespace zubo::filesystem
