#pragma once

#include <memory>
#include <vector>

#include "engine/world/model/i_track_reader.h"

namespace zubo::world {

// Reads the tracks that mesh files and socket descriptions carry into track data of their own (not
// shared through the data manager). The track data manager installs it while the world runs.
class TrackData;

class TrackReader final : public ITrackReader {
public:
    static TrackReader& Instance();

    // The track data of a track this reader read; null for another one.
    static TrackData* DataOf(ITrackData* track);

    // A whole embedded track; null, the cursor where it was, when the bytes hold none.
    std::unique_ptr<ITrackData> ReadSubMeshTrack(common::ByteCursor& cursor) override;
    // A one-node track over the times, its node read from the "TrackKeys" element; null for more times
    // than a key index can name or times that do not match the element's keys.
    std::unique_ptr<ITrackData> ReadSocketTrack(utils::IXmlDoc& trackKeys, const std::vector<float>& times,
                                                bool loop) override;

private:
    TrackReader() = default;
};

}  // namespace zubo::world
