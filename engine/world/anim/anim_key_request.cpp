/*
 * Carries out one key request from start to end, using only what the request holds. The path is
 * built first, then the keys are read at the given offset, merged in time and resampled, and
 * finally the stored poses overwrite constant components if the request asks for it. A failure at
 * any step before the poses empties the output and returns false.
 */
#include "engine/world/anim/anim_key_request.h"

#include <algorithm>
#include <cstring>

#include "engine/game/i_file.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

namespace {

// A name from the file never leads out of the animation's folder.
bool IsPlainAnimName(const char* animName) {
    // The test for two dots is made anywhere in the name, so "walk..run" is refused as well.
    return animName[0] != '\0' && std::strpbrk(animName, "/\\:") == nullptr && std::strstr(animName, "..") == nullptr;
}

void ApplyStoredPoses(const AnimKeyRequest& request, AnimKeys& keys) {
    // Only hashes that have a pose beside them are searched: with 5 hashes and 3 poses, the last 2
    // hashes are ignored.
    const size_t poses =
        std::min({request.poseHashes.size(), request.storedPoses.size(), AnimKeyRequest::kMaxStoredPoses});
    const size_t bones = std::min(request.boneHashes.size(), keys.keyBlocks.size());
    for (size_t bone = 0; bone < bones; ++bone) {
        const auto* end = request.poseHashes.data() + poses;
        const auto* found = std::find(request.poseHashes.data(), end, request.boneHashes[bone]);
        if (found != end) {
            ApplyStoredPose(keys.keyBlocks[bone],
                            request.storedPoses[static_cast<size_t>(found - request.poseHashes.data())]);
        }
    }
}

}  // namespace

std::string SeparateAnimFileName(const std::string& folder, const char* animName) {
    if (!IsPlainAnimName(animName)) {
        return {};
    }
    // The folder is taken as given, and no length limit applies here, unlike in KeyFilePath.
    return folder + "/" + animName + ".gis";
}

std::string KeyFilePath(const AnimKeyRequest& request) {
    std::string path = request.fileName;
    if (request.separateFiles) {
        const size_t dot = path.rfind('.');
        if (dot == std::string::npos || !IsPlainAnimName(request.animName.c_str())) {
            return {};
        }
        // For "hero/body.gis" and the animation "run" this gives "hero/body_gis\run.gis".
        path = path.substr(0, dot) + "_gis\\" + request.animName + ".gis";
    }
    // A path of 259 characters passes; one of 260 comes back empty, which makes the request fail.
    return path.size() <= AnimKeyRequest::kMaxPathLength ? path : std::string();
}

void ApplyStoredPose(TransformKeyBlock& block, const math3d::TransInfo& pose) {
    if (block.positionAnimated == 0) {
        block.SetPositionKey(0, pose.position);
    }
    // A constant rotation whose order is not 0 keeps the key that was read.
    if (block.rotationAnimated == 0 && block.rotationOrder == 0) {
        block.SetRotationKey(0, pose.rotation);
    }
    if (block.scaleAnimated == 0) {
        block.SetScaleKey(0, pose.scale);
    }
}

bool ExecuteAnimKeyRequest(const AnimKeyRequest& request, AnimKeys& out) {
    const std::string path = KeyFilePath(request);
    ResFile file = path.empty() ? nullptr : OpenResFile(path.c_str());
    bool read = false;
    // The bone count is checked before any key is read, so a request for too many bones fails
    // without touching the output's blocks.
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
        common::LogError("load [%s] failed", path.empty() ? request.fileName.c_str() : path.c_str());
        // Partly read or merged keys are discarded, so the caller gets either a full result or an
        // empty one.
        out = AnimKeys{};
        return false;
    }
    // Applied last, so the poses go into the key blocks as resampling left them.
    if (request.applyPoses) {
        ApplyStoredPoses(request, out);
    }
    return true;
}

}  // namespace zubo::world
