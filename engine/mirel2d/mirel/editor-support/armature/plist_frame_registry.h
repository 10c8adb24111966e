#pragma once

#include <map>
#include <string>
#include <vector>

namespace mirel2d {
class SpriteFrame;
}

namespace mirelstudio {

// Loads the armature files' sprite sheets into the sprite-frame cache and keeps each sheet's
// frames retained until the sheet is removed or the registry destroyed. UI thread only.
class PlistFrameRegistry {
public:
    static PlistFrameRegistry* getInstance();
    // Releases every frame still held.
    static void destroyInstance();

    void addFramesFromPlist(const std::string& plistPath, const std::string& imagePath);
    void removeFramesOfPlist(const std::string& plistPath);
    // Nothing when the sheet is already held; frames the cache lacks are left out.
    void retainFramesOfPlist(const std::string& plistPath);
    void releaseFramesOfPlist(const std::string& plistPath);

    // The frames held for the sheet (empty when none).
    const std::vector<mirel2d::SpriteFrame*>& getFramesOfPlist(const std::string& plistPath) const;

private:
    PlistFrameRegistry() = default;
    ~PlistFrameRegistry();

    std::map<std::string, std::vector<mirel2d::SpriteFrame*>> frames;
};

}  // namespace mirelstudio
