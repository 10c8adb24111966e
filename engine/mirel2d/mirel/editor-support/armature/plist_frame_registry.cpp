/*
 * Ties the lifetime of sprite frames to the sheet they came from. Adding a sheet loads it into the
 * shared frame cache and then takes one reference on each of its frames found there; removing it
 * drops the cache's entries and then these references. Both steps are keyed by the plist path
 * exactly as passed, so a sheet must be released under the same spelling it was added with.
 */
#include "engine/mirel2d/mirel/editor-support/armature/plist_frame_registry.h"

#include <new>

#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {
namespace {

PlistFrameRegistry* sharedRegistry = nullptr;

}  // namespace

PlistFrameRegistry* PlistFrameRegistry::getInstance() {
    if (sharedRegistry == nullptr) {
        sharedRegistry = new (std::nothrow) PlistFrameRegistry();
    }
    return sharedRegistry;
}

void PlistFrameRegistry::destroyInstance() {
    delete sharedRegistry;
    sharedRegistry = nullptr;
}

PlistFrameRegistry::~PlistFrameRegistry() {
    for (auto& [path, list] : frames) {
        for (mirel2d::SpriteFrame* frame : list) {
            frame->release();
        }
    }
}

void PlistFrameRegistry::addFramesFromPlist(const std::string& plistPath, const std::string& imagePath) {
    // The cache must be filled first, because retaining looks the frames up there by name.
    mirel2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    retainFramesOfPlist(plistPath);
}

void PlistFrameRegistry::removeFramesOfPlist(const std::string& plistPath) {
    mirel2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistPath);
    releaseFramesOfPlist(plistPath);
}

void PlistFrameRegistry::retainFramesOfPlist(const std::string& plistPath) {
    // One reference per frame and sheet is what the release gives back, so a repeated call must
    // not retain again.
    if (frames.count(plistPath) != 0) {
        return;
    }
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    // The plist is read only for its frame names; the frames themselves come from the cache.
    const mirel2d::ValueMap sheet = files->getValueMapFromFile(files->fullPathForFilename(plistPath));
    std::vector<mirel2d::SpriteFrame*> list;
    const auto found = sheet.find("frames");
    if (found != sheet.end() && found->second.getType() == mirel2d::Value::Type::MAP) {
        mirel2d::SpriteFrameCache* cache = mirel2d::SpriteFrameCache::getInstance();
        for (const auto& [name, entry] : found->second.asValueMap()) {
            if (mirel2d::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
                frame->retain();
                list.push_back(frame);
            }
        }
    }
    // An empty list is stored too: the sheet then counts as held and its file is not read again.
    frames.emplace(plistPath, std::move(list));
}

void PlistFrameRegistry::releaseFramesOfPlist(const std::string& plistPath) {
    const auto found = frames.find(plistPath);
    if (found == frames.end()) {
        return;
    }
    for (mirel2d::SpriteFrame* frame : found->second) {
        frame->release();
    }
    frames.erase(found);
}

const std::vector<mirel2d::SpriteFrame*>& PlistFrameRegistry::getFramesOfPlist(const std::string& plistPath) const {
    // Static, so that the returned reference stays valid after the call. A reference to a held
    // list ends when its sheet is released.
    static const std::vector<mirel2d::SpriteFrame*> none;
    const auto found = frames.find(plistPath);
    return found == frames.end() ? none : found->second;
}

}  // namespace mirelstudio
