#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"

namespace mirel2d {

class EventListenerCustom;
class MergedSpriteFrame_PackingGroup;

// The merged-sprite-frame manager the engine installs: packing groups tried in registration order,
// and the frames handed out with their use counts. Main thread only.
class PackingSpriteFrameMgr : public Ref, public MergedSpriteFrameMgr {
public:
    // Listens for the renderer's recreation on the director's dispatcher, which resets it.
    PackingSpriteFrameMgr();
    ~PackingSpriteFrameMgr() override;

    static constexpr const char* kRendererRecreatedEvent = "event_renderer_recreated";

    // A group of that name that exists already is kept. An unknown algorithm or a pattern that is
    // not an expression is refused with a level-40 line.
    void registerGroup(const std::string& name, const std::string& pattern, const std::string& algorithm,
                       int32_t textureSize);
    // The path is resolved to a full path, the table's key.
    SpriteFrame* addSpriteFrame(const std::string& path) override;
    // Null when merging is off; counts no use.
    SpriteFrame* getSpriteFrameByName(const std::string& path);
    void releaseSpriteFrame(const std::string& fullPath) override;
    void updateTextures() override;
    void reset() override;
    void getCachedTextureInfo(std::string& text, uint32_t& count, uint64_t& bytes) const override;

    // Logs each group's match or miss while on.
    void setMatchLogging(bool on) { matchLogging = on; }
    const std::vector<MergedSpriteFrame_PackingGroup*>& getGroups() const { return groups; }
    // The use count of the full path's frame; -1 when it has none.
    int32_t getUseCount(const std::string& fullPath) const;

private:
    struct Entry {
        SpriteFrame* frame = nullptr;
        MergedSpriteFrame_PackingGroup* group = nullptr;
        int32_t uses = 0;
        BinPackRect packed;
    };

    std::vector<MergedSpriteFrame_PackingGroup*> groups;
    std::map<std::string, Entry> frames;
    EventListenerCustom* recreatedListener = nullptr;
    bool matchLogging = false;
};

}  // namespace mirel2d
