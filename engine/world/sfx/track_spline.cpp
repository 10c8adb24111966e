/*
 * Holds a track as three separate splines for position, rotation and scale, tied together by
 * keyTimes, the sorted list of key times. A key index names an entry of that list, and the splines
 * are then addressed by the time found there. Loading fills the splines from XML and derives their
 * tangents and control points once all keys are in. Playback samples the splines at the wrapped
 * clock time, and Bake samples them at even steps to produce a track that plays from plain keys.
 */
#include "engine/world/sfx/track_spline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/math3d/euler_angles.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/track_baked_keys.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_sampled.h"

namespace zubo::world {
namespace {

constexpr int32_t kXmlVersion = 0x10001;
constexpr uint8_t kSplineTranType = 2;
// A piece of a text rotation is read from at most this many characters.
constexpr size_t kRotationPieceLength = 19;

// t wrapped into (0, span]: a span past the end starts again, its end included.
float WrapOnto(float t, float span) {
    // With a span of 1000, a time of 1000 stays, 1250 becomes 250 and 2000 becomes 1000. Times
    // within the span, 0 included, are returned as they are.
    if (t > span) {
        t = std::fmod(t, span);
        // An exact multiple of the span means the end of a pass. Left at 0, it would show the
        // first pose for a moment instead of the last.
        if (t == 0.0f) {
            t = span;
        }
    }
    return t;
}

float ReadPiece(const std::string& text, size_t from, size_t to) {
    // The array is zeroed and one character longer than the longest piece, so strtof finds a
    // terminator even when the piece was cut.
    char piece[kRotationPieceLength + 1] = {};
    const size_t length = std::min(to - from, kRotationPieceLength);
    std::memcpy(piece, text.data() + from, length);
    return std::strtof(piece, nullptr);
}

// "x,y,z,w" split at the first three commas; with fewer the default stays.
Quaternion ReadRotation(utils::IXmlDoc& key) {
    // The default has all four parts zero, which is not the identity rotation.
    Quaternion rotation(0.0f, 0.0f, 0.0f, 0.0f);
    if (key.IsBinary()) {
        float values[4];
        uint32_t count = 0;
        // The attribute is looked up under exactly this spelling, here and in the text form below;
        // a key that has it under another name would get the default.
        if (key.GetAttrFloatArray(nullptr, "ratation", values, 4, &count) && count >= 4) {
            rotation = {values[0], values[1], values[2], values[3]};
        }
        return rotation;
    }
    std::string text;
    key.GetAttrString(nullptr, "ratation", &text, "");
    size_t commas[3];
    size_t at = 0;
    for (size_t& comma : commas) {
        comma = text.find(',', at);
        if (comma == std::string::npos) {
            return rotation;
        }
        at = comma + 1;
    }
    rotation.x = ReadPiece(text, 0, commas[0]);
    rotation.y = ReadPiece(text, commas[0] + 1, commas[1]);
    rotation.z = ReadPiece(text, commas[1] + 1, commas[2]);
    rotation.w = std::strtof(text.c_str() + commas[2] + 1, nullptr);
    return rotation;
}

Vector3 ReadVector(utils::IXmlDoc& key, const char* name) {
    const float none[3] = {0.0f, 0.0f, 0.0f};
    float values[3];
    ReadAttrFloats(key, nullptr, name, values, 3, none);
    return {values[0], values[1], values[2]};
}

}  // namespace

TrackSpline::TrackSpline()
    : TrackBase(kSpline),
      positions(CreateVectorSpline(CVectorSplineBaseData::kTNS)),
      scales(CreateVectorSpline(CVectorSplineBaseData::kLine)) {
    tranType = kSplineTranType;
    SetLoop(false);
}

// Registers a time and reports its index, which stays valid only until the list changes. With
// times 0 and 500 present, adding 250 returns index 1 and moves 500 from index 1 to 2.
bool TrackSpline::AddKey(float time, uint16_t& index) {
    // A NaN compares false with everything and would break the order that the binary search relies
    // on.
    if (!std::isfinite(time)) {
        common::LogError("spline track key time %f refused", static_cast<double>(time));
        return false;
    }
    auto at = std::lower_bound(keyTimes.begin(), keyTimes.end(), time);
    // A time already listed is shared, not repeated. This is how a position key and a rotation key
    // at the same moment come to have one index. The comparison is exact, so nearly equal times
    // remain separate entries.
    if (at != keyTimes.end() && *at == time) {
        index = static_cast<uint16_t>(at - keyTimes.begin());
        return true;
    }
    if (keyTimes.size() >= kMaxKeys) {
        common::LogError("spline track has %zu key times, no index is left for another", keyTimes.size());
        return false;
    }
    at = keyTimes.insert(at, time);
    index = static_cast<uint16_t>(at - keyTimes.begin());
    // The span is the last key's time, counted from 0 and not from the first key: keys at 200 and
    // 900 give 900.
    span = keyTimes.back();
    return true;
}

void TrackSpline::RemoveKey(uint16_t index) {
    if (index >= keyTimes.size()) {
        return;
    }
    // The splines know their keys by time, so the time is read before the entry is erased.
    const float time = keyTimes[index];
    positions->RemoveKey(time);
    rotations.RemoveKey(time);
    scales->RemoveKey(time);
    keyTimes.erase(keyTimes.begin() + index);
    // The last entry of an empty list must not be read, so after the final key is removed the span
    // keeps its old value.
    if (!keyTimes.empty()) {
        span = keyTimes.back();
    }
}

bool TrackSpline::SetKeyTime(uint16_t index, float time) {
    if (index >= keyTimes.size() || !std::isfinite(time)) {
        return false;
    }
    // The old time is what finds the key in each spline, so it is saved before the entry is
    // overwritten.
    const float old = keyTimes[index];
    positions->SetKeyTime(old, time);
    rotations.SetKeyTime(old, time);
    scales->SetKeyTime(old, time);
    keyTimes[index] = time;
    // Sorting can give the moved key another index. With times 0, 100 and 200, setting index 0 to
    // 150 yields 100, 150, 200, and the moved key is now index 1.
    std::sort(keyTimes.begin(), keyTimes.end());
    span = keyTimes.back();
    return true;
}

float TrackSpline::GetKeyTime(uint16_t index) const { return index < keyTimes.size() ? keyTimes[index] : 0.0f; }

int16_t TrackSpline::GetKeyIndex(float time) const {
    // The search begins one tolerance early, so it lands on the first key that could match; the
    // test below then rejects a key lying more than one tolerance late. Between keys the result is
    // -1.
    const auto at = std::lower_bound(keyTimes.begin(), keyTimes.end(), time - math3d::kNearTolerance);
    if (at == keyTimes.end() || *at > time + math3d::kNearTolerance) {
        return -1;
    }
    return static_cast<int16_t>(at - keyTimes.begin());
}

void TrackSpline::SetKeyTransform(uint16_t index, const Matrix& m, uint32_t parts) {
    if (index >= keyTimes.size()) {
        common::LogError("Invalid spline track index %d, max index is %d", index,
                         keyTimes.empty() ? 0 : static_cast<int>(keyTimes.size() - 1));
        return;
    }
    const float time = keyTimes[index];
    // Keys are stored relative to the track's local transform, so its inverse is taken off here.
    // GetKeyTransform multiplies the local transform back on, and the two must stay mirror images
    // of each other.
    math3d::Transform inverse = GetLocalTransform();
    inverse.Invert();
    const Matrix key = m * inverse.ToMatrix();
    Vector3 position, scale;
    Matrix turn;
    key.Decompose(position, turn, scale);
    // Only the requested parts receive a key. The others get none at this time and keep following
    // the keys they already have.
    if ((parts & kComponentPosition) != 0) {
        positions->InsertKey(time, position);
    }
    if ((parts & kComponentRotation) != 0) {
        rotations.InsertKey(time, Quaternion::FromRotationMatrix(turn));
    }
    if ((parts & kComponentScale) != 0) {
        scales->InsertKey(time, scale);
    }
}

void TrackSpline::ValuesAt(float time, Vector3& position, Quaternion& rotation, Vector3& scale) const {
    // These neutral values are what remains wherever a spline writes nothing.
    position = {};
    rotation = Quaternion();
    scale = {1.0f, 1.0f, 1.0f};
    positions->GetValue(position, time);
    rotations.GetValue(rotation, time);
    scales->GetValue(scale, time);
}

void TrackSpline::GetKeyTransform(Matrix& out, uint16_t index) const {
    out = Matrix();
    if (index >= keyTimes.size()) {
        return;
    }
    Vector3 position, scale;
    Quaternion turn;
    ValuesAt(keyTimes[index], position, turn, scale);
    math3d::Transform key;
    key.translation = position;
    key.scale = scale;
    math3d::Matrix3 rows;
    math3d::QuaternionToMatrix3(turn, rows);
    key.SetRotation(rows);
    key *= GetLocalTransform();
    out = key.ToMatrix();
}

void TrackSpline::BuildSpline() {
    positions->CalcTangents();
    scales->CalcTangents();
    rotations.CalcControlPoints();
}

void TrackSpline::SetSplineType(int32_t type) {
    // Asking for the present kind, or for one other than these two, changes nothing.
    if (type == positions->GetKind() || (type != CVectorSplineBaseData::kLine && type != CVectorSplineBaseData::kTNS)) {
        return;
    }
    std::unique_ptr<CVectorSplineBaseData> changed = CreateVectorSpline(type);
    for (size_t i = 0; i < positions->GetKeyCount(); ++i) {
        const auto& key = positions->KeyAt(i);
        // Only times and values are carried over. Tangents worked out for the old spline are not,
        // so BuildSpline has to derive them again for the new one.
        changed->AddKey(key.time, key.value);
    }
    changed->SetClosed(positions->IsClosed());
    positions = std::move(changed);
}

float TrackSpline::SplineTime() const {
    float t = GetTime();
    // A looping track starts over after its last key: with a span of 1000, time 2300 is read at
    // 300.
    if (loop != 0 && span > 0.0f) {
        t = WrapOnto(t, span);
    }
    // Without looping, a there-and-back track runs backwards once past its span: with a span of
    // 1000, time 1300 gives 1000 - 300 = 700. Time 2000 wraps to 1000 and gives 0, the start,
    // which relies on WrapOnto keeping the end.
    if (tranType == kThereAndBack && span > 0.0f && t > span) {
        t = span - WrapOnto(t, span);
    }
    return t;
}

void TrackSpline::ComputePose() {
    Quaternion turn;
    ValuesAt(SplineTime(), position, turn, scale);
    math3d::QuaternionToMatrix3(turn, rotation);
}

template <typename ReadKey>
bool TrackSpline::ReadKeys(utils::IXmlDoc& list, const ReadKey& read) {
    // Keys are looked up by name, from key_0 up to the child count less one, and a name that is
    // absent is skipped.
    const int count = list.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "key_%u", static_cast<unsigned>(i));
        XmlView key(list.GetNode(name));
        if (key == nullptr) {
            continue;
        }
        float time = 0.0f;
        key->GetAttrFloat(nullptr, "time", &time, 0.0f);
        uint16_t index = 0;
        // The time enters the common list before the callback adds the value to a spline, so every
        // spline key read here can be reached by an index. A refused time ends the whole read.
        if (!AddKey(time, index)) {
            return false;
        }
        read(*key, time);
    }
    return true;
}

bool TrackSpline::ReadDocument(utils::IXmlDoc& root, const char* path) {
    char rootName[16] = {};
    // The root's name, mask and version are all checked before a member is changed, so a foreign
    // document leaves the track untouched.
    if (!root.GetName(rootName, sizeof rootName, "") || std::strcmp(rootName, "Track") != 0) {
        common::LogError("track file xml format error");
        return false;
    }
    int32_t mask = 0;
    root.GetAttrInt(nullptr, "Mask", &mask, 0);
    if (static_cast<uint32_t>(mask) != TrackData::kMagic) {
        common::LogError("%s is not a track file", path);
        return false;
    }
    int32_t version = 0;
    root.GetAttrInt(nullptr, "Version", &version, 0);
    if (version != kXmlVersion) {
        common::LogError("wrong version");
        return false;
    }
    // Without a setting element the track keeps the loop, cycle and orientation settings it has.
    if (XmlView setting{root.GetNode("setting")}) {
        bool looping = false, byTangent = false, up = false;
        uint32_t there = 0;
        setting->GetAttrBool(nullptr, "loop", &looping, false);
        setting->GetAttrUInt(nullptr, "tran_type", &there, 0);
        setting->GetAttrBool(nullptr, "rotation_by_tangent", &byTangent, false);
        setting->GetAttrBool(nullptr, "keep_up", &up, false);
        loop = looping ? 1 : 0;
        // Only the low byte is kept, so 258 would be stored as 2.
        tranType = static_cast<uint8_t>(there & 0xFF);
        rotationByTangent = byTangent ? 1 : 0;
        keepUp = up ? 1 : 0;
    }
    if (XmlView translations{root.GetNode("TrackData/Translations")}) {
        // The present kind is the default, so a file that names no type keeps it. An unknown type
        // is refused before the old positions are replaced.
        uint32_t type = static_cast<uint32_t>(positions->GetKind());
        translations->GetAttrUInt(nullptr, "type", &type, type);
        std::unique_ptr<CVectorSplineBaseData> made = CreateVectorSpline(static_cast<int32_t>(type));
        if (made == nullptr) {
            common::LogError("wrong translation track type");
            return false;
        }
        positions = std::move(made);
        bool closedPath = false;
        translations->GetAttrBool(nullptr, "is_closed", &closedPath, false);
        positions->SetClosed(closedPath);
        if (!ReadKeys(*translations, [this](utils::IXmlDoc& key, float time) {
                positions->AddKey(time, ReadVector(key, "position"));
            })) {
            return false;
        }
    }
    if (XmlView turns{root.GetNode("TrackData/Rotations")}) {
        if (!ReadKeys(*turns, [this](utils::IXmlDoc& key, float time) { rotations.AddKey(time, ReadRotation(key)); })) {
            return false;
        }
    }
    if (XmlView sizes{root.GetNode("TrackData/Scales")}) {
        if (!ReadKeys(*sizes,
                      [this](utils::IXmlDoc& key, float time) { scales->AddKey(time, ReadVector(key, "scale")); })) {
            return false;
        }
    }
    return true;
}

bool TrackSpline::Load(const char* path) {
    ResFile file = OpenResFile(path);
    if (file == nullptr) {
        common::LogError("Track file %s is not found!", path != nullptr ? path : "");
        return false;
    }
    utils::XmlDocHandle doc;
    const bool parsed = doc.LoadBuffer(file->GetBuffer(), file->GetSize()) && doc.Get() != nullptr;
    file.reset();
    if (!parsed) {
        common::LogError("track file xml format error");
        return false;
    }
    if (!ReadDocument(*doc.Get(), path)) {
        return false;
    }
    // Tangents and control points depend on neighbouring keys, so they are derived only after the
    // last key has been read.
    BuildSpline();
    CopyFileName(NormalizeResPath(path).c_str());
    return true;
}

TrackSampled* TrackSpline::Bake() {
    if (keyTimes.empty()) {
        common::LogError("spline track %s has no key times to bake", GetFileName());
        return nullptr;
    }
    // Keys may have been edited since the last build, and the samples below must follow the
    // current ones.
    BuildSpline();
    auto* sampled = static_cast<TrackSampled*>(TrackFactory::Instance().CreateSampled());
    if (sampled == nullptr) {
        return nullptr;
    }
    TrackBakedKeys baked;
    baked.loop = loop;
    baked.tranType = tranType;
    baked.rotationByTangent = rotationByTangent;
    baked.keepUp = keepUp;
    // A spline with fewer than two keys cannot vary, so one sample is stored for it instead of one
    // per time.
    baked.positionsKeyed = positions->GetKeyCount() >= 2 ? 1 : 0;
    baked.rotationsKeyed = rotations.GetKeyCount() >= 2 ? 1 : 0;
    baked.scalesKeyed = scales->GetKeyCount() >= 2 ? 1 : 0;

    // A step that is no time at all would never end; a slow loading frame bakes no coarser track.
    float step = static_cast<float>(GetFrameTime());
    if (!std::isfinite(step) || step <= 0.0f ||
        (!FrameTimeControl::Instance().HasFixedFrameTime() && step > kLongestBakeStep)) {
        step = kLongestBakeStep;
    }
    const float duration = span;
    // Counts the steps, rounding a remainder up. A step of 33 over 1000 gives floor(1032 / 33) =
    // 31 samples. A duration of 0 gives 0, raised to 1 so that the pose is still baked. The clamp
    // comes before the cast, so the count is at least one and at most kMaxKeys.
    const double wanted = std::floor((static_cast<double>(step) + duration - 1.0) / step);
    const size_t count = static_cast<size_t>(std::clamp(wanted, 1.0, static_cast<double>(kMaxKeys)));
    float t = 0.0f;
    for (size_t k = 0; k < count; ++k) {
        // The last sample is taken at the duration itself and not at a multiple of the step, so
        // the baked track ends exactly on the final pose. In the example above, sample 30 is read
        // at 1000 instead of 990.
        const float at = k + 1 == count ? duration : t;
        Vector3 p, s;
        Quaternion q;
        ValuesAt(at, p, q, s);
        baked.times.push_back(at);
        // For a channel that is not keyed, the first pass stores the single value that PutBaked
        // later reads for every key.
        if (baked.positionsKeyed || k == 0) {
            baked.positions.insert(baked.positions.end(), {p.x, p.y, p.z});
        }
        if (baked.rotationsKeyed || k == 0) {
            baked.rotations.insert(baked.rotations.end(), {q.x, q.y, q.z, q.w});
        }
        if (baked.scalesKeyed || k == 0) {
            baked.scales.insert(baked.scales.end(), {s.x, s.y, s.z});
        }
        t += step;
    }
    // There is at least one sample by now, which matters because InitFromBakedData does nothing
    // when the times are empty.
    sampled->InitFromBakedData(baked);
    return sampled;
}

TrackBase* TrackSpline::Convert() { return Bake(); }

}  // namespace zubo::world
