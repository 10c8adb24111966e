/*
 * Reads one zip entry whole into a malloc'd block, which the caller must release with free. The
 * size starts at zero and gets the entry's length only after the last check, so null always comes
 * with size zero.
 */
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_zip.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/utils/paths.h"

namespace mirel2d {

// The engine's zip reader refuses impossible sizes and short streams; any failing step gives null.
unsigned char* FileUtils::readFileBytesFromZip(const std::string& zipPath, const std::string& entry, size_t* size) {
    *size = 0;
    if (zipPath.empty()) {
        return nullptr;
    }
    std::shared_ptr<zubo::filesystem::ZBRealFileOpener> opener = zubo::filesystem::FindOpener("cfile");
    if (!opener) {
        return nullptr;
    }
    auto zip = std::make_shared<zubo::filesystem::ZBZip>();
    if (!zip->Load(opener->Open(zubo::common::MakeBackslashPath(zipPath)))) {
        return nullptr;
    }
    std::shared_ptr<zubo::filesystem::ZBFile> file;
    zip->Open(file, entry, false);
    if (!file) {
        return nullptr;
    }
    uint32_t length = file->GetSize();
    // The spare byte keeps the request for an empty entry from being malloc(0), which may return
    // null. An entry of length 0 thus gives a one-byte block and size 0, which differs from
    // failure.
    auto* buffer = static_cast<unsigned char*>(std::malloc(length + 1));
    if (buffer == nullptr) {
        return nullptr;
    }
    uint32_t read = length == 0 ? 0 : file->Read(buffer, length);
    if (read != length) {
        std::free(buffer);
        return nullptr;
    }
    *size = length;
    return buffer;
}

}  // namespace mirel2d
