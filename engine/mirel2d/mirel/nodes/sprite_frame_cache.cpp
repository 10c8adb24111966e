/*
 * Fills and empties the registry of named sprite frames. Each way of loading a sheet ends in
 * addSpriteFramesWithDictionary, which builds new frames through makeSheetFrame and counts
 * repeated names. Sheets loaded from a file are also remembered by full path, which makes a second
 * load return early and is required before such a sheet can be unloaded. Unloading reads the sheet
 * again to learn its names, lowers their counts and erases the frames that reach zero.
 */
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"

#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/math/geometry_text.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_sheet.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {
namespace {

// Created on first use and set back to null by destroyInstance, so a later getInstance starts with
// an empty cache.
SpriteFrameCache* frameCacheInstance = nullptr;

// Values of another type read as empty containers.
const ValueMap& MapOf(const Value& value) {
    // The function returns a reference, so the fallback has to outlive the call; a local map would
    // leave the caller with a dangling one.
    static const ValueMap empty;
    return value.getType() == Value::Type::MAP ? value.asValueMap() : empty;
}

const ValueVector& VectorOf(const Value& value) {
    static const ValueVector empty;
    return value.getType() == Value::Type::VECTOR ? value.asValueVector() : empty;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept so that a name can be appended directly: "/res/ui/a.plist" gives
    // "/res/ui/". A path without a slash gives an empty prefix.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (frameCacheInstance == nullptr) {
        frameCacheInstance = new SpriteFrameCache();
    }
    return frameCacheInstance;
}

void SpriteFrameCache::destroyInstance() {
    if (frameCacheInstance != nullptr) {
        frameCacheInstance->release();
        frameCacheInstance = nullptr;
    }
}

SpriteFrameCache::SpriteFrameCache() : spriteFrames(20) { aliases.reserve(20); }

SpriteFrameCache::~SpriteFrameCache() = default;

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture) {
    const ValueMap& frames = MapOf(valueForKey(dictionary, "frames"));
    // A sheet without metadata is read as format 0 with no texture size; only the meshes of format
    // 3 use that size.
    int32_t format = 0;
    Size textureSize;
    if (dictionary.count("metadata") != 0) {
        const ValueMap& metadata = MapOf(valueForKey(dictionary, "metadata"));
        format = valueForKey(metadata, "format").asInt();
        if (metadata.count("size") != 0) {
            textureSize = sizeFromText(valueForKey(metadata, "size").asString());
        }
    }
    for (const auto& [name, frameValue] : frames) {
        // The first definition of a name wins. A later sheet only raises the count, and its
        // rectangle, texture and aliases for that name are not read. A frame put in by
        // addSpriteFrame has no count yet, so the first sheet naming it brings the count from 0 to
        // 1.
        if (spriteFrames.find(name) != spriteFrames.end()) {
            ++frameCounts[name];
            continue;
        }
        const ValueMap& frameDict = MapOf(frameValue);
        SpriteFrame* frame = makeSheetFrame(name, frameDict, format, textureSize, texture);
        // An entry of an unsupported format is skipped without a count, and the loop goes on with
        // the next.
        if (frame == nullptr) {
            continue;
        }
        if (format == 3) {
            for (const Value& alias : VectorOf(valueForKey(frameDict, "aliases"))) {
                const std::string aliasName = alias.asString();
                if (aliases.count(aliasName) != 0) {
                    logWithLevel(30, "%s : %s", kAddSpriteFramesFunction,
                                 ("mirel2d: WARNING: an alias with name " + aliasName + " already exists").c_str());
                }
                // An alias stores the frame's name, not the frame, so it is resolved at lookup.
                // When two frames claim the same alias, the later one replaces the earlier after
                // the warning.
                aliases[aliasName] = Value(name);
            }
        }
        spriteFrames.insert(name, frame);
        // Assigned, not incremented: whatever count the name had before is replaced when its frame
        // is created anew.
        frameCounts[name] = 1;
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        logWithLevel(0, "mirel2d: SpriteFrameCache: can not find %s", plist.c_str());
        return;
    }
    if (isSheetLoaded(fullPath)) {
        return;
    }
    const ValueMap dictionary = files->getValueMapFromFile(fullPath);
    std::string texturePath = valueForKey(MapOf(valueForKey(dictionary, "metadata")), "textureFileName").asString();
    if (!texturePath.empty()) {
        // The metadata's texture name is taken relative to the sheet, so the sheet and its image
        // can be moved together.
        texturePath = files->fullPathFromRelativeFile(texturePath, plist);
    } else {
        // Everything from the last dot on is replaced: "ui/hero.plist" becomes "ui/hero.png".
        // Without a dot, the whole name is kept and ".png" is added.
        texturePath = plist.substr(0, plist.rfind('.')) + ".png";
        logWithLevel(0, "mirel2d: SpriteFrameCache: Trying to use file %s as texture", texturePath.c_str());
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texturePath);
    if (texture == nullptr) {
        logWithLevel(0, "mirel2d: SpriteFrameCache: Couldn't load texture");
        return;
    }
    addSpriteFramesWithDictionary(dictionary, texture);
    // Recorded only after the texture and frames are in. A sheet whose texture failed to load is
    // therefore not marked as loaded and can be tried again.
    loadedFiles.insert(fullPath);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    // The texture is requested before the check for a loaded sheet, so the texture cache is asked
    // even when the sheet turns out to be present already.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureFileName);
    if (texture == nullptr) {
        logWithLevel(0, "mirel2d: SpriteFrameCache: couldn't load texture file. File not found %s",
                     textureFileName.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (isSheetLoaded(fullPath)) {
        return;
    }
    addSpriteFramesWithDictionary(files->getValueMapFromFile(fullPath), texture);
    loadedFiles.insert(fullPath);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    const ValueMap dictionary =
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
    addSpriteFramesWithDictionary(dictionary, texture);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) { spriteFrames.insert(name, frame); }

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    const std::string relative = FileUtils::getInstance()->getNodeRelativePath() + name;
    for (const std::string* key : {&relative, &name}) {
        if (SpriteFrame* frame = spriteFrames.at(*key)) {
            return frame;
        }
    }
    // Aliases are looked up by the plain name only; the node-relative path plays no part here.
    const std::string target = valueForKey(aliases, name).asString();
    if (target.empty()) {
        return nullptr;
    }
    SpriteFrame* frame = spriteFrames.at(target);
    // The alias exists but its frame has been removed. Unlike an unknown name, which returns null
    // silently, this is logged.
    if (frame == nullptr) {
        logWithLevel(0, "mirel2d: SpriteFrameCache: Frame '%s' not found", name.c_str());
    }
    return frame;
}

int32_t SpriteFrameCache::getSpriteFrameCount(const std::string& name) const {
    const auto found = frameCounts.find(name);
    return found != frameCounts.end() ? found->second : 0;
}

void SpriteFrameCache::removeSpriteFrames() {
    spriteFrames.clear();
    aliases.clear();
    loadedFiles.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Names are gathered first and erased afterwards, because erasing inside the loop would change
    // the map being walked.
    std::set<std::string> unused;
    for (const auto& [name, frame] : spriteFrames) {
        // A count of 1 is the cache's own hold. Code that keeps a bare pointer without retaining
        // the frame does not protect it from removal.
        if (frame->getReferenceCount() == 1) {
            logWithLevel(0, "mirel2d: SpriteFrameCache: removing unused frame: %s", name.c_str());
            unused.insert(name);
        }
    }
    removeFramesByKey(unused);
    if (!unused.empty()) {
        // Frames do not record which sheet they came from, so all sheets are forgotten. Otherwise
        // loading one again would return early and the removed frames would stay missing.
        loadedFiles.clear();
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (name.empty()) {
        return;
    }
    const std::string key = valueForKey(aliases, name).asString();
    if (!key.empty()) {
        spriteFrames.erase(key);
        aliases.erase(key);
    } else {
        spriteFrames.erase(name);
    }
    loadedFiles.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (!isSheetLoaded(fullPath)) {
        logWithLevel(
            30, "%s : %s", "mirel2d::SpriteFrameCache::removeSpriteFramesFromFile",
            ("mirel2d:SpriteFrameCache:removeSpriteFramesFromFile: plist path " + plist + " not in loaded files")
                .c_str());
        return;
    }
    const ValueMap dictionary = files->getValueMapFromFile(fullPath);
    // If the sheet can no longer be read, its names are unknown; frames and counts stay as they
    // are and it remains marked as loaded.
    if (dictionary.empty()) {
        logWithLevel(0, "mirel2d:SpriteFrameCache:removeSpriteFramesFromFile: create dict by %s fail.", plist.c_str());
        return;
    }
    removeSpriteFramesFromDictionary(dictionary, DirectoryOf(fullPath));
    loadedFiles.erase(fullPath);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    const ValueMap dictionary =
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
    if (dictionary.empty()) {
        logWithLevel(0, "mirel2d:SpriteFrameCache:removeSpriteFramesFromFileContent: create dict by fail.");
        return;
    }
    removeSpriteFramesFromDictionary(dictionary, "");
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(const ValueMap& dictionary, const std::string& prefix) {
    std::set<std::string> released;
    for (const auto& entry : MapOf(valueForKey(dictionary, "frames"))) {
        // A frame may be stored under the sheet's directory plus its name or under the name alone.
        // The longer key is tried first, and names found under neither are skipped.
        std::string key = prefix + entry.first;
        if (spriteFrames.find(key) == spriteFrames.end()) {
            key = entry.first;
            if (spriteFrames.find(key) == spriteFrames.end()) {
                continue;
            }
        }
        auto count = frameCounts.find(key);
        // With two sheets defining "a.png" the count is 2: unloading one leaves 1 and the frame
        // stays, unloading the other gives 0 and the frame goes. A frame without a count is
        // released at once. The test for a missing entry must come first, since the decrement
        // dereferences it.
        if (count == frameCounts.end() || --count->second < 1) {
            if (count != frameCounts.end()) {
                frameCounts.erase(count);
            }
            released.insert(key);
        }
    }
    removeFramesByKey(released);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    std::set<std::string> matching;
    for (const auto& [name, frame] : spriteFrames) {
        // Textures are compared by pointer, so another texture object with the same picture does
        // not match.
        if (frame->getTexture() == texture) {
            matching.insert(name);
        }
    }
    removeFramesByKey(matching);
}

void SpriteFrameCache::removeFramesByKey(const std::set<std::string>& keys) {
    for (const std::string& key : keys) {
        // Only the frame map is changed here; removeSpriteFramesFromDictionary settles the counts
        // before calling.
        spriteFrames.erase(key);
    }
}

}  // namespace mirel2d
