#include "engine/filesystem/zb_file_loader.h"

namespace zubo::filesystem {

bool ZBFileLoader::Setup(const std::shared_ptr<ZBRealFileOpener>& withOpener, const std::string& withRoot,
                         int32_t withDepth) {
    root = withRoot;
    if (!Init(withOpener, withRoot, withDepth)) {
        return false;
    }
    opener = withOpener;
    depth = withDepth;
    initialised = true;
    return true;
}

}  // namespace zubo::filesystem
