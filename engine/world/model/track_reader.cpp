/*
 * Shares one track reader pointer between threads; it is null until set and never deleted here.
 */
#include <atomic>

#include "engine/world/model/i_track_reader.h"

namespace zubo::world {
namespace {

std::atomic<ITrackReader*> trackReader{nullptr};

}  // namespace

void SetTrackReader(ITrackReader* reader) { trackReader.store(reader); }

ITrackReader* GetTrackReader() { return trackReader.load(); }

}  // namespace zubo::world
