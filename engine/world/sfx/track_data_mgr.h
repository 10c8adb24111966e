#pragma once

#include <cstdint>

#include "engine/game/shared_object_mgr.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class TrackData;

// Shares loaded track data by the hash of its normalised name. Each data is counted; its last release
// unfiles it (its map entry only while that entry is still it) and deletes it. Any thread.
class TrackDataMgr final : public SharedObjectMgr, public IWorldUnit {
public:
    static TrackDataMgr& Instance();

    // With one more reference for the caller; loaded and filed when not shared yet. Null for an empty
    // name or a file that does not read.
    TrackData* GetTrackData(const char* name);
    // The filed data of the name, or of the key, with one more reference; null when not filed.
    TrackData* Find(const char* name);
    TrackData* FindByKey(uint32_t key);
    // A new empty data named "<empty_track_%06d>" by a running number, filed, with one reference.
    TrackData* CreateEmpty();
    // Drops one reference of the data.
    void ReleaseTrackData(TrackData* data);
    // Logs every data still filed as a leak and deletes it.
    void ReleaseAll();
    // A child "TrackDataMgr" with the summed "mem_size" in mebibytes.
    void DumpMemInfo(utils::IXmlDoc& element);
    // A child "TrackDataMgr" with one "TrackData" child per filed data.
    void DumpMemDetail(utils::IXmlDoc& element);

    // The world's start installs the reader of the tracks meshes and sockets carry; its shut-down
    // takes it away again.
    bool Start() override;
    void Shutdown() override;
    // The world's release of its units.
    void Clear() override { ReleaseAll(); }
    void DumpMemory(utils::IXmlDoc& world) override { DumpMemInfo(world); }

private:
    TrackDataMgr() = default;

    uint32_t emptyCount = 0;
};

}  // namespace zubo::world
