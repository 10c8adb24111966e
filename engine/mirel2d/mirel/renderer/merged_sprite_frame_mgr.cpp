/*
 * Holds the switch and the installed manager independently: enabling installs nothing, and the
 * manager is still handed out while the switch is off.
 */
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"

namespace mirel2d {
namespace {

bool mergedFramesEnabled = false;
MergedSpriteFrameMgr* installedManager = nullptr;

}  // namespace

bool MergedSpriteFrameMgr::isEnabled() { return mergedFramesEnabled; }

void MergedSpriteFrameMgr::setEnabled(bool enabled) { mergedFramesEnabled = enabled; }

MergedSpriteFrameMgr* MergedSpriteFrameMgr::getInstance() { return installedManager; }

void MergedSpriteFrameMgr::setInstance(MergedSpriteFrameMgr* manager) { installedManager = manager; }

}  // namespace mirel2d
