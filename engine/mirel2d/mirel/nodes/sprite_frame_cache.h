#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"

namespace mirel2d {

class Texture2D;

// The process-wide registry of sprite frames by name. It loads sprite sheets (property lists of
// formats 0 to 3), keeps frame aliases and the sheets loaded, and counts per name how many
// loaded sheets define it, so that unloading one sheet removes only the frames no other sheet
// still claims. UI thread only.
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    ~SpriteFrameCache() override;

    // The texture is named in the sheet's metadata, else it is the sheet's name with ".png".
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The sheet's text; the sheet is not remembered as loaded.
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);
    // The name's count is not touched.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Tried under the node-relative path first, then the name, then as an alias.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The number of loaded sheets that define the name (0 when none).
    int32_t getSpriteFrameCount(const std::string& name) const;
    bool isSheetLoaded(const std::string& fullPath) const { return loadedFiles.count(fullPath) != 0; }

    void removeSpriteFrames();
    // Frames only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    // Every frame whose texture is this one (frames holding only a file name load theirs).
    void removeSpriteFramesFromTexture(Texture2D* texture);

private:
    SpriteFrameCache();
    // One frame of a sheet built by its format; null for a format outside 0 to 3.
    SpriteFrame* makeFrame(const std::string& name, const ValueMap& frameDict, int32_t format, const Size& textureSize,
                           Texture2D* texture);
    void removeSpriteFramesFromDictionary(const ValueMap& dictionary, const std::string& prefix);
    void removeFramesByKey(const std::set<std::string>& keys);

    Map<std::string, SpriteFrame*> spriteFrames;
    std::map<std::string, int32_t> frameCounts;
    ValueMap aliases;
    std::set<std::string> loadedFiles;
};

}  // namespace mirel2d
