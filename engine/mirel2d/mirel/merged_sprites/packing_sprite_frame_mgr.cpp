/*
 * Keeps a table from full image path to packed sprite frame and counts the uses of each. A request
 * for an unknown path goes to the first group whose pattern matches; the frame, its group and its
 * packed rectangle are stored together, because removal needs all three. Each successful
 * addSpriteFrame is meant to be paired with a releaseSpriteFrame for the full path, and the last
 * release gives the rectangle back to the group. When the renderer is recreated, reset empties the
 * table and the pages but keeps the groups registered.
 */
#include "engine/mirel2d/mirel/merged_sprites/packing_sprite_frame_mgr.h"

#include <algorithm>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_factory.h"
#include "engine/mirel2d/mirel/merged_sprites/packing_group.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d {

PackingSpriteFrameMgr::PackingSpriteFrameMgr() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (dispatcher != nullptr) {
        // The callback captures this, so the listener must not outlive the manager; the reference
        // kept here lets the destructor remove it.
        recreatedListener = EventListenerCustom::create(kRendererRecreatedEvent, [this](EventCustom*) { reset(); });
        recreatedListener->retain();
        dispatcher->addEventListenerWithFixedPriority(recreatedListener, 1);
    }
}

PackingSpriteFrameMgr::~PackingSpriteFrameMgr() {
    // The listener goes first, so that no event can call reset on a half-destroyed manager.
    if (recreatedListener != nullptr) {
        if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) {
            dispatcher->removeEventListener(recreatedListener);
        }
        recreatedListener->release();
    }
    for (auto& [path, entry] : frames) {
        entry.frame->release();
    }
    for (MergedSpriteFrame_PackingGroup* group : groups) {
        group->release();
    }
}

void PackingSpriteFrameMgr::registerGroup(const std::string& name, const std::string& pattern,
                                          const std::string& algorithm, int32_t textureSize) {
    // The first registration of a name wins. Order matters too, as addSpriteFrame tries the groups
    // in the order they were added.
    if (std::any_of(groups.begin(), groups.end(),
                    [&name](const MergedSpriteFrame_PackingGroup* g) { return g->getName() == name; })) {
        return;
    }
    BinPackAlgorithmFactory factory = binPackAlgorithmFactory(algorithm);
    if (!factory) {
        logWithLevel(40, "MergedSpriteFrameMgr: registerGroup %s failed, because algorithm %s not valid", name.c_str(),
                     algorithm.c_str());
        return;
    }
    MergedSpriteFrame_PackingGroup* group =
        MergedSpriteFrame_PackingGroup::create(name, pattern, std::move(factory), textureSize);
    if (group != nullptr) {
        group->retain();
        groups.push_back(group);
    }
}

// The returned frame is borrowed: the table holds the reference, and a caller that keeps the frame
// beyond its use has to retain it.
SpriteFrame* PackingSpriteFrameMgr::addSpriteFrame(const std::string& path) {
    if (!isEnabled()) {
        return nullptr;
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (auto known = frames.find(full); known != frames.end()) {
        // This also revives a frame left at 0 uses because its packer kept the rectangle.
        ++known->second.uses;
        return known->second.frame;
    }
    MergedSpriteFrame_PackingGroup* matching = nullptr;
    for (MergedSpriteFrame_PackingGroup* group : groups) {
        if (group->isMatch(full)) {
            matching = group;
            if (matchLogging) {
                logWithLevel(20, "MergedSpriteFrameMgr image %s match regex group %s", full.c_str(),
                             group->getName().c_str());
            }
            // The search ends at the first match; if packing fails there, later groups are not
            // tried.
            break;
        }
        if (matchLogging) {
            logWithLevel(20, "MergedSpriteFrameMgr image %s not match regex group %s", full.c_str(),
                         group->getName().c_str());
        }
    }
    if (matching == nullptr) {
        return nullptr;
    }
    Entry entry;
    entry.group = matching;
    entry.uses = 1;
    entry.frame = matching->addSpriteFrame(full, &entry.packed);
    // A failure is not remembered, so the next request for the path loads the image again.
    if (entry.frame == nullptr) {
        logWithLevel(40, "MergedSpriteFrameMgr::addSpriteFrame failed %s", full.c_str());
        return nullptr;
    }
    entry.frame->retain();
    frames.emplace(full, entry);
    return entry.frame;
}

SpriteFrame* PackingSpriteFrameMgr::getSpriteFrameByName(const std::string& path) {
    if (!isEnabled()) {
        return nullptr;
    }
    const auto known = frames.find(FileUtils::getInstance()->fullPathForFilename(path));
    return known != frames.end() ? known->second.frame : nullptr;
}

// Expects the full path as stored, since nothing is resolved here. It does not ask whether merging
// is on, so frames can still be given back after it is switched off.
void PackingSpriteFrameMgr::releaseSpriteFrame(const std::string& fullPath) {
    const auto known = frames.find(fullPath);
    if (fullPath.empty() || known == frames.end()) {
        return;
    }
    Entry& entry = known->second;
    // The count stops at 0. Another release of a frame kept at 0 just asks the packer again.
    if (entry.uses > 0) {
        --entry.uses;
    }
    if (entry.uses > 0) {
        return;
    }
    // A packer that keeps its rectangles keeps the frame too, for the next use of the path.
    if (!entry.group->removeSpriteFrame(fullPath, entry.frame, entry.packed)) {
        return;
    }
    // The frame is released only now because removeSpriteFrame reads its texture, and before the
    // erase because entry refers into the table.
    entry.frame->release();
    frames.erase(known);
}

void PackingSpriteFrameMgr::updateTextures() {
    for (MergedSpriteFrame_PackingGroup* group : groups) {
        group->updateTextures();
    }
}

// Drops the frames whatever their use counts, so a path added again starts at 1.
void PackingSpriteFrameMgr::reset() {
    for (auto& [path, entry] : frames) {
        entry.frame->release();
    }
    frames.clear();
    for (MergedSpriteFrame_PackingGroup* group : groups) {
        group->clear();
    }
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) {
        // Sent last, so listeners that ask for their frames again find the table and pages already
        // empty.
        dispatcher->dispatchCustomEvent(kResetEvent);
    }
}

void PackingSpriteFrameMgr::getCachedTextureInfo(std::string& text, uint32_t& count, uint64_t& bytes) const {
    for (const MergedSpriteFrame_PackingGroup* group : groups) {
        group->appendTextureInfo(text, count, bytes);
    }
}

int32_t PackingSpriteFrameMgr::getUseCount(const std::string& fullPath) const {
    const auto known = frames.find(fullPath);
    // 0 is possible too, for a frame its packer did not let go.
    return known != frames.end() ? known->second.uses : -1;
}

}  // namespace mirel2d
