#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zubo::common {
class ByteCursor;
}
namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// Track data of the effects and tracks module, as meshes and sockets keep it.
class ITrackData {
public:
    virtual ~ITrackData() = default;
    virtual uint32_t GetFrameCount() = 0;
    virtual size_t GetMemorySize() = 0;
};

// The track reader of the effects and tracks module. Without one, files and descriptions that
// carry tracks are read without them where that is possible and refused where it is not.
class ITrackReader {
public:
    virtual ~ITrackReader() = default;
    // One sub-mesh track at the cursor, which it leaves behind the track; null when the bytes
    // do not hold one.
    virtual std::unique_ptr<ITrackData> ReadSubMeshTrack(common::ByteCursor& cursor) = 0;
    // A socket's one-channel track over the key times, its values read from the "TrackKeys" node.
    virtual std::unique_ptr<ITrackData> ReadSocketTrack(utils::IXmlDoc& trackKeys, const std::vector<float>& times,
                                                        bool loop) = 0;
};

// Process-wide; the effects module sets it at start-up. Null clears it.
void SetTrackReader(ITrackReader* reader);
ITrackReader* GetTrackReader();

}  // namespace zubo::world
