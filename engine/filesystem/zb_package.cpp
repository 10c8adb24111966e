/*
 * Ties a package to its real file once LoadIndex has accepted that file.
 */
#include "engine/filesystem/zb_package.h"

#include "engine/filesystem/zb_real_file.h"

namespace zubo::filesystem {

bool ZBPackage::Load(const std::shared_ptr<ZBRealFile>& file) {
    if (!file || !LoadIndex(file)) {
        return false;
    }
    realFile = file;
    return true;
}

}  // namespace zubo::filesystem
