#include "engine/world/anim/anim_key_request.h"

#include <cstring>

#include "engine/game/i_file.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

std::string SeparateAnimFileName(const std::string& folder, const char* animName) {
    // A name from the file never leads out of the animation's folder.
    if (std::strpbrk(animName, "/\\:") != nullptr || std::strstr(animName, "..") != nullptr) {
        return {};
    }
    return folder + "/" + animName + ".gis";
}

bool ExecuteAnimKeyRequest(const AnimKeyRequest& request, AnimKeys& out) {
    const std::string path =
        request.separateFiles ? SeparateAnimFileName(request.fileName, request.animName.c_str()) : request.fileName;
    ResFile file = path.empty() ? nullptr : OpenResFile(path.c_str());
    bool read = false;
    if (file != nullptr && request.boneCount <= kMaxAnimBones) {
        common::ByteCursor cursor(file->GetBuffer(), file->GetSize(), 0);
        read =
            cursor.SeekTo(request.keyOffset) && BonesAnimData::ReadKeys(cursor, request.version, request.boneCount,
                                                                        request.keyTimeMode, request.compression, out);
    }
    if (read) {
        BonesAnimData::MergeKeyTimes(request.keyTimeMode, out);
        read = BonesAnimData::ResampleBones(request.keyTimeMode, request.loop != 0, request.interpMode, out);
    }
    if (!read) {
        common::LogError("load [%s] failed", path.empty() ? request.animName.c_str() : path.c_str());
        out = AnimKeys{};
        return false;
    }
    return true;
}

}  // namespace zubo::world
