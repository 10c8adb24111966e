#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/world/effects/emitter_path_bounds.h"
#include "engine/world/space/simple_mgr.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class ParticleMergeBucket;
class SfxBase;

// A scene's effects by name, the merge buckets of its particle systems by effect name, the path bounds
// of their data, and the queue of effects whose shut-down listeners it tells at its next update. Owned
// by its scene. Main thread.
class SfxMgr final : public SimpleMgr {
public:
    SfxMgr();

    // A particle system also joins the bucket of its name.
    bool Add(ISpaceObject* object) override;
    bool Remove(ISpaceObject* object) override;
    // Tells the listeners of the queued effects, the last queued first.
    void Update() override;
    // "SfxMgr" with "num" and one "SfxData" with the file "name" per effect.
    void DumpStatistics(utils::IXmlDoc& parent) override { DumpDebugInfo(parent); }
    void DumpDebugInfo(utils::IXmlDoc& parent);

    // Once per effect until the next update.
    void QueueShutdown(SfxBase* effect);
    bool IsQueued(SfxBase* effect) const;
    // Every effect of the manager shuts down (lingering kinds linger).
    void ShutdownAll();
    // Null when no particle system of that name hash is in the scene.
    ParticleMergeBucket* GetBucket(uint32_t nameHash) const;
    size_t GetBucketCount() const { return buckets.size(); }
    const EmitterPathBoundsRecords& GetPathBounds() const { return pathBounds; }

private:
    ~SfxMgr() override;

    std::vector<SfxBase*> shutdownQueue;
    std::map<uint32_t, std::unique_ptr<ParticleMergeBucket>> buckets;
    EmitterPathBoundsRecords pathBounds;
};

}  // namespace zubo::world
