/*
 * Makes tracks by type code or from track files and keeps a list of those alive. A file goes
 * through KindOfFile, which looks at its bytes to choose a type, then LoadKind, which creates that
 * track and has it load itself by path. Creation, removal and the creator table share one lock.
 * The list holds bare pointers without a reference, so a track must pass through Remove before its
 * memory goes.
 */
#include "engine/world/sfx/track_factory.h"

#include <cstring>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/model_files.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_circle.h"
#include "engine/world/sfx/track_curve_boxed.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_data_mgr.h"
#include "engine/world/sfx/track_direction.h"
#include "engine/world/sfx/track_rotate.h"
#include "engine/world/sfx/track_sampled.h"
#include "engine/world/sfx/track_spline.h"
#include "engine/world/sfx/track_scale.h"
#include "engine/world/sfx/track_translate.h"

namespace zubo::world {
namespace {

// XML files are accepted at this version alone, whereas binary ones may have either of two.
constexpr int32_t kXmlTrackVersion = 0x10001;

// Assembles the value byte by byte, so neither alignment nor the host's byte order matters: 5A 54
// 52 4B gives 0x4B52545A, the track magic. The caller makes sure that four bytes are there.
uint32_t LoadU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

TrackBase* MakeOwnKind(uint32_t type) {
    switch (type) {
        case TrackBase::kTranslate:
            return new TrackTranslate;
        case TrackBase::kRotate:
            return new TrackRotate;
        case TrackBase::kScale:
            return new TrackScale;
        case TrackBase::kDirection:
            return new TrackDirection;
        case TrackBase::kLine:
            return new TrackLine;
        case TrackBase::kCircle:
            return new TrackCircle;
        case TrackBase::kCurveBoxed:
            return new TrackCurveBoxed;
        case TrackBase::kEllipse:
            return new TrackEllipse;
        case TrackBase::kSampled:
            return new TrackSampled;
        case TrackBase::kSpline:
            return new TrackSpline;
        default:
            return nullptr;
    }
}

}  // namespace

TrackFactory& TrackFactory::Instance() {
    static TrackFactory factory;
    return factory;
}

// The closing loop ends only because a track's last Release calls Remove, which takes the lock
// already held here. The lock must therefore let its own thread enter again.
void TrackFactory::ReleaseRemaining() {
    common::ScopedLock guard(&lock);
    if (tracks.empty())
        return;
    common::LogWarning("There're %d tracks still in the factory!", static_cast<int>(tracks.size()));
    // Works on a copy with one extra reference per track, since unlinking a chain may drop another
    // track's last reference. If A held the only reference to B, B would otherwise die in the
    // second loop while its pointer was still waiting in the copy.
    const std::vector<TrackBase*> left(tracks.begin(), tracks.end());
    for (TrackBase* track : left)
        track->AddRef();
    for (TrackBase* track : left)
        track->ReleaseSubTrack();
    // Each release lowers a count, and a track leaves the list at its last one.
    while (!tracks.empty())
        (*tracks.begin())->Release();
}

void TrackFactory::RegisterCreator(uint32_t type, Creator creator) {
    common::ScopedLock guard(&lock);
    if (creator != nullptr)
        creators[type] = creator;
    else
        creators.erase(type);
}

TrackBase* TrackFactory::CreateTrackOfType(uint32_t type) {
    common::ScopedLock guard(&lock);
    auto found = creators.find(type);
    // A registered creator wins over the built-in kind, and if it returns null there is no
    // fallback. It runs under the lock, so it must not wait for another thread that needs the
    // factory.
    TrackBase* track = found != creators.end() ? found->second() : MakeOwnKind(type);
    if (track != nullptr)
        tracks.insert(track);
    return track;
}

// The result of SetParams is not looked at: a track that refuses the record is still returned.
TrackBase* TrackFactory::CreateTrackWithParams(const TrackParams* params, uint32_t type) {
    TrackBase* track = CreateTrackOfType(type);
    if (track != nullptr && params != nullptr)
        track->SetParams(*params);
    return track;
}

ITrack* TrackFactory::CreateTrackOfKind(uint32_t type) { return CreateTrackOfType(type); }

TrackBase* TrackFactory::CreateSampled() { return CreateTrackOfType(TrackBase::kSampled); }

ITrack* TrackFactory::CreateTrack(const char* path) {
    ResFile file = OpenResFile(path);
    if (file == nullptr) {
        common::LogWarning("Track file %s is not found!", path != nullptr ? path : "");
        return nullptr;
    }
    const uint32_t kind = KindOfFile(path, file->GetBuffer(), file->GetSize());
    // The track opens the file again to read it.
    file.reset();
    return LoadKind(kind, path);
}

TrackBase* TrackFactory::CreateTrackFromBytes(const char* path, const uint8_t* bytes, size_t size) {
    return LoadKind(KindOfFile(path, bytes, size), path);
}

// Bytes that do not start with the magic are tried as XML. In a binary file the magic is at offset
// 0, the version at 4 and the kind at 8, low byte first: 00 01 there gives 256,
// TrackData::kSampledKind.
uint32_t TrackFactory::KindOfFile(const char* path, const uint8_t* bytes, size_t size) {
    if (size >= 12 && LoadU32(bytes) == TrackData::kMagic) {
        const uint32_t version = LoadU32(bytes + 4);
        if (version != TrackData::kFirstVersion && version != TrackData::kLastVersion)
            return 0;
        return static_cast<uint32_t>(bytes[8]) | static_cast<uint32_t>(bytes[9]) << 8;
    }
    utils::XmlDocHandle doc;
    char rootName[16] = {};
    // The order matters: the document is dereferenced only after the load and null tests have
    // passed.
    if (!doc.LoadBuffer(bytes, size) || doc.Get() == nullptr || !doc->GetName(rootName, sizeof rootName, "") ||
        std::strcmp(rootName, "Track") != 0) {
        common::LogError("track file xml format error");
        return 0;
    }
    // The value starts at 0, which is not the magic, so a root without the attribute is refused.
    int32_t mask = 0;
    doc->GetAttrInt("", "Mask", &mask, 0);
    if (static_cast<uint32_t>(mask) != TrackData::kMagic) {
        common::LogError("%s is not a track file", path);
        return 0;
    }
    int32_t version = 0;
    doc->GetAttrInt("", "Version", &version, 0);
    if (version != kXmlTrackVersion) {
        common::LogError("wrong version");
        return 0;
    }
    return TrackBase::kSpline;
}

// The caller owns the one reference of the track returned. A track that fails to load is released
// here, which also takes it off the list.
TrackBase* TrackFactory::LoadKind(uint32_t kind, const char* path) {
    TrackBase* track = kind != 0 ? CreateTrackOfType(kind) : nullptr;
    if (track == nullptr)
        return nullptr;
    if (!track->Load(path)) {
        track->Release();
        return nullptr;
    }
    // A spline loaded from a file plays as the sampled track it bakes into.
    if (kind == TrackBase::kSpline) {
        // Convert needs the spline alive, so the spline is released only afterwards; the caller
        // gets the baked track's reference instead.
        TrackBase* converted = track->Convert();
        track->Release();
        return converted;
    }
    return track;
}

// The key only finds data that is already filed; the overload taking a name loads the file when
// needed.
TrackData* TrackFactory::LoadTrack(uint32_t id) { return TrackDataMgr::Instance().FindByKey(id); }

TrackData* TrackFactory::LoadTrack(const char* name) { return TrackDataMgr::Instance().GetTrackData(name); }

void TrackFactory::Remove(TrackBase* track) {
    common::ScopedLock guard(&lock);
    tracks.erase(track);
}

size_t TrackFactory::GetTrackCount() {
    common::ScopedLock guard(&lock);
    return tracks.size();
}

}  // namespace zubo::world
