/*
 * Turns the track bytes embedded in a mesh, or the key element of a socket, into track data that
 * belongs to the returned object alone. Both read methods give back either a completely read track
 * or null, never a half-filled one. DataOf leads from the interface back to the concrete data for
 * code that has to play it.
 */
#include "engine/world/sfx/track_reader.h"

#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"
#include "engine/world/sfx/track_data.h"

namespace zubo::world {
namespace {

// Track data held by one mesh or socket.
class OwnedTrackData final : public ITrackData {
public:
    uint32_t GetFrameCount() override { return data.keyTimes.count; }
    size_t GetMemorySize() override { return data.GetMemSize(); }

    TrackData data;
};

}  // namespace

TrackReader& TrackReader::Instance() {
    static TrackReader reader;
    return reader;
}

std::unique_ptr<ITrackData> TrackReader::ReadSubMeshTrack(common::ByteCursor& cursor) {
    const size_t start = cursor.Position();
    auto track = std::make_unique<OwnedTrackData>();
    if (!track->data.Read(cursor)) {
        // The failed read may have consumed bytes, so the cursor goes back to where the track
        // would have begun.
        cursor.SeekTo(start);
        return nullptr;
    }
    return track;
}

TrackData* TrackReader::DataOf(ITrackData* track) {
    auto* owned = dynamic_cast<OwnedTrackData*>(track);
    return owned != nullptr ? &owned->data : nullptr;
}

std::unique_ptr<ITrackData> TrackReader::ReadSocketTrack(utils::IXmlDoc& trackKeys, const std::vector<float>& times,
                                                         bool loop) {
    // The count is narrowed to 16 bits below: 65535 times still fit, while 65536 would turn into
    // 0.
    if (times.size() > 0xFFFF) {
        common::LogError("a socket track of %zu keys is more than a track can index", times.size());
        return nullptr;
    }
    auto track = std::make_unique<OwnedTrackData>();
    TrackData& data = track->data;
    data.loop = loop ? 1 : 0;
    data.keyTimes.SetTimes(times.data(), static_cast<uint16_t>(times.size()));
    data.nodes.resize(1);
    if (!data.nodes[0].ReadXml(trackKeys) || data.nodes[0].keyCount != times.size()) {
        return nullptr;
    }
    return track;
}

}  // namespace zubo::world
