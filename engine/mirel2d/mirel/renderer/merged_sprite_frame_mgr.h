#pragma once

#include <cstdint>
#include <string>

namespace mirel2d {

class SpriteFrame;

// The engine's runtime sprite-frame atlas: images packed at run time into shared pages. The
// engine installs it; without one, or with the switch off, sprites load their images as textures.
class MergedSpriteFrameMgr {
public:
    // Dispatched, without user data, when the packing is cleared: sprites showing packed images
    // resolve their paths again.
    static constexpr const char* kResetEvent = "__cc_RESET_MERGED_SPRITEFRAME";

    static bool isEnabled();
    static void setEnabled(bool enabled);
    // Null until installed; not owned.
    static MergedSpriteFrameMgr* getInstance();
    static void setInstance(MergedSpriteFrameMgr* manager);

    virtual ~MergedSpriteFrameMgr() = default;
    // A frame showing the image inside a packed page, taking one use of it; null when the image is
    // not packed.
    virtual SpriteFrame* addSpriteFrame(const std::string& fullPath) = 0;
    // Drops one use; at none the image leaves its page.
    virtual void releaseSpriteFrame(const std::string& fullPath) = 0;
    // Each drawn frame, before the scene is visited: the pages upload their pending changes.
    virtual void updateTextures() = 0;
    // Drops every frame and page, then dispatches kResetEvent.
    virtual void reset() = 0;
    // Appends a report line per page to text, adding the pages to count and their data to bytes;
    // the texture cache's report takes them in.
    virtual void getCachedTextureInfo(std::string& text, uint32_t& count, uint64_t& bytes) const {}
};

}  // namespace mirel2d
