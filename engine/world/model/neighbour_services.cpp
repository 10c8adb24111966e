/*
 * Holds two process-wide service pointers in atomics, null until set, so that threads may swap and
 * read them without a lock; the objects behind them are borrowed and not deleted here.
 */
#include <atomic>

#include "engine/world/model/i_collision_mesh_maker.h"
#include "engine/world/model/i_track_reader.h"

namespace zubo::world {
namespace {

std::atomic<ITrackReader*> trackReader{nullptr};
std::atomic<ICollisionMeshMaker*> collisionMeshMaker{nullptr};

}  // namespace

void SetTrackReader(ITrackReader* reader) { trackReader.store(reader); }

ITrackReader* GetTrackReader() { return trackReader.load(); }

void SetCollisionMeshMaker(ICollisionMeshMaker* maker) { collisionMeshMaker.store(maker); }

ICollisionMeshMaker* GetCollisionMeshMaker() { return collisionMeshMaker.load(); }

}  // namespace zubo::world
