/*
 * Decodes skeletal animation records from a byte cursor and brings bones keyed at different times
 * onto one shared key list. Older records are read whole, keys included, by ReadRecordV4; for
 * newer ones ReadHeaderV5 or ReadIndexRecord fills the header, whose mode and compression then go
 * to ReadKeys or SkipKeys. With per-bone times, MergeKeyTimes has to run before ResampleBones, and
 * after that one main key index fits all the blocks that SampleBone reads. A reader that returns
 * false may leave its record or key set partly filled.
 */
#include "engine/world/anim/bones_anim_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/string_utils.h"
#include "engine/world/anim/anim_trigger_container.h"

namespace zubo::world {

namespace {

// 480 ticks become 100 ms.
constexpr float kTicksPerMs = 4.8f;

// Bones keyed at different times all take every merged time: the shared list may cost this many
// times the keys read, or this many keys in all, before the animation is refused.
constexpr uint64_t kResampleGrowth = 64;
// 262144 keys; the growth factor takes over once more than 4096 keys were read, since 64 * 4096
// equals the floor.
constexpr uint64_t kResampleFloorKeys = uint64_t{1} << 18;
// Every bone takes a copy of shared key times, though a still bone stores one key: the copies may
// cost this many times the animation's bytes, or this many times in all.
constexpr uint64_t kSharedCopyGrowth = 16;
// 262144 times; the growth factor takes over above 16384 bytes read.
constexpr uint64_t kSharedCopyFloorTimes = uint64_t{1} << 18;

// A 32-byte name whose 32nd byte always ends it.
bool ReadName(common::ByteCursor& cursor, char (&out)[32]) {
    if (!cursor.ReadBytes(out, sizeof out)) {
        return false;
    }
    out[31] = '\0';
    return true;
}

bool ReadFloatTimes(common::ByteCursor& cursor, uint16_t count, std::vector<float>& out) {
    // Checked before the resize, so a count larger than the data left fails without allocating.
    if (uint64_t{count} * 4 > cursor.Remaining()) {
        return false;
    }
    out.resize(count);
    return cursor.ReadBytes(out.data(), out.size() * sizeof(float));
}

bool ReadTickTimes(common::ByteCursor& cursor, uint16_t count, std::vector<float>& out) {
    if (uint64_t{count} * 4 > cursor.Remaining()) {
        return false;
    }
    out.resize(count);
    for (float& time : out) {
        uint32_t ticks = 0;
        // The result can be ignored because the check above already guaranteed four bytes per
        // time.
        cursor.ReadU32LE(ticks);
        // The step through int32_t keeps negative times negative.
        time = static_cast<float>(static_cast<int32_t>(ticks)) / kTicksPerMs;
    }
    return true;
}

// Reads one key block into block, or steps over it without one.
bool ReadOrSkipBlock(common::ByteCursor& cursor, TransformKeyBlock* block, uint16_t count, uint8_t compression) {
    if (block == nullptr) {
        return TransformKeyBlock::Skip(cursor, count, compression);
    }
    // Read takes just the cursor, so the count and compression have to be in the block beforehand.
    block->keyCount = count;
    block->compression = compression;
    return block->Read(cursor);
}

// Key data of form C; keepBlocks false steps over the blocks.
bool ReadKeyData(common::ByteCursor& cursor, uint32_t version, uint16_t boneCount, uint8_t keyTimeMode,
                 uint8_t compression, bool keepBlocks, AnimKeys& out) {
    const size_t start = cursor.Position();
    // Files up to 5.1 carry no compression byte; their blocks are read with 0 whatever the caller
    // passes.
    const uint8_t blockCompression = version > GisVersion(5, 1) ? compression : 0;
    out.perBoneKeyTimes.assign(boneCount, {});
    out.keyBlocks.clear();
    if (keepBlocks) {
        out.keyBlocks.assign(boneCount, TransformKeyBlock{});
    }
    // Mode 1: each bone brings its own key count, times and block. mainKeyTimes is not filled
    // here; MergeKeyTimes builds it from these lists.
    if (keyTimeMode == 1) {
        for (uint16_t bone = 0; bone < boneCount; ++bone) {
            uint16_t count = 0;
            if (!cursor.ReadU16LE(count)) {
                return false;
            }
            std::vector<float>& times = out.perBoneKeyTimes[bone];
            // Times are integer ticks before 5.2 and floats from then on.
            const bool read =
                version < GisVersion(5, 2) ? ReadTickTimes(cursor, count, times) : ReadFloatTimes(cursor, count, times);
            if (!read) {
                return false;
            }
            if (!ReadOrSkipBlock(cursor, keepBlocks ? &out.keyBlocks[bone] : nullptr, count, blockCompression)) {
                return false;
            }
        }
        return true;
    }
    // Other modes read nothing and succeed, leaving each bone with an empty time list.
    if (keyTimeMode != 0) {
        return true;
    }
    // Mode 0: one count and one float time list come first, then a block per bone with that same
    // count. No tick case is needed, as ReadHeaderV5 sets mode 1 for files below 5.3.
    uint16_t count = 0;
    std::vector<float> times;
    if (!cursor.ReadU16LE(count) || !ReadFloatTimes(cursor, count, times)) {
        return false;
    }
    out.mainKeyTimes = std::make_unique<math3d::KeyTimes>();
    out.mainKeyTimes->SetTimes(times.data(), count);
    for (uint16_t bone = 0; bone < boneCount; ++bone) {
        if (!ReadOrSkipBlock(cursor, keepBlocks ? &out.keyBlocks[bone] : nullptr, count, blockCompression)) {
            return false;
        }
    }
    // Done last, so that the bytes of the times and all blocks count towards the limit on copies.
    return BonesAnimData::CopySharedTimes(boneCount, *out.mainKeyTimes, cursor.Position() - start, out);
}

// Weighs the keys that animated blocks would have after resampling against those they have now;
// blocks without animation are left out. Five animated bones on 65535 merged times need 327675
// keys, which is over the floor, so they must hold at least 5120 keys between them. The caller
// makes sure mainKeyTimes exists.
bool ResampleFits(const AnimKeys& keys) {
    uint64_t read = 0;
    uint64_t resampled = 0;
    for (const TransformKeyBlock& block : keys.keyBlocks) {
        if (block.positionAnimated || block.rotationAnimated || block.scaleAnimated) {
            read += block.keyCount;
            resampled += keys.mainKeyTimes->count;
        }
    }
    return resampled <= std::max(kResampleFloorKeys, kResampleGrowth * read);
}

bool UnequalScale(const Vector3& s) { return std::fabs(s.x - s.y) > 0.01f || std::fabs(s.x - s.z) > 0.01f; }

}  // namespace

bool BonesAnimData::ReadBoneNames(common::ByteCursor& cursor, uint16_t count) {
    // The limit protects boneNameHashes, which has 255 fixed slots, and the size check lets the
    // loop ignore ReadName's result.
    if (count > kMaxAnimBones || uint64_t{count} * 32 > cursor.Remaining()) {
        return false;
    }
    boneCount = count;
    boneNames.assign(count, {});
    for (uint16_t bone = 0; bone < count; ++bone) {
        char text[32];
        ReadName(cursor, text);
        // Lower-cased before hashing, so bone names match by text or hash without regard to case.
        common::StringToLower(text);
        std::memcpy(boneNames[bone].data(), text, sizeof text);
        boneNameHashes[bone] = common::HashString(text);
    }
    return true;
}

// Reads a complete record in stored order, with fields present or absent by version. Its bones
// share one key list, so perBoneKeyTimes is not filled. cueEvents is written just before success,
// and the caller then holds the container.
bool BonesAnimData::ReadRecordV4(common::ByteCursor& cursor, uint32_t version, uint32_t branch, uint16_t fileBoneCount,
                                 AnimTriggerContainer*& cueEvents) {
    const size_t start = cursor.Position();
    if (!ReadName(cursor, name)) {
        return false;
    }
    // The animation's name is hashed as stored, without lower-casing.
    nameHash = common::HashString(name);
    // Before 4.0 the pivot bone is stored as an index; later it is a name, resolved once the bone
    // names are read.
    if (version < GisVersion(4, 0)) {
        if (!cursor.ReadU16LE(pivotBoneIndex)) {
            return false;
        }
    } else {
        if (!ReadName(cursor, pivotBoneName)) {
            return false;
        }
        common::StringToLower(pivotBoneName);
    }
    if (!cursor.ReadU8(loop) || !cursor.ReadU8(attrByte)) {
        return false;
    }
    // Versions up to 4.2 lack this field and keep the default of 7.
    if (version > GisVersion(4, 2) && !cursor.ReadU16LE(componentMask)) {
        return false;
    }
    if (!cursor.ReadU32LE(pivotMask)) {
        return false;
    }
    // These 64 bytes are unused but must be passed over to reach the key count.
    if (version <= GisVersion(3, 1) && !cursor.Skip(64)) {
        return false;
    }
    uint16_t keyCount = 0;
    std::vector<float> times;
    if (!cursor.ReadU16LE(keyCount)) {
        return false;
    }
    keys.mainKeyTimes = std::make_unique<math3d::KeyTimes>();
    // Times are integers before 3.1, and KeyTimes takes them through its own integer setter.
    if (version < GisVersion(3, 1)) {
        if (uint64_t{keyCount} * 4 > cursor.Remaining()) {
            return false;
        }
        std::vector<uint32_t> ticks(keyCount);
        cursor.ReadBytes(ticks.data(), ticks.size() * sizeof(uint32_t));
        keys.mainKeyTimes->SetFromIntegers(ticks.data(), keyCount);
    } else {
        if (!ReadFloatTimes(cursor, keyCount, times)) {
            return false;
        }
        keys.mainKeyTimes->SetTimes(times.data(), keyCount);
    }
    // From 4.0 the record lists its own bones; earlier ones take the file's count and get no
    // names.
    if (version >= GisVersion(4, 0)) {
        uint16_t count = 0;
        if (!cursor.ReadU16LE(count) || !ReadBoneNames(cursor, count)) {
            return false;
        }
        // The first match wins. Without one, a new record keeps index 255, which no named bone can
        // have because at most 255 are accepted.
        for (uint16_t bone = 0; bone < boneCount; ++bone) {
            if (std::strcmp(boneNames[bone].data(), pivotBoneName) == 0) {
                pivotBoneIndex = bone;
                break;
            }
        }
    } else {
        boneCount = fileBoneCount;
    }
    // Each block holds at least its flag bytes.
    if (uint64_t{boneCount} * 4 > cursor.Remaining()) {
        return false;
    }
    keys.keyBlocks.assign(boneCount, TransformKeyBlock{});
    for (TransformKeyBlock& block : keys.keyBlocks) {
        block.keyCount = keyCount;
        if (!block.Read(cursor)) {
            return false;
        }
    }
    if (version > GisVersion(4, 0)) {
        uint8_t hasTrack = 0;
        if (!cursor.ReadU8(hasTrack)) {
            return false;
        }
        if (hasTrack != 0) {
            // The word ahead of the track is consumed to reach it; its value is not used.
            uint32_t trackWord = 0;
            pivotTrack = std::make_unique<TrackData>();
            if (!cursor.ReadU32LE(trackWord) || !pivotTrack->Read(cursor)) {
                return false;
            }
            hasPivotTrack = 1;
        }
        // Also true when there is no track, so a pivot without motion ends up with an empty mask.
        if (!HasPivotMotion()) {
            pivotMask = 0;
        }
    }
    duration = static_cast<float>(keys.mainKeyTimes->duration);
    // Cue events are embedded below 4.4, and in branches 1 and 2 at any version.
    if (version < GisVersion(4, 4) || branch == 1 || branch == 2) {
        auto* container = new AnimTriggerContainer(duration);
        // Points into mainKeyTimes, so the times have to be loaded by now.
        AnimFrameInfo info{keyCount, keys.mainKeyTimes->duration, keys.mainKeyTimes->times.get()};
        const size_t before = cursor.Position();
        const size_t remaining = cursor.Remaining();
        const uint8_t* at = nullptr;
        const uint8_t* end = nullptr;
        // The container parses raw memory and returns where it stopped, so it is shown all
        // remaining bytes and the cursor is then moved by what it used: starting at 1000 and using
        // 40 bytes, it continues at 1040.
        if (cursor.ReadView(remaining, at)) {
            // The branch goes above the version's 24 bits: branch 1 with version 4.2 gives
            // 0x01040002.
            end = container->ReadBinary(at, remaining, info, (branch << 24) | version);
        }
        if (end == nullptr || !cursor.SeekTo(before + static_cast<size_t>(end - at))) {
            // Not yet handed to the caller, so it has to be released here.
            container->Release();
            return false;
        }
        cueEvents = container;
    }
    // Covers everything from the name to the end of the cue events, if present.
    recordSize = static_cast<uint32_t>(cursor.Position() - start);
    return true;
}

// Reads the header alone; the key data is read separately with the version, boneCount, keyTimeMode
// and compression found here.
bool BonesAnimData::ReadHeaderV5(common::ByteCursor& cursor, uint32_t version) {
    uint16_t count = 0;
    if (!ReadName(cursor, name) || !ReadName(cursor, pivotBoneName) || !cursor.ReadU16LE(count) ||
        !ReadBoneNames(cursor, count)) {
        return false;
    }
    nameHash = common::HashString(name);
    // The bone names are already lower-case, so the pivot name has to be too for the exact
    // comparison below.
    common::StringToLower(pivotBoneName);
    // Up to 5.3 the word is absent and attrWord keeps its default of -1.
    if (version > GisVersion(5, 3)) {
        uint32_t word = 0;
        if (!cursor.ReadU32LE(word)) {
            return false;
        }
        attrWord = static_cast<int32_t>(word);
    }
    if (!cursor.ReadU8(loop) || !cursor.ReadU8(attrByte) || !cursor.ReadU16LE(componentMask) ||
        !cursor.ReadU32LE(pivotMask)) {
        return false;
    }
    if (version > GisVersion(5, 1) && !cursor.ReadU8(compression)) {
        return false;
    }
    // Files below 5.3 do not store the mode; their bones have separate key times.
    keyTimeMode = 1;
    if (version >= GisVersion(5, 3) && !cursor.ReadU8(keyTimeMode)) {
        return false;
    }
    for (uint16_t bone = 0; bone < boneCount; ++bone) {
        if (std::strcmp(boneNames[bone].data(), pivotBoneName) == 0) {
            pivotBoneIndex = bone;
            break;
        }
    }
    return true;
}

// An index record stores bone name hashes instead of names, and the duration and key offset in
// place of the keys.
bool BonesAnimData::ReadIndexRecord(common::ByteCursor& cursor) {
    uint16_t count = 0;
    // The hash table is stored at full size, 255 entries or 1020 bytes, even when count is
    // smaller.
    if (!ReadName(cursor, name) || !ReadName(cursor, pivotBoneName) || !cursor.ReadU16LE(count) ||
        count > kMaxAnimBones || !cursor.ReadBytes(boneNameHashes.data(), sizeof(uint32_t) * kMaxAnimBones)) {
        return false;
    }
    nameHash = common::HashString(name);
    common::StringToLower(pivotBoneName);
    boneCount = count;
    // There are no names to keep, so pivotBoneIndex is not looked up here and RenameBone has no
    // effect on such a record.
    boneNames.clear();
    uint32_t word = 0;
    float length = 0.0f;
    if (!cursor.ReadU32LE(word) || !cursor.ReadU8(loop) || !cursor.ReadU8(attrByte) ||
        !cursor.ReadU16LE(componentMask) || !cursor.ReadU32LE(pivotMask) || !cursor.ReadU8(compression) ||
        !cursor.ReadU8(keyTimeMode) || !cursor.ReadBytes(&length, sizeof length) || !cursor.ReadU32LE(keyOffset)) {
        return false;
    }
    attrWord = static_cast<int32_t>(word);
    duration = length;
    return true;
}

bool BonesAnimData::ReadKeys(common::ByteCursor& cursor, uint32_t version, uint16_t boneCount, uint8_t keyTimeMode,
                             uint8_t compression, AnimKeys& out) {
    return ReadKeyData(cursor, version, boneCount, keyTimeMode, compression, true, out);
}

// Leaves out.keyBlocks empty while the time lists are filled, so timing is known before the keys
// are loaded. The limit on shared copies still applies.
bool BonesAnimData::SkipKeys(common::ByteCursor& cursor, uint32_t version, uint16_t boneCount, uint8_t keyTimeMode,
                             uint8_t compression, AnimKeys& out) {
    return ReadKeyData(cursor, version, boneCount, keyTimeMode, compression, false, out);
}

bool BonesAnimData::SkipPivotTrack(common::ByteCursor& cursor) {
    uint8_t hasTrack = 0;
    if (!cursor.ReadU8(hasTrack)) {
        return false;
    }
    if (hasTrack == 0) {
        return true;
    }
    uint32_t trackWord = 0;
    // The track's length is known only by parsing it, so it is read into a temporary and dropped.
    // The layout matches the one in ReadRecordV4: flag, word, track.
    TrackData track;
    return cursor.ReadU32LE(trackWord) && track.Read(cursor);
}

bool BonesAnimData::CopySharedTimes(uint16_t boneCount, const math3d::KeyTimes& times, uint64_t bytesRead,
                                    AnimKeys& keys) {
    // 255 bones sharing 2000 times make 510000 copies, above the floor, so at least 31875 bytes
    // must have been read for them.
    const uint64_t copies = uint64_t{boneCount} * times.count;
    if (copies > std::max(kSharedCopyFloorTimes, kSharedCopyGrowth * bytesRead)) {
        common::LogError("animation keys too still to copy its %u key times to %u bones", times.count, boneCount);
        return false;
    }
    keys.perBoneKeyTimes.assign(boneCount, std::vector<float>(times.times.get(), times.times.get() + times.count));
    return true;
}

// Builds the main list as the sorted union of the bones' times: {0, 10, 20} and {0, 15} give {0,
// 10, 15, 20}. In mode 0 the reader has already set the main list.
void BonesAnimData::MergeKeyTimes(uint8_t keyTimeMode, AnimKeys& keys) {
    if (keyTimeMode == 0) {
        return;
    }
    std::vector<float> ordered;
    for (const std::vector<float>& times : keys.perBoneKeyTimes) {
        ordered.insert(ordered.end(), times.begin(), times.end());
    }
    std::sort(ordered.begin(), ordered.end());
    // unique drops neighbours that are exactly equal, which is why the sort comes first; times
    // that differ slightly both stay.
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    // Key indices are 16-bit: a merged list stops at the last index they can name.
    ordered.resize(std::min<size_t>(ordered.size(), 0xFFFF));
    keys.mainKeyTimes = std::make_unique<math3d::KeyTimes>();
    keys.mainKeyTimes->SetTimes(ordered.data(), static_cast<uint16_t>(ordered.size()));
}

// Binary search over ascending times. For {0, 10, 20, 30} and t = 25, low moves from 0 to 1 to 2
// and stops with high at 3, giving 2. With repeated times it gives the last of them.
uint16_t BonesAnimData::FindKeyIndex(const float* times, uint16_t count, float t) {
    if (count == 0) {
        return 0;
    }
    const uint16_t last = static_cast<uint16_t>(count - 1);
    if (t >= times[last]) {
        return last;
    }
    // t is below the last time here, so with two keys at most the answer has to be 0.
    if (t < times[0] || last < 2) {
        return 0;
    }
    uint16_t low = 0;
    uint16_t high = last;
    // times[low] <= t < times[high] holds throughout, so the loop ends with the two keys around t.
    while (high - low > 1) {
        const uint16_t middle = static_cast<uint16_t>((low + high) / 2);
        if (times[middle] <= t) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

// Samples each bone at every main time and replaces its block with the result. perBoneKeyTimes
// keeps the old times and no longer describes the new blocks, so run this once per key set.
bool BonesAnimData::ResampleBones(uint8_t keyTimeMode, bool loop, uint32_t interpMode, AnimKeys& keys) {
    // Mode 0 blocks already follow the main list, and SkipKeys leaves no blocks to move.
    if (keyTimeMode == 0 || keys.keyBlocks.empty() || !keys.mainKeyTimes) {
        return true;
    }
    if (!ResampleFits(keys)) {
        common::LogError("animation keys too sparse to share one key list: %u keys", keys.mainKeyTimes->count);
        return false;
    }
    const math3d::KeyTimes& main = *keys.mainKeyTimes;
    for (size_t bone = 0; bone < keys.keyBlocks.size(); ++bone) {
        const TransformKeyBlock& old = keys.keyBlocks[bone];
        // Both outcomes of the choice yield a temporary, a copy of the bone's times or an empty
        // list, which the reference keeps alive for this bone.
        const std::vector<float>& times =
            bone < keys.perBoneKeyTimes.size() ? keys.perBoneKeyTimes[bone] : std::vector<float>{};
        // The smaller count keeps key indices within both the times and the block.
        const auto count = static_cast<uint16_t>(std::min<size_t>(times.size(), old.keyCount));
        TransformKeyBlock resampled;
        resampled.Allocate(old, main.count);
        for (uint16_t i = 0; i < main.count; ++i) {
            const float t = main.times[i];
            const uint16_t k = FindKeyIndex(times.data(), count, t);
            // A next key exists, so the value lies between two keys: with keys at 0 and 20 and t =
            // 15, k is 0 and the fraction 0.75.
            if (count > 0 && k + 1 < count) {
                const float span = times[k + 1] - times[k];
                // Equal neighbouring times have no span to divide.
                const float fraction = (t < times[k] || span <= 0.0f) ? 0.0f : (t - times[k]) / span;
                // Also reached before the bone's first key and between equal times, where key k is
                // held.
                if (fraction == 0.0f) {
                    // On the bone's own key: its values as they are, without interpolating.
                    resampled.SetPositionKey(i, old.GetPositionKey(k));
                    resampled.SetRotationKey(i, old.GetRotationKey(k));
                    resampled.SetScaleKey(i, old.GetScaleKey(k));
                    continue;
                }
                math3d::TransInfo pose;
                old.Evaluate(k, fraction, pose, loop, interpMode);
                resampled.SetPositionKey(i, pose.position);
                resampled.SetRotationKey(i, pose.rotation);
                resampled.SetScaleKey(i, pose.scale);
                continue;
            }
            // At or past the last key its value is held. The test for 0 keeps count - 1 from
            // wrapping to 65535 when the bone has no times.
            const uint16_t lastKey = count > 0 ? static_cast<uint16_t>(count - 1) : 0;
            resampled.SetPositionKey(i, old.GetPositionKey(lastKey));
            resampled.SetRotationKey(i, old.GetRotationKey(lastKey));
            resampled.SetScaleKey(i, old.GetScaleKey(lastKey));
        }
        // old refers to this element, so it can be replaced only after all main times are sampled.
        keys.keyBlocks[bone] = std::move(resampled);
    }
    return true;
}

// Returns true when an unequal scale was found, not when the check passed. It goes on after a hit,
// so one call logs them all.
bool BonesAnimData::CheckUnequalScale() const {
    bool failed = false;
    for (size_t bone = 0; bone < keys.keyBlocks.size(); ++bone) {
        const TransformKeyBlock& block = keys.keyBlocks[bone];
        if (!block.HasScale()) {
            continue;
        }
        const char* boneName = bone < boneNames.size() ? boneNames[bone].data() : "";
        // A block without scale animation has one scale for all keys, so key 0 is enough.
        if (!block.scaleAnimated) {
            if (UnequalScale(block.GetScaleKey(0))) {
                common::LogWarning("bone unequal scaled anim name: %s, bone name: %s ", name, boneName);
                failed = true;
            }
            continue;
        }
        for (uint16_t key = 0; key < block.keyCount; ++key) {
            if (UnequalScale(block.GetScaleKey(key))) {
                common::LogWarning("bone unequal scaled anim name: %s, bone name: %s, with main key frame: %d ", name,
                                   boneName, key);
                failed = true;
            }
        }
    }
    return failed;
}

// Makes a pivot track out of the pivot bone's keys for versions up to 4.0, whose records carry
// none. The union of masks just decides whether a track is wanted.
void BonesAnimData::BuildPivotTrack(uint32_t pivotMaskUnion, uint32_t version) {
    const uint32_t mask = pivotMaskUnion & 0xB002;
    if (version > GisVersion(4, 0) || mask == 0 || modelPivotName == nullptr ||
        std::strcmp(modelPivotName, pivotBoneName) != 0 || pivotBoneIndex >= keys.keyBlocks.size() ||
        !keys.mainKeyTimes) {
        // Without a track an old record must not keep pivot bits; newer ones had their mask
        // settled on reading.
        if (version <= GisVersion(4, 0)) {
            pivotMask = 0;
        }
        return;
    }
    pivotTrack = std::make_unique<TrackData>();
    CopyName32(pivotTrack->name, "Skeletal Pivot Track");
    pivotTrack->loop = loop;
    // Taken from this record's own mask, not the union: 0x1007 leaves 0x1002.
    pivotTrack->accumulateMask = static_cast<uint16_t>(pivotMask & 0xB002);
    pivotTrack->keyTimes.SetTimes(keys.mainKeyTimes->times.get(), keys.mainKeyTimes->count);
    // The track gets its own copy of the block, so it keeps its node when ReleaseKeys clears
    // keyBlocks.
    pivotTrack->nodes.push_back(keys.keyBlocks[pivotBoneIndex]);
    // The mask set above cannot contain 0x800, so the answer here depends on the copied block
    // alone. A still pivot keeps its track but loses its masks.
    if (!HasPivotMotion()) {
        pivotMask = 0;
        pivotTrack->accumulateMask = 0;
    }
    hasPivotTrack = 1;
}

bool BonesAnimData::HasPivotMotion() const {
    if (!pivotTrack) {
        return false;
    }
    // This bit counts as motion without looking at the nodes.
    if (pivotTrack->accumulateMask & 0x800) {
        return true;
    }
    return std::any_of(pivotTrack->nodes.begin(), pivotTrack->nodes.end(), [](const TransformKeyBlock& node) {
        return node.positionAnimated || node.rotationAnimated || node.scaleAnimated;
    });
}

// Drops the key blocks alone; key times, duration and pivot track stay. HasKeys is false
// afterwards.
void BonesAnimData::ReleaseKeys() {
    keys.keyBlocks.clear();
    // clear keeps the capacity, so the memory is asked back separately.
    keys.keyBlocks.shrink_to_fit();
    cacheMode = CACHE_ANIM_NONE;
}

// key and fraction refer to the times the blocks follow, which is the main list once bones are
// resampled.
void BonesAnimData::SampleBone(uint16_t bone, uint16_t key, float fraction, Vector3& position, Quaternion& rotation,
                               Vector3& scale) const {
    // With an unknown bone or released keys the outputs are left as they were, so the caller
    // should set them beforehand.
    if (bone >= keys.keyBlocks.size()) {
        return;
    }
    math3d::TransInfo pose;
    keys.keyBlocks[bone].Evaluate(key, fraction, pose, loop != 0, interpMode);
    position = pose.position;
    rotation = pose.rotation;
    scale = pose.scale;
}

uint32_t BonesAnimData::GetMemSize() const {
    size_t bytes = sizeof(*this);
    if (keys.mainKeyTimes) {
        bytes += keys.mainKeyTimes->GetDataSize();
    }
    for (const std::vector<float>& times : keys.perBoneKeyTimes) {
        bytes += 4 * times.size();
    }
    for (const TransformKeyBlock& block : keys.keyBlocks) {
        bytes += block.GetDataSize();
    }
    bytes += 4 * boneNames.size();
    if (pivotTrack) {
        bytes += pivotTrack->GetMemSize();
    }
    return static_cast<uint32_t>(bytes);
}

// Changes name and hash together so that lookups by either agree. The new name is not lower-cased
// here, unlike names read from a file, so pass it in lower case.
void BonesAnimData::RenameBone(uint16_t bone, const char* newName) {
    if (bone >= boneNames.size()) {
        return;
    }
    char text[32];
    CopyName32(text, newName);
    std::memcpy(boneNames[bone].data(), text, sizeof text);
    boneNameHashes[bone] = common::HashString(text);
}

}  // namespace zubo::world
