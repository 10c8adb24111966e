// Nine-slice sprites whose image the merged sprite-frame atlas serves, and their rebuild when the
// atlas is cleared.
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d::ui {

// The return value says only whether the merged atlas supplied a frame, while *result says whether
// the sprite was built from it. When this returns false, *result has not been written; that covers
// a disabled atlas, an empty name and a frame the atlas could not give.
bool Scale9Sprite::initFromMergedFrame(const std::string& file, bool* result) {
    MergedSpriteFrameMgr* merged = MergedSpriteFrameMgr::getInstance();
    if (!MergedSpriteFrameMgr::isEnabled() || merged == nullptr || file.empty()) {
        return false;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    SpriteFrame* frame = merged->addSpriteFrame(fullPath);
    if (frame == nullptr) {
        return false;
    }
    *result = initWithSpriteFrame(frame);
    if (*result) {
        mergedFramePath = fullPath;
        listenForMergedReset();
    } else {
        // The failed sprite records neither path nor listener, so dropMergedFrame would not hand
        // this frame back; it has to be released here.
        merged->releaseSpriteFrame(fullPath);
    }
    return true;
}

void Scale9Sprite::listenForMergedReset() {
    // The sprite removes the listener before it goes, so the listener never outlives it.
    mergedFrameListener =
        EventListenerCustom::create(MergedSpriteFrameMgr::kResetEvent, [this](EventCustom*) { reloadMergedFrame(); });
    // This reference belongs to the member; reloadMergedFrame and dropMergedFrame each give it up
    // with a release.
    mergedFrameListener->retain();
    eventDispatcher->addEventListenerWithSceneGraphPriority(mergedFrameListener, this);
}

void Scale9Sprite::reloadMergedFrame() {
    // The path is copied because the member is cleared before the atlas is asked. If no frame
    // comes back, the sprite keeps neither path nor listener and ignores later resets.
    const std::string fullPath = mergedFramePath;
    mergedFramePath.clear();
    if (mergedFrameListener != nullptr) {
        eventDispatcher->removeEventListener(mergedFrameListener);
        mergedFrameListener->release();
        mergedFrameListener = nullptr;
    }
    MergedSpriteFrameMgr* merged = MergedSpriteFrameMgr::getInstance();
    SpriteFrame* frame = merged != nullptr ? merged->addSpriteFrame(fullPath) : nullptr;
    if (frame == nullptr) {
        return;
    }
    // Size and texture rect are saved before the rebuild from the new frame and put back after it.
    const Size content = getContentSize();
    const Rect shownRect = scale9Image != nullptr ? scale9Image->getTextureRect() : Rect::ZERO;
    updateWithSprite(Sprite::createWithSpriteFrame(frame), frame->getRect(), false, offset, originalSize, capInsets);
    if (scale9Image != nullptr) {
        scale9Image->setTextureRect(shownRect, false, shownRect.size);
    }
    setContentSize(content);
    mergedFramePath = fullPath;
    listenForMergedReset();
}

void Scale9Sprite::dropMergedFrame() {
    // The listener doubles as the sign that a frame is held, so a second call does nothing.
    if (mergedFrameListener == nullptr) {
        return;
    }
    eventDispatcher->removeEventListener(mergedFrameListener);
    mergedFrameListener->release();
    mergedFrameListener = nullptr;
    if (MergedSpriteFrameMgr* merged = MergedSpriteFrameMgr::getInstance()) {
        merged->releaseSpriteFrame(mergedFramePath);
    }
    mergedFramePath.clear();
}

}  // namespace mirel2d::ui
