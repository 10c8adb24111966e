/*
 * Resolves a path through the toolkit's file lookup and copies the whole file into the caller's
 * string, with a missing file and an empty one each ending in a log line and false.
 */
#include "engine/mirel2d/spine/skeleton_file.h"

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/spine/kit_log.h"

namespace spine {

bool readSkeletonFile(const std::string& path, std::string* bytes) {
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        SPINE_FAIL(false, "cannot read the skeleton file %s", path.c_str());
    }
    // Whole bytes: the binary form holds zeros.
    const mirel2d::Data data = files->readFileData(fullPath);
    bytes->assign(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
    // Tested after the copy, so this failure has already cleared the caller's string, while a
    // failed lookup leaves it untouched.
    if (bytes->empty()) {
        SPINE_FAIL(false, "the skeleton file %s is empty", path.c_str());
    }
    return true;
}

}  // namespace spine
