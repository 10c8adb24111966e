#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "engine/utils/critical_section.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

class TrackBase;
struct TrackParams;

// The process-wide maker of motion tracks by type code and from track files. It lists every track it
// made until the track is destroyed; at exit it logs the tracks left and releases them. Any thread.
class TrackFactory final : public ITrackFactory {
public:
    using Creator = TrackBase* (*)();

    static TrackFactory& Instance();

    // A maker that takes the place of the library's own for a kind; null removes it.
    void RegisterCreator(uint32_t type, Creator creator);

    // A new track of the type with one reference for the caller, listed; null for unknown types.
    TrackBase* CreateTrackOfType(uint32_t type);
    // CreateTrackOfType, then the record handed to the track's SetParams when there is one.
    TrackBase* CreateTrackWithParams(const TrackParams* params, uint32_t type);
    TrackBase* CreateSampled();
    // A binary "ZTRK" file's track loaded by the track's kind, or the track an XML "Track" file's
    // spline stands for; null, logged, when the file gives none.
    ITrack* CreateTrack(const char* path) override;
    ITrack* CreateTrackOfKind(uint32_t type) override;
    // The same for a file's bytes already read; a binary file's track still loads itself by its path.
    TrackBase* CreateTrackFromBytes(const char* path, const uint8_t* bytes, size_t size);
    // Shared track data by the key of its name, and by file name.
    TrackData* LoadTrack(uint32_t id) override;
    TrackData* LoadTrack(const char* name) override;

    // A released track leaves the list.
    void Remove(TrackBase* track);
    size_t GetTrackCount();
    // The exit's clean-up: logs the tracks left, unlinks their chains and releases them until none is.
    void ReleaseRemaining();

private:
    TrackFactory() = default;
    ~TrackFactory() { ReleaseRemaining(); }

    // The kind a file's bytes are for (0, logged where the form asks, for none): a binary file's header
    // kind, or the spline kind for an XML track file.
    uint32_t KindOfFile(const char* path, const uint8_t* bytes, size_t size);
    // A track of the kind loaded from the file; a spline comes back baked.
    TrackBase* LoadKind(uint32_t kind, const char* path);

    common::CriticalSection lock;
    // A chain of many links leaves it link by link: no list walk a release.
    std::unordered_set<TrackBase*> tracks;
    std::map<uint32_t, Creator> creators;
};

}  // namespace zubo::world
