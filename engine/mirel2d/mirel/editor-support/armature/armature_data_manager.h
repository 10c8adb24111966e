#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"

namespace mirelstudio {

// What one armature file registered, so that the file can be unloaded again.
struct RelativeData {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

// The process-wide registry of armature data by name, with a record per configuration file of the
// names it registered. Armature nodes take their data from here. Main thread only.
class ArmatureDataManager : public mirel2d::Ref {
public:
    static ArmatureDataManager* getInstance();
    // Also destroys the sprite-sheet registry and purges the file reader.
    static void destroyInstance();

    virtual bool init();

    // Reads the file, and the sprite sheets it lists.
    void addArmatureFileInfo(const std::string& configFilePath);
    // Reads the file, ignoring its own sheet list, and adds the named sheet.
    void addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    // Removes everything the file registered and lets it be read again.
    virtual void removeArmatureFileInfo(const std::string& configFilePath);

    void addArmatureData(const std::string& id, ArmatureData* armatureData, const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& id);
    void removeArmatureData(const std::string& id);
    void addAnimationData(const std::string& id, AnimationData* animationData, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id);
    void removeAnimationData(const std::string& id);
    void addTextureData(const std::string& id, TextureData* textureData, const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& id);
    void removeTextureData(const std::string& id);

    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath = "");

    bool isAutoLoadSpriteFile() const { return autoLoadSpriteFile; }

    const mirel2d::Map<std::string, ArmatureData*>& getArmatureDatas() const { return armatureDatas; }
    const mirel2d::Map<std::string, AnimationData*>& getAnimationDatas() const { return animationDatas; }
    const mirel2d::Map<std::string, TextureData*>& getTextureDatas() const { return textureDatas; }
    // The record of a file, or null when there is none.
    const RelativeData* getRelativeData(const std::string& configFilePath) const;

private:
    ArmatureDataManager() = default;
    ~ArmatureDataManager() override;

    mirel2d::Map<std::string, ArmatureData*> armatureDatas;
    mirel2d::Map<std::string, AnimationData*> animationDatas;
    mirel2d::Map<std::string, TextureData*> textureDatas;
    bool autoLoadSpriteFile = false;
    std::unordered_map<std::string, RelativeData> relativeDatas;
};

}  // namespace mirelstudio
