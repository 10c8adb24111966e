#include "engine/filesystem/seek_target.h"

#include "engine/filesystem/zb_file.h"

namespace zubo::filesystem {

bool SeekTarget(int64_t offset, int32_t origin, uint32_t position, uint32_t size, uint32_t& target) {
    int64_t wanted;
    switch (origin) {
        case kSeekSet:
            wanted = offset;
            break;
        case kSeekCur:
            wanted = int64_t{position} + offset;
            break;
        case kSeekEnd:
            wanted = int64_t{size} + offset;
            break;
        default:
            return false;
    }
    if (wanted < 0 || wanted > int64_t{size}) {
        return false;
    }
    target = static_cast<uint32_t>(wanted);
    return true;
}

}  // namespace zubo::filesystem
