/*
 * Keeps named animations in one shared table and fills it from property-list dictionaries. Loading
 * a file resolves its path, reads the dictionary, loads the sprite sheets it names into the
 * sprite-frame cache, then hands the entries to the parser for the dictionary's format. Both
 * parsers look frames up in that cache by name, log and skip the missing ones, and store the
 * result through addAnimation. Entries of the wrong type are passed over, so one bad entry does
 * not stop the others from loading.
 */
#include "engine/mirel2d/mirel/nodes/animation_cache.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/animation.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d {
namespace {

// Made by the first getInstance call and holding the one reference that destroyInstance releases.
AnimationCache* sharedAnimationCache = nullptr;

// A dictionary's entries are read only as what they are: a crafted file may hold anything anywhere.
const ValueMap* AnimationMapOf(const ValueMap& map, const std::string& key) {
    // The result points into the given map and copies nothing, so it is good only while that map
    // lives unchanged. A missing key and a value of another type both give null.
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::MAP ? &found->second.asValueMap() : nullptr;
}

const ValueVector* AnimationVectorOf(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::VECTOR ? &found->second.asValueVector()
                                                                                : nullptr;
}

Value AnimationValueOf(const ValueMap& map, const std::string& key) {
    // Unlike the two helpers above, this returns a copy of whatever type is there. A missing key
    // gives a null Value, which lets parseVersion2 tell an absent loop count from a given one.
    const auto found = map.find(key);
    return found != map.end() ? found->second : Value();
}

void LogMissingFrame(const std::string& animation, const std::string& frame) {
    logWithLevel(0,
                 "mirel2d: AnimationCache: Animation '%s' refers to frame '%s' which is not currently in the "
                 "SpriteFrameCache. This frame will not be added to the animation.",
                 animation.c_str(), frame.c_str());
}

void LogNoFrames(const std::string& animation) {
    logWithLevel(0,
                 "mirel2d: AnimationCache: Animation '%s' found in dictionary without any frames - cannot add to "
                 "animation cache.",
                 animation.c_str());
}

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (sharedAnimationCache == nullptr) {
        sharedAnimationCache = new (std::nothrow) AnimationCache();
    }
    return sharedAnimationCache;
}

void AnimationCache::destroyInstance() {
    if (sharedAnimationCache != nullptr) {
        sharedAnimationCache->release();
        // Clearing the pointer lets a later getInstance start again with an empty cache instead of
        // returning a released object.
        sharedAnimationCache = nullptr;
    }
}

AnimationCache::~AnimationCache() { logWithLevel(20, "deallocing AnimationCache: %p", static_cast<void*>(this)); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Null is ignored, so parseVersion1 can pass on the result of Animation::create unchecked, and
    // an animation already stored under the name stays.
    if (animation != nullptr) {
        animations.insert(name, animation);
    }
}

// Callers get the stored object itself and no reference of their own. A change made to it is seen
// by other users of the name, and a caller that needs it after removal must retain it.
Animation* AnimationCache::getAnimation(const std::string& name) const { return animations.at(name); }

void AnimationCache::removeAnimation(const std::string& name) { animations.erase(name); }

void AnimationCache::addAnimationsWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plist);
    // The resolved path is used to read the file, but the name as given goes along as the base for
    // the sprite-sheet paths.
    addAnimationsWithDictionary(files->getValueMapFromFile(path), plist);
}

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
    const ValueMap* entries = AnimationMapOf(dictionary, "animations");
    if (entries == nullptr) {
        logWithLevel(0, "mirel2d: AnimationCache: No animations were found in provided dictionary.");
        return;
    }
    // Format 1 holds for a dictionary without a "properties" map; with one, the number is taken
    // from its "format" entry.
    int format = 1;
    if (const ValueMap* properties = AnimationMapOf(dictionary, "properties")) {
        format = AnimationValueOf(*properties, "format").asInt();
        if (const ValueVector* sheets = AnimationVectorOf(*properties, "spritesheets")) {
            // The sheets must be loaded before parsing, because the parsers find frames only in
            // the sprite-frame cache.
            for (const Value& sheet : *sheets) {
                const std::string path = FileUtils::getInstance()->fullPathFromRelativeFile(sheet.asString(), plist);
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
            }
        }
    }
    // Any other format number adds no animations, though the sheets named above have been loaded
    // by then.
    if (format == 1) {
        parseVersion1(*entries);
    } else if (format == 2) {
        parseVersion2(*entries);
    }
}

void AnimationCache::parseVersion1(const ValueMap& entries) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const auto& [name, entry] : entries) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueVector* names = AnimationVectorOf(entry.asValueMap(), "frames");
        if (names == nullptr || names->empty()) {
            LogNoFrames(name);
            continue;
        }
        Vector<AnimationFrame*> found;
        for (const Value& frameName : *names) {
            SpriteFrame* frame = frames->getSpriteFrameByName(frameName.asString());
            if (frame == nullptr) {
                LogMissingFrame(name, frameName.asString());
                continue;
            }
            if (AnimationFrame* animationFrame = AnimationFrame::create(frame, 1.0f, ValueMap())) {
                found.pushBack(animationFrame);
            }
        }
        // An animation needs at least one usable frame here; otherwise nothing is stored and an
        // earlier animation of that name remains.
        if (found.empty()) {
            logWithLevel(0,
                         "mirel2d: AnimationCache: None of the frames for animation '%s' were found in the "
                         "SpriteFrameCache. Animation is not being added to the Animation Cache.",
                         name.c_str());
            continue;
        }
        // A partial animation is still added after this message. With three names and one missing,
        // it has two frames, and a delay of 0.5 makes it last 1 second rather than 1.5.
        if (found.size() != names->size()) {
            logWithLevel(0,
                         "mirel2d: AnimationCache: An animation in your dictionary refers to a frame which is not in "
                         "the SpriteFrameCache. Some or all of the frames for the animation '%s' may be missing.",
                         name.c_str());
        }
        // Each frame was made one unit long, so the entry's "delay" is both the time per unit and
        // the time per frame.
        const float delay = AnimationValueOf(entry.asValueMap(), "delay").asFloat();
        addAnimation(Animation::create(found, delay, 1), name);
    }
}

void AnimationCache::parseVersion2(const ValueMap& entries) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const auto& [name, entry] : entries) {
        if (entry.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& description = entry.asValueMap();
        const Value loopsValue = AnimationValueOf(description, "loops");
        // A missing loop count means one play; a given count is taken as it is.
        const int loops = loopsValue.isNull() ? 1 : loopsValue.asInt();
        const bool restoreOriginalFrame = AnimationValueOf(description, "restoreOriginalFrame").asBool();
        const ValueVector* list = AnimationVectorOf(description, "frames");
        if (list == nullptr || list->empty()) {
            LogNoFrames(name);
            continue;
        }
        Vector<AnimationFrame*> found;
        for (const Value& item : *list) {
            // A list item that is not a map is dropped without a log line.
            if (item.getType() != Value::Type::MAP) {
                continue;
            }
            const ValueMap& frameEntry = item.asValueMap();
            const std::string frameName = AnimationValueOf(frameEntry, "spriteframe").asString();
            SpriteFrame* frame = frames->getSpriteFrameByName(frameName);
            if (frame == nullptr) {
                LogMissingFrame(name, frameName);
                continue;
            }
            // The notification map becomes the frame's user info; without one the frame gets an
            // empty map.
            const ValueMap* notification = AnimationMapOf(frameEntry, "notification");
            // Frames have their own lengths in this format: 3 units at a delayPerUnit of 0.5 show
            // for 1.5 seconds.
            const float units = AnimationValueOf(frameEntry, "delayUnits").asFloat();
            if (AnimationFrame* animationFrame =
                    AnimationFrame::create(frame, units, notification != nullptr ? *notification : ValueMap())) {
                found.pushBack(animationFrame);
            }
        }
        const float delayPerUnit = AnimationValueOf(description, "delayPerUnit").asFloat();
        // Unlike in format 1, no check for an empty result comes first: if none of the listed
        // frames is found, an animation without frames is stored.
        Animation* animation = Animation::create(found, delayPerUnit, static_cast<uint32_t>(loops));
        if (animation != nullptr) {
            animation->setRestoreOriginalFrame(restoreOriginalFrame);
            addAnimation(animation, name);
        }
    }
}

}  // namespace mirel2d
