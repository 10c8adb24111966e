/*
 * Parses a skeletal animation file into records and serves names, keys, cue events, groups,
 * sequences and transitions from them by animation index. Parse picks a layout reader by major
 * version, indexes the names, applies the companion document and completes the cue-event list.
 * Layout C may leave keys out: EnsureAnimKeys then requests them, InstallAnimKeys stores them and
 * ReleaseIdleKeys drops them after disuse. The mutex guards key state and cue-event edits and is
 * not recursive, so code holding it must not call a method that locks. Key handling for merged
 * animations is passed on to the file they came from.
 */
#include "engine/world/anim/gis_data.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/game/i_file.h"
#include "engine/math3d/matrix4.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/string_utils.h"
#include "engine/utils/time_line.h"
#include "engine/utils/zubo_config_item.h"
#include "engine/world/anim/anim_key_request.h"
#include "engine/world/anim/anim_loading.h"
#include "engine/world/anim/anim_trigger_container.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "platform/win32/win32_message_box.h"

namespace zubo::world {

namespace {

utils::ZuboConfigItem<bool> crashOnInvalidGis("world", "CrashOnInvalidGis", false,
                                              "An invalid skeletal animation file stops the program with a message.");

// Source of the serial each GisData takes at construction. Atomic, so objects built on different
// threads get different numbers; MakeRequest uses the serial as the key of this object's requests.
std::atomic<uint32_t> serialCounter{0};

// Smallest file Parse looks at. The check also covers the two header words that are read before
// any cursor exists.
constexpr uint32_t kBaseHeaderSize = 40;

// Does nothing unless the setting is on, so callers must still repair or reject the data after it
// returns.
void StopOnInvalidGis(const char* fileName) {
    if (!crashOnInvalidGis.value) {
        return;
    }
    // Widens the name byte by byte, which gives the right text for plain ASCII names.
    winapi::MessageBoxW(nullptr, std::u16string(fileName, fileName + std::strlen(fileName)).c_str(),
                        u"gis文件出错啦！！！", 0);
    std::abort();
}

}  // namespace

GisData::GisData() : serial(serialCounter.fetch_add(1)) {}

GisData::~GisData() { Clear(); }

// Brings the object back to empty before a parse, after a failed one and on destruction. It gives
// up the references held on the files of merged animations and on the cue-event containers, so no
// pointer obtained from GetCueEvents may be kept across it unless the holder has its own
// reference.
void GisData::Clear() {
    animations.clear();
    // Indexing the now empty list clears the name map and sets its count to 0, so no lookup can
    // return an index of a dropped animation.
    IndexAnimNames();
    for (const AnimOrigin& origin : origins) {
        // Entries without a file are skipped; there is no reference to give back for them.
        if (origin.data != nullptr) {
            origin.data->Release();
        }
    }
    origins.clear();
    for (AnimTriggerContainer* container : cueEvents) {
        if (container != nullptr) {
            container->Release();
        }
    }
    cueEvents.clear();
    boneMatrices.clear();
    inverseBoneMatrices.clear();
    animGroups.clear();
    animSequences.clear();
    animSegments.clear();
    segmentOrder.clear();
    skeletonBasePoses.clear();
    skeletonBoneNames.clear();
    pivotMaskUnion = 0;
    hasPivotTrack = false;
    anyUnequalScale = false;
}

// Returns 1 on success, 0 for a file that could not be parsed and -1 for one that could not be
// opened.
int32_t GisData::Load() {
    ResFile file = OpenResFile(name.c_str());
    if (file == nullptr) {
        common::LogError("Skeletal animation file %s is not found!", name.c_str());
        return -1;
    }
    return Parse(file->GetBuffer(), file->GetSize()) ? 1 : 0;
}

// Replaces whatever was loaded before. On failure the lists are empty again, because a layout
// reader may have added some animations before it hit the bad one.
bool GisData::Parse(const uint8_t* data, size_t size) {
    Clear();
    if (data == nullptr || size < kBaseHeaderSize || common::LoadU32LE(data) != kMagic) {
        common::LogError("Bad format in skeletal animation file %s!", name.c_str());
        return false;
    }
    const uint32_t versionWord = common::LoadU32LE(data + 4);
    // The top byte is the branch and the lower 24 bits the version, whose own top byte is the
    // major number. A word of 0x02050000 gives branch 2, version 0x050000 and major 5, which goes
    // to layout C.
    const uint32_t branch = versionWord >> 24;
    if (branch > 4) {
        common::LogError("Skeletal animation file %s version is not suitable for current branch!", name.c_str());
        return false;
    }
    version = versionWord & 0xFFFFFF;
    if (version < GisVersion(2, 0)) {
        common::LogError("Skeletal animation file %s version too old!", name.c_str());
        return false;
    }
    if (version >= GisVersion(6, 2)) {
        common::LogError("Skeletal animation file %s version too new!", name.c_str());
        return false;
    }
    // Reading goes on after the magic and version words, which take the first 8 bytes.
    common::ByteCursor cursor(data, size, 8);
    const uint32_t major = version >> 16;
    const bool read =
        major <= 3 ? ParseLayoutA(cursor, branch) : (major == 4 ? ParseLayoutB(cursor, branch) : ParseLayoutC(cursor));
    if (!read) {
        common::LogError("Bad format in skeletal animation file %s!", name.c_str());
        Clear();
        return false;
    }
    // Covers the bytes of this file alone; neither the companion document nor separate animation
    // files change the hash.
    contentHash = common::HashBuffer(data, size);
    // Records before 5.0 hold one list of key times for the whole animation. It is copied out for
    // the bones, and each bone gets the same key count, so that later code can treat them like the
    // newer records with times per bone.
    if (version < GisVersion(5, 0)) {
        for (auto& anim : animations) {
            if (anim->keys.mainKeyTimes) {
                if (!BonesAnimData::CopySharedTimes(anim->boneCount, *anim->keys.mainKeyTimes, anim->recordSize,
                                                    anim->keys)) {
                    common::LogError("Bad format in skeletal animation file %s!", name.c_str());
                    Clear();
                    return false;
                }
                // Clears the entries past boneCount as well, since the loop below sets just the
                // bones in use.
                anim->perBoneKeyCount.fill(0);
                for (uint16_t bone = 0; bone < anim->boneCount; ++bone) {
                    anim->perBoneKeyCount[bone] = anim->keys.mainKeyTimes->count;
                }
            }
        }
    }
    for (const auto& anim : animations) {
        anyUnequalScale = anyUnequalScale || anim->unequalScale != 0;
    }
    // Must run before the companion is read, as nearly all its sections look up animations by
    // name. Without the index GetAnimIndex would still answer, but by walking the whole list for
    // each name.
    IndexAnimNames();
    ReadCompanion();
    // The companion may be missing or have no event section, so the list is brought to full length
    // here too. Afterwards there is one container per animation, possibly empty, and
    // SetTriggerKeyTime has somewhere to insert.
    cueEvents.resize(animations.size(), nullptr);
    for (size_t i = 0; i < animations.size(); ++i) {
        if (cueEvents[i] == nullptr) {
            cueEvents[i] = new AnimTriggerContainer(animations[i]->duration);
        }
    }
    lastMemorySize.store(ComputeMemSize());
    return true;
}

// Reads majors 2 and 3. The bone count stands once at the head of the file and is handed to each
// record. With major 2 the file is accepted only if it holds no animations.
bool GisData::ParseLayoutA(common::ByteCursor& cursor, uint32_t branch) {
    uint16_t bones = 0;
    // The two skipped blocks take 1 and 32 bytes per bone; for 50 bones that is 50 and 1600 bytes.
    if (!cursor.ReadU16LE(bones) || bones == 0 || bones > kMaxAnimBones || !cursor.Skip(bones) ||
        !cursor.Skip(uint64_t{bones} * 32)) {
        return false;
    }
    if (version < GisVersion(3, 4)) {
        // Checked before the lists are sized, so the matrix reads in the loop cannot run short.
        // Each matrix is 64 bytes, 16 floats.
        if (uint64_t{bones} * 64 > cursor.Remaining()) {
            return false;
        }
        boneMatrices.resize(bones);
        inverseBoneMatrices.resize(bones);
        const Matrix turn = Matrix::MakeRotationY(3.14159265358979f);
        for (uint16_t i = 0; i < bones; ++i) {
            Matrix m;
            cursor.ReadBytes(&m.m[0][0], 64);
            // The oldest files face the other way.
            if (version < GisVersion(2, 2)) {
                m = m * turn;
            }
            std::memcpy(boneMatrices[i].data(), &m.m[0][0], 64);
            // Inverted after the turn and after the plain matrix is stored, so both lists describe
            // the same orientation.
            m.Inverse();
            std::memcpy(inverseBoneMatrices[i].data(), &m.m[0][0], 64);
        }
    }
    // Files up to and including 3.2 have no such byte; reading one would shift everything after
    // it.
    if (version > GisVersion(3, 2) && !cursor.ReadU8(hasTransitInfo)) {
        return false;
    }
    uint16_t animCount = 0;
    if (!cursor.ReadU16LE(animCount)) {
        return false;
    }
    if (animCount > 0 && (version >> 16) != 3) {
        common::LogError("gis version too old!");
        return false;
    }
    for (uint16_t i = 0; i < animCount; ++i) {
        auto anim = std::make_unique<BonesAnimData>();
        AnimTriggerContainer* container = nullptr;
        if (!anim->ReadRecordV4(cursor, version, branch, bones, container)) {
            return false;
        }
        anim->animCount = animCount;
        anim->cacheMode = CACHE_ANIM_ALWAYS;
        pivotMaskUnion |= anim->pivotMask;
        anim->unequalScale = anim->CheckUnequalScale() ? 1 : 0;
        // The record and its container are appended together, even when the container is null.
        // Both lists are addressed by the same index, so neither may be extended alone.
        animations.push_back(std::move(anim));
        cueEvents.push_back(container);
    }
    return true;
}

// Reads major 4. There is no bone count at file level, so the records are read with 0 in its
// place.
bool GisData::ParseLayoutB(common::ByteCursor& cursor, uint32_t branch) {
    if (version < GisVersion(4, 5) && !cursor.ReadU8(hasTransitInfo)) {
        return false;
    }
    uint16_t animCount = 0;
    if (!cursor.ReadU16LE(animCount)) {
        return false;
    }
    for (uint16_t i = 0; i < animCount; ++i) {
        auto anim = std::make_unique<BonesAnimData>();
        AnimTriggerContainer* container = nullptr;
        if (!anim->ReadRecordV4(cursor, version, branch, 0, container)) {
            return false;
        }
        anim->animCount = animCount;
        anim->cacheMode = CACHE_ANIM_ALWAYS;
        pivotMaskUnion |= anim->pivotMask;
        hasPivotTrack = hasPivotTrack || anim->hasPivotTrack != 0;
        anim->unequalScale = anim->CheckUnequalScale() ? 1 : 0;
        animations.push_back(std::move(anim));
        cueEvents.push_back(container);
    }
    return true;
}

// Reads majors 5 and 6. Major 5 is a plain run of animations; major 6 puts a skeleton first and
// may keep the animations in separate files, with an index table of fixed-size records in this
// one.
bool GisData::ParseLayoutC(common::ByteCursor& cursor) {
    uint16_t animCount = 0;
    if (!cursor.ReadU16LE(animCount)) {
        return false;
    }
    size_t indexStart = 0;
    // Size of an index record in 6.0, which holds just the name. Version 6.1 stores the size in
    // the file.
    uint32_t indexSize = 32;
    if ((version >> 16) == 6) {
        // Each bone takes 72 bytes, a 32-byte name and a 40-byte pose, so 60 bones need 4320
        // bytes. Testing this first keeps a bad count from sizing the lists or running past the
        // hash array.
        if (!cursor.ReadU32LE(skeletonBoneCount) || skeletonBoneCount > kMaxAnimBones ||
            uint64_t{skeletonBoneCount} * (32 + 40) > cursor.Remaining()) {
            return false;
        }
        skeletonBoneNames.resize(skeletonBoneCount);
        for (uint32_t i = 0; i < skeletonBoneCount; ++i) {
            std::array<char, 32>& boneName = skeletonBoneNames[i];
            cursor.ReadBytes(boneName.data(), 32);
            // A name that fills all 32 bytes has no terminator. Unless the setting stops the
            // program, it is cut to 31 characters so that the string calls below find an end.
            if (boneName[31] != '\0') {
                common::LogError("incorrect gis file:%s", name.c_str());
                StopOnInvalidGis(name.c_str());
                boneName[31] = '\0';
            }
            // Lowered before hashing, so names that differ just in case get the same hash.
            common::StringToLower(boneName.data());
            skeletonBoneHashes[i] = common::HashString(boneName.data());
        }
        skeletonBasePoses.resize(skeletonBoneCount);
        for (auto& pose : skeletonBasePoses) {
            cursor.ReadBytes(pose.data(), 40);
        }
        uint32_t separateWord = 0;
        if (!cursor.ReadU32LE(separateWord)) {
            return false;
        }
        separateFiles = static_cast<uint16_t>(separateWord);
        if (separateFiles != 0) {
            if (version == GisVersion(6, 1) && !cursor.ReadU32LE(indexSize)) {
                return false;
            }
            // Remembers where the table starts and steps over it. The skip fails if the table does
            // not fit in the file, and ReadAnimC later finds its records from this start.
            indexStart = cursor.Position();
            if (indexSize == 0 || !cursor.Skip(uint64_t{animCount} * indexSize)) {
                return false;
            }
        }
    }
    for (uint16_t i = 0; i < animCount; ++i) {
        if (!ReadAnimC(cursor, i, animCount, indexStart, indexSize)) {
            return false;
        }
    }
    return true;
}

bool GisData::ReadAnimC(common::ByteCursor& cursor, uint16_t index, uint16_t animCount, size_t indexStart,
                        uint32_t indexSize) {
    // Appended before anything is read, so that an animation whose file is missing still takes its
    // place and the later ones keep their index.
    animations.push_back(std::make_unique<BonesAnimData>());
    BonesAnimData& anim = *animations.back();
    anim.animCount = animCount;
    // Keys are read at once when loading is not asynchronous, for the first animation, and when
    // the data lies in this file. A high-priority name adds a further case below.
    bool keysNow = !IsAsyncAnimationLoading() || index == 0 || separateFiles == 0;
    if (separateFiles == 0) {
        return ReadFormC(anim, cursor, keysNow);
    }
    common::ByteCursor record(nullptr, 0);
    {
        const uint8_t* bytes = nullptr;
        // A copy, so the jump to the record does not move the caller's cursor. With 32-byte
        // records, index 2 starts 64 bytes after the table's start.
        common::ByteCursor whole = cursor;
        if (!whole.SeekTo(indexStart + static_cast<size_t>(index) * indexSize) || !whole.ReadView(indexSize, bytes)) {
            return false;
        }
        // Limited to the one record, so reading it cannot run on into the next.
        record = common::ByteCursor(bytes, indexSize);
    }
    if (version == GisVersion(6, 1)) {
        if (!anim.ReadIndexRecord(record)) {
            return false;
        }
    } else if (!record.ReadBytes(anim.name, sizeof anim.name)) {
        return false;
    }
    anim.name[31] = '\0';
    // Set here for the lookup by name, since an animation that is deferred or whose file is
    // missing never gets as far as its own header.
    anim.nameHash = common::HashString(anim.name);
    keysNow = keysNow || IsHighPriorityAnimName(anim.name);
    // Version 6.0 has just a name in its index, so it goes on to open the animation's file for the
    // header even when the keys are left for later.
    if (!keysNow && version == GisVersion(6, 1)) {
        // The index record is all there is until the keys are asked for.
        pivotMaskUnion |= anim.pivotMask;
        return true;
    }
    const std::string folder = AnimFolder();
    if (folder.empty()) {
        // Without the folder no separate file can be found, so this fails the whole parse, unlike
        // a single missing file below.
        common::LogError("Unable to open seperate animation file %s", name.c_str());
        return false;
    }
    const std::string path = SeparateAnimFileName(folder, anim.name);
    ResFile file = path.empty() ? nullptr : OpenResFile(path.c_str());
    if (file == nullptr) {
        common::LogError("unable to read %s", path.empty() ? anim.name : path.c_str());
        // One missing animation file does not spoil the rest: the record stays, with its name but
        // without keys.
        return true;
    }
    common::ByteCursor own(file->GetBuffer(), file->GetSize());
    return ReadFormC(anim, own, keysNow);
}

// Reads one animation in the order header, keys, pivot track. Both key paths have to end at the
// same place, because inline animations follow each other directly and recordSize is taken from
// the end position.
bool GisData::ReadFormC(BonesAnimData& anim, common::ByteCursor& cursor, bool keysNow) {
    const size_t start = cursor.Position();
    if (!anim.ReadHeaderV5(cursor, version)) {
        return false;
    }
    // Position of the keys within the file this cursor reads, which is the animation's own file
    // when they are separate. A later key request starts from it.
    anim.keyOffset = static_cast<uint32_t>(cursor.Position());
    const bool read =
        keysNow
            ? BonesAnimData::ReadKeys(cursor, version, anim.boneCount, anim.keyTimeMode, anim.compression, anim.keys)
            : BonesAnimData::SkipKeys(cursor, version, anim.boneCount, anim.keyTimeMode, anim.compression, anim.keys);
    if (!read || !BonesAnimData::SkipPivotTrack(cursor)) {
        return false;
    }
    anim.recordSize = static_cast<uint32_t>(cursor.Position() - start);
    if (keysNow) {
        // Keys read along with the file are kept for good, as ReleaseIdleKeys frees just those in
        // mode CACHE_ANIM_NONE.
        anim.cacheMode = CACHE_ANIM_ALWAYS;
    }
    return FinishAnim(anim, keysNow);
}

// Derives what the raw record does not hold directly: key counts per bone, the merged time list,
// the scale flag and the duration.
bool GisData::FinishAnim(BonesAnimData& anim, bool keysRead) {
    for (size_t bone = 0; bone < anim.keys.perBoneKeyTimes.size() && bone < kMaxAnimBones; ++bone) {
        // Counted before merging and resampling, which are both given the same key data to work
        // on.
        anim.perBoneKeyCount[bone] = static_cast<uint16_t>(anim.keys.perBoneKeyTimes[bone].size());
    }
    BonesAnimData::MergeKeyTimes(anim.keyTimeMode, anim.keys);
    // Resampling needs the key values, so it is left out when the keys were merely skipped over.
    if (keysRead && !BonesAnimData::ResampleBones(anim.keyTimeMode, anim.loop != 0, anim.interpMode, anim.keys)) {
        return false;
    }
    anim.unequalScale = anim.CheckUnequalScale() ? 1 : 0;
    if (anim.unequalScale && GetModelFactorySwitches().gpuSkinning.load()) {
        common::LogWarning("animation %s in %s have bones with non-uniform scales will disable gpu skin.", anim.name,
                           name.c_str());
    }
    pivotMaskUnion |= anim.pivotMask;
    // The merged times decide the duration when they exist, replacing whatever the header gave.
    if (anim.keys.mainKeyTimes) {
        anim.duration = static_cast<float>(anim.keys.mainKeyTimes->duration);
    }
    return true;
}

// Turns chars/hero.gis into chars/hero_gis, the folder of the separate animation files. Empty when
// the name has no dot, which ReadAnimC treats as an error.
std::string GisData::AnimFolder() const {
    const std::string path = name.c_str();
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(0, dot) + "_gis";
}

// Takes the lock, since keys may be installed or released meanwhile; callers must not hold it. The
// result is also stored in lastMemorySize.
size_t GisData::ComputeMemSize() {
    std::lock_guard<std::mutex> guard(lock);
    size_t bytes = sizeof(*this) + 128 * (boneMatrices.size() + inverseBoneMatrices.size()) + transitTable.MemSize() +
                   40 * skeletonBasePoses.size() + 32 * skeletonBoneNames.size();
    // Merged animations are their files' to count.
    for (size_t i = 0; i < animations.size(); ++i) {
        if (OriginOf(static_cast<uint16_t>(i)) == nullptr) {
            bytes += animations[i]->GetMemSize();
            bytes += cueEvents[i] != nullptr ? cueEvents[i]->GetMemorySize() : 0;
        }
    }
    lastMemorySize.store(bytes);
    return bytes;
}

// The bounds check most accessors rely on. An unknown animation, 0xFFFF included, comes back as
// null and each accessor then returns its own default.
const BonesAnimData* GisData::GetAnim(uint16_t anim) const {
    return anim < animations.size() ? animations[anim].get() : nullptr;
}

const char* GisData::GetAnimName(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr ? data->name : nullptr;
}

// Must be called again after names or their order change. GetAnimIndex notices a changed number of
// animations, but not a change that leaves the number the same.
void GisData::IndexAnimNames() {
    firstAnimOfHash.clear();
    for (size_t i = 0; i < animations.size() && i < 0xFFFF; ++i) {
        // try_emplace keeps the first animation of a hash, which matches what the linear search in
        // GetAnimIndex finds. Index 0xFFFF is left out because it means not found.
        firstAnimOfHash.try_emplace(animations[i]->nameHash, static_cast<uint16_t>(i));
    }
    indexedAnimCount = animations.size();
}

// Names are compared by hash, and the first match wins. Returns 0xFFFF for null or an unknown
// name.
uint16_t GisData::GetAnimIndex(const char* animName) {
    if (animName == nullptr) {
        return 0xFFFF;
    }
    const uint32_t hash = common::HashString(animName);
    // The map is used only while it covers the current number of animations. After others were
    // added and not yet indexed, the walk below gives the answer.
    if (indexedAnimCount == animations.size()) {
        const auto found = firstAnimOfHash.find(hash);
        return found == firstAnimOfHash.end() ? 0xFFFF : found->second;
    }
    for (size_t i = 0; i < animations.size() && i < 0xFFFF; ++i) {
        if (animations[i]->nameHash == hash) {
            return static_cast<uint16_t>(i);
        }
    }
    return 0xFFFF;
}

int32_t GisData::GetAnimWordAttr(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr ? data->attrWord : -1;
}

uint8_t GisData::GetAnimByteAttr(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr ? data->attrByte : 0;
}

bool GisData::IsAnimLoop(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr && data->loop != 0;
}

void GisData::SetAnimLoop(uint16_t anim, bool loop) {
    if (anim < animations.size()) {
        animations[anim]->loop = loop ? 1 : 0;
    }
}

// Also 0 for an animation whose key times are not loaded, as with a deferred 6.1 record.
uint16_t GisData::GetKeyCount(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr && data->keys.mainKeyTimes ? data->keys.mainKeyTimes->count : 0;
}

uint16_t GisData::FindKey(uint16_t anim, float time, uint16_t hint, float* fraction, bool nearest) {
    const BonesAnimData* data = GetAnim(anim);
    // Without key times the result is key 0 and fraction is not written, so callers should set it
    // beforehand.
    if (data == nullptr || !data->keys.mainKeyTimes) {
        return 0;
    }
    const math3d::KeyTimes& times = *data->keys.mainKeyTimes;
    // The nearest search uses neither hint nor fraction and leaves fraction untouched.
    return nearest ? times.FindNearestKey(time) : times.FindSegment(time, hint, fraction);
}

uint16_t GisData::FindKeyBackward(uint16_t anim, float time, uint16_t hint, float* fraction) {
    const BonesAnimData* data = GetAnim(anim);
    if (data == nullptr || !data->keys.mainKeyTimes) {
        return 0;
    }
    return data->keys.mainKeyTimes->FindSegmentBackward(time, hint, fraction);
}

float GisData::GetAnimLength(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr ? data->duration : 0.0f;
}

int16_t GisData::GetAnimComponentMask(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr ? static_cast<int16_t>(data->componentMask) : 7;
}

uint16_t GisData::GetBoneCount(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr ? data->boneCount : 0;
}

const char* GisData::GetBoneName(uint16_t anim, uint16_t bone) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr && bone < data->boneNames.size() ? data->boneNames[bone].data() : nullptr;
}

const char* GisData::GetPivotBoneName(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr ? data->pivotBoneName : nullptr;
}

// For an unknown animation the three outputs keep the values the caller put there.
void GisData::SampleBone(uint16_t anim, uint16_t bone, uint16_t key, float fraction, Vector3& position,
                         Quaternion& rotation, Vector3& scale) {
    if (const BonesAnimData* data = GetAnim(anim)) {
        data->SampleBone(bone, key, fraction, position, rotation, scale);
    }
}

float GisData::GetKeyTime(uint16_t anim, float time) {
    const BonesAnimData* data = GetAnim(anim);
    // An empty time list has no key to index, hence the test for a count of 0.
    if (data == nullptr || !data->keys.mainKeyTimes || data->keys.mainKeyTimes->count == 0) {
        return 0.0f;
    }
    // The fraction is not wanted here: the result is the stored time of the found key, not the
    // time passed in.
    const uint16_t key = data->keys.mainKeyTimes->FindSegment(time, 0, nullptr);
    return data->keys.mainKeyTimes->times[key];
}

int16_t GisData::GetPivotBoneIndex(uint16_t anim) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr ? static_cast<int16_t>(data->pivotBoneIndex) : 255;
}

// The pointer leads into the animation's own key storage and holds just as long as the keys stay
// loaded. ReleaseIdleKeys may free them, so do not store it.
const TransformKeyBlock* GisData::GetBoneKeys(uint16_t anim, uint16_t bone) {
    const BonesAnimData* data = GetAnim(anim);
    if (data == nullptr || bone >= data->keys.keyBlocks.size()) {
        common::LogError("GetBoneKeysData is NULL! %s", name.c_str());
        return nullptr;
    }
    return &data->keys.keyBlocks[bone];
}

uint32_t GisData::GetBoneHash(uint16_t anim, uint16_t bone) {
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr && bone < kMaxAnimBones ? data->boneNameHashes[bone] : 0;
}

// Exact, case-sensitive match; the first group of that name wins. ReadSequences stores the result
// in its steps.
int16_t GisData::FindGroup(const char* groupName) const {
    for (size_t i = 0; i < animGroups.size(); ++i) {
        if (std::strcmp(animGroups[i].name, groupName) == 0) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

const AnimGroup* GisData::GetGroupByName(const char* groupName) const {
    const int16_t index = FindGroup(groupName);
    return index >= 0 ? &animGroups[static_cast<size_t>(index)] : nullptr;
}

const AnimGroup* GisData::GetGroup(size_t index) const {
    return index < animGroups.size() ? &animGroups[index] : nullptr;
}

int16_t GisData::FindSequence(const char* sequenceName) const {
    for (size_t i = 0; i < animSequences.size(); ++i) {
        if (std::strcmp(animSequences[i].name, sequenceName) == 0) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

size_t GisData::GetSequenceStepCount(size_t sequence) const {
    return sequence < animSequences.size() ? animSequences[sequence].steps.size() : 0;
}

const AnimSequenceStep* GisData::GetSequenceStep(size_t sequence, size_t step) const {
    // An unknown sequence has a step count of 0, so this one test covers both indices.
    return step < GetSequenceStepCount(sequence) ? &animSequences[sequence].steps[step] : nullptr;
}

const AnimSegment* GisData::FindSegment(const char* segmentName) const {
    auto found = animSegments.find(segmentName);
    return found == animSegments.end() ? nullptr : &found->second;
}

bool GisData::GetTransit(uint16_t from, uint16_t to, uint16_t& type, uint16_t& time) const {
    const uint64_t n = animations.size();
    AnimTransit transit;
    // The table is laid out in rows by source: with 10 animations, going from 2 to 3 is entry 23.
    // The product is formed in 64 bits so it cannot overflow. Because the row length is the
    // current animation count, the table has to be extended whenever animations are added.
    if (!transitTable.At(uint64_t{from} * n + to, transit)) {
        return false;
    }
    type = transit.type;
    time = transit.time;
    return true;
}

void GisData::ExtendTransitTable(uint32_t newCount, uint32_t oldCount, uint16_t defaultType) {
    transitTable.Extend(newCount, oldCount, defaultType);
}

// Locked because InstallAnimKeys and ReleaseIdleKeys change the keys under the same mutex.
bool GisData::AreKeysLoaded(uint16_t anim) {
    std::lock_guard<std::mutex> guard(lock);
    const BonesAnimData* data = GetAnim(anim);
    return data != nullptr && data->HasKeys();
}

// Lends the container without adding a reference.
AnimTriggerContainer* GisData::GetCueEvents(uint16_t anim) const {
    return anim < cueEvents.size() ? cueEvents[anim] : nullptr;
}

// Gives the number of events, not just whether there are some.
size_t GisData::HasCueEvents(uint16_t anim) const {
    const AnimTriggerContainer* container = GetCueEvents(anim);
    return container != nullptr ? container->GetCueEventCount() : 0;
}

const CueEvent* GisData::GetCueEvent(uint16_t anim, uint16_t index) const {
    const AnimTriggerContainer* container = GetCueEvents(anim);
    return container != nullptr ? container->GetCueEvent(index) : nullptr;
}

const CueEvent* GisData::FindCueEvent(uint16_t anim, const char* eventName) const {
    const AnimTriggerContainer* container = GetCueEvents(anim);
    if (container == nullptr || eventName == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < container->GetCueEventCount(); ++i) {
        const CueEvent* event = container->GetCueEvent(static_cast<uint16_t>(i));
        if (std::strcmp(event->name, eventName) == 0) {
            return event;
        }
    }
    return nullptr;
}

// Moves the named event to a fraction of the animation's length, or adds it if there is none: with
// a duration of 2000 and a ratio of 0.25 it lands at 500. Returns false for an unknown animation
// or a null key.
bool GisData::SetTriggerKeyTime(const char* animation, const char* key, float ratio) {
    const uint16_t anim = animation != nullptr ? GetAnimIndex(animation) : 0xFFFF;
    if (anim == 0xFFFF || key == nullptr) {
        return false;
    }
    // Mesh data sharing this file set their keys from their own loader threads.
    std::lock_guard<std::mutex> guard(lock);
    AnimTriggerContainer* container = GetCueEvents(anim);
    if (container == nullptr) {
        return false;
    }
    const float time = GetAnim(anim)->duration * ratio;
    std::unique_ptr<CueEvent> event;
    for (size_t i = 0; i < container->GetCueEventCount(); ++i) {
        if (std::strncmp(container->GetCueEvent(static_cast<uint16_t>(i))->name, key, sizeof(CueEvent::name)) == 0) {
            // Taken out and inserted again rather than changed in place, because its new time may
            // belong elsewhere in the order.
            event = container->RemoveCueEvent(i);
            break;
        }
    }
    if (event == nullptr) {
        event = std::make_unique<CueEvent>();
        std::strncpy(event->name, key, sizeof(event->name) - 1);
    }
    event->time = time;
    size_t at = 0;
    // Keeps the events sorted by time, with a new one after those of equal time. Among 100, 500
    // and 900, another 500 goes to position 2.
    while (at < container->GetCueEventCount() && container->GetCueEvent(static_cast<uint16_t>(at))->time <= time) {
        ++at;
    }
    container->InsertCueEvent(at, std::move(event));
    return true;
}

void GisData::CollectCueEvents(uint16_t anim, float oldTime, float newTime, const utils::TimeLine& clock,
                               std::vector<uint16_t>& out) const {
    std::lock_guard<std::mutex> guard(lock);
    // Cleared even when the animation is unknown, so the caller never sees events of an earlier
    // call.
    out.clear();
    if (const AnimTriggerContainer* container = GetCueEvents(anim)) {
        container->CollectCueEvents(oldTime, newTime, clock, out);
    }
}

size_t GisData::GetMorphTriggerCount(uint16_t anim) const {
    const AnimTriggerContainer* container = GetCueEvents(anim);
    return container != nullptr ? container->GetMorphTriggerCount() : 0;
}

int32_t GisData::FindMorphTrigger(uint16_t anim, uint16_t key, bool forward) const {
    const AnimTriggerContainer* container = GetCueEvents(anim);
    return container != nullptr ? container->FindMorphTrigger(key, forward) : -1;
}

uint16_t GisData::GetMorphTriggerKey(uint16_t anim, uint16_t index) const {
    const AnimTriggerContainer* container = GetCueEvents(anim);
    const size_t count = container != nullptr ? container->GetMorphTriggerCount() : 0;
    // Without triggers there is nothing to wrap onto.
    if (count == 0) {
        return 0xFFFF;
    }
    // Indices wrap around the trigger count, so with 3 triggers index 4 means trigger 1.
    return container->GetMorphTriggerKey(static_cast<uint16_t>(index % count));
}

const char* GisData::GetMorphTriggerName(uint16_t anim, uint16_t index) const {
    const AnimTriggerContainer* container = GetCueEvents(anim);
    const size_t count = container != nullptr ? container->GetMorphTriggerCount() : 0;
    return count == 0 ? "" : container->GetMorphTriggerName(static_cast<uint16_t>(index % count));
}

float GisData::GetMorphTriggerTime(uint16_t anim, uint16_t index) const {
    const uint16_t key = GetMorphTriggerKey(anim, index);
    const BonesAnimData* data = GetAnim(anim);
    // The trigger's key may lie outside the current time list, or the list may not be loaded; both
    // give 0.
    if (key == 0xFFFF || data == nullptr || !data->keys.mainKeyTimes || key >= data->keys.mainKeyTimes->count) {
        return 0.0f;
    }
    return data->keys.mainKeyTimes->times[key];
}

void GisData::SetPivotBone(const char* pivotName) {
    for (auto& anim : animations) {
        // The position follows from the element's address within the list. Merged animations are
        // left alone because their record is shared with the file that owns it.
        if (OriginOf(static_cast<uint16_t>(&anim - animations.data())) != nullptr) {
            continue;
        }
        anim->modelPivotName = pivotName;
        // Uses the union of the pivot masks of the whole file, so it has to come after Parse has
        // gathered it.
        anim->BuildPivotTrack(pivotMaskUnion, version);
        hasPivotTrack = hasPivotTrack || anim->hasPivotTrack != 0;
    }
}

void GisData::RenameBone(uint16_t bone, const char* newName) {
    for (size_t i = 0; i < animations.size(); ++i) {
        // Merged animations are skipped, as renaming would change the record their own file uses.
        if (OriginOf(static_cast<uint16_t>(i)) == nullptr) {
            animations[i]->RenameBone(bone, newName);
        }
    }
}

// Gathers what a loader needs to find and decode the keys without looking at the record again. The
// caller must hold the lock and pass a valid index.
AnimKeyRequest GisData::MakeRequest(uint16_t anim) const {
    const BonesAnimData& data = *animations[anim];
    AnimKeyRequest request;
    request.fileName = name.c_str();
    request.dataKey = serial;
    request.animName = data.name;
    request.animIndex = anim;
    request.boneCount = data.boneCount;
    request.keyTimeMode = data.keyTimeMode;
    request.loop = data.loop;
    request.interpMode = data.interpMode;
    request.keyOffset = data.keyOffset;
    request.version = version;
    request.compression = data.compression;
    request.separateFiles = separateFiles != 0;
    return request;
}

// Makes sure keys are there or on their way, and marks them as used. With async the call returns
// at once and the keys arrive later through InstallAnimKeys; otherwise they are read before it
// returns. If that read fails the animation stays without keys.
void GisData::EnsureAnimKeys(uint16_t anim, bool async) {
    if (!IsAsyncAnimationLoading() || anim >= animations.size()) {
        return;
    }
    // The file a merged animation was read from loads its keys into the shared record.
    if (const AnimOrigin* origin = OriginOf(anim)) {
        origin->data->EnsureAnimKeys(origin->index, async);
        return;
    }
    AnimKeyRequest request;
    {
        std::lock_guard<std::mutex> guard(lock);
        BonesAnimData& data = *animations[anim];
        if (data.HasKeys()) {
            // Refreshing the time of use is what keeps the keys from being trimmed, so animations
            // in play must keep calling this. The request stays empty, and the code below goes
            // straight to trimming.
            data.lastUse = AnimClockNow();
        } else if (async && data.requested) {
            return;
        } else {
            request = MakeRequest(anim);
            if (async) {
                // Set under the lock before posting, so a second caller cannot slip in between.
                data.requested = 1;
                data.lastUse = AnimClockNow();
            }
        }
    }
    // The lock is released by now. It has to be, since InstallAnimKeys and ReleaseIdleKeys take it
    // themselves.
    if (!request.fileName.empty()) {
        if (!async) {
            AnimKeys keys;
            if (ExecuteAnimKeyRequest(request, keys)) {
                InstallAnimKeys(anim, std::move(keys));
            }
            return;
        }
        if (!PostAnimKeyRequest(std::move(request))) {
            std::lock_guard<std::mutex> guard(lock);
            // Nothing was queued, so the mark is taken back; otherwise later calls would wait for
            // keys that never come.
            animations[anim]->requested = 0;
        }
    }
    ReleaseIdleKeys();
}

// Stores loaded keys in the record, or passes them to the file a merged animation came from. An
// index that no longer exists drops them.
void GisData::InstallAnimKeys(uint16_t anim, AnimKeys&& keys) {
    if (const AnimOrigin* origin = OriginOf(anim)) {
        origin->data->InstallAnimKeys(origin->index, std::move(keys));
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    if (anim >= animations.size()) {
        return;
    }
    BonesAnimData& data = *animations[anim];
    // Cleared before the duplicate test, so the request counts as answered even when its keys are
    // refused.
    data.requested = 0;
    // Possible when a synchronous read overtook a queued one. The first set stays and the second
    // is dropped.
    if (data.HasKeys()) {
        common::LogError("duiplicated animation loaded! %s", data.name);
        return;
    }
    data.keys.keyBlocks = std::move(keys.keyBlocks);
    data.perBoneKeyCount.fill(0);
    for (size_t bone = 0; bone < keys.perBoneKeyTimes.size() && bone < kMaxAnimBones; ++bone) {
        data.perBoneKeyCount[bone] = static_cast<uint16_t>(keys.perBoneKeyTimes[bone].size());
    }
    // Times already known from the header pass are kept. An animation that had none, like a
    // deferred 6.1 record, gets its times and its duration here.
    if (!data.keys.mainKeyTimes && keys.mainKeyTimes) {
        data.keys.mainKeyTimes = std::move(keys.mainKeyTimes);
        data.duration = static_cast<float>(data.keys.mainKeyTimes->duration);
    }
}

// Ends the protection of CACHE_ANIM_UNTIL_USED: the keys become ordinary ones that ReleaseIdleKeys
// may free. Other modes are not touched.
void GisData::ResetUntilUsed(uint16_t anim) {
    if (!IsAsyncAnimationLoading()) {
        return;
    }
    if (const AnimOrigin* origin = OriginOf(anim)) {
        origin->data->ResetUntilUsed(origin->index);
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    if (anim < animations.size() && animations[anim]->cacheMode == CACHE_ANIM_UNTIL_USED) {
        animations[anim]->cacheMode = CACHE_ANIM_NONE;
    }
}

// Modes other than CACHE_ANIM_NONE keep the keys from being trimmed.
void GisData::SetCacheMode(uint16_t anim, uint32_t mode) {
    if (const AnimOrigin* origin = OriginOf(anim)) {
        origin->data->SetCacheMode(origin->index, mode);
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    if (anim < animations.size()) {
        animations[anim]->cacheMode = mode;
    }
}

// Frees keys not asked for during the last kIdlePeriod. It runs as a side effect of EnsureAnimKeys
// and does nothing in files of three animations or fewer.
void GisData::ReleaseIdleKeys() {
    // A worker's task may be sampling the keys of another model right now.
    if (animations.size() <= 3 || !OnAnimationMainThread()) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    const double now = AnimClockNow();
    // A negative time means no pass has run yet. The first call just starts the clock.
    if (lastTrimTime < 0.0) {
        lastTrimTime = now;
        return;
    }
    // At most one pass per period. Keys that fall just short of the limit in one pass wait for the
    // next, so they can stay for almost two periods even under steady calls.
    if (now - lastTrimTime < kIdlePeriod) {
        return;
    }
    // Starts at 1, so the first animation, which is read along with the file, keeps its keys in
    // any mode.
    for (size_t i = 1; i < animations.size(); ++i) {
        BonesAnimData& data = *animations[i];
        // A merged animation's keys are trimmed by its file.
        if (OriginOf(static_cast<uint16_t>(i)) != nullptr) {
            continue;
        }
        if (data.HasKeys() && data.cacheMode == CACHE_ANIM_NONE && now - data.lastUse >= kIdlePeriod) {
            data.ReleaseKeys();
        }
    }
    lastTrimTime = now;
}

void GisData::DumpMemStats(utils::IXmlDoc& parent) {
    // Has to be computed before the lock is taken, because ComputeMemSize locks the same mutex.
    const auto total = static_cast<uint32_t>(ComputeMemSize());
    std::lock_guard<std::mutex> guard(lock);
    XmlView node(parent.AddChild("GisData"));
    if (node == nullptr) {
        return;
    }
    // Lists merged animations as well, although the total leaves them out, so the entries need not
    // add up to it.
    for (const auto& anim : animations) {
        XmlView child(node->AddChild("AnimData"));
        if (child != nullptr) {
            const uint32_t size = anim->GetMemSize();
            child->SetAttrString(nullptr, "name", anim->name);
            child->SetAttrUInt(nullptr, "mem_size", &size);
        }
    }
    node->SetAttrUInt(nullptr, "mem_size", &total);
    node->SetAttrString(nullptr, "name", name.c_str());
}

}  // namespace zubo::world
