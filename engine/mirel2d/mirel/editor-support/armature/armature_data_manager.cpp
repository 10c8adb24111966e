/*
 * Moves the contents of armature files in and out of three name maps. The addArmatureFileInfo
 * overloads open a record for the file, set autoLoadSpriteFile and call DataReaderHelper, whose
 * binary decoder calls back into addArmatureData, addAnimationData, addTextureData and
 * addSpriteFrameFromFile with the same path. That path, spelled as the caller gave it, keys both
 * the record here and the reader's list of files already read. removeArmatureFileInfo replays the
 * record to erase what was added, then has the reader forget the path.
 */
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"

#include <new>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_reader_helper.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/plist_frame_registry.h"

namespace mirelstudio {
namespace {

ArmatureDataManager* sharedManager = nullptr;

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (sharedManager == nullptr) {
        // With nothrow a failed allocation gives null, which is returned to the caller;
        // sharedManager then stays null, so the next call tries again.
        sharedManager = new (std::nothrow) ArmatureDataManager();
        if (sharedManager != nullptr && !sharedManager->init()) {
            delete sharedManager;
            sharedManager = nullptr;
        }
    }
    return sharedManager;
}

void ArmatureDataManager::destroyInstance() {
    PlistFrameRegistry::destroyInstance();
    // The purge also empties the reader's list of files read. Without it a manager created later
    // would stay empty for those files, because the reader skips listed paths.
    DataReaderHelper::purge();
    if (sharedManager != nullptr) {
        sharedManager->release();
        sharedManager = nullptr;
    }
}

ArmatureDataManager::~ArmatureDataManager() = default;

bool ArmatureDataManager::init() {
    armatureDatas.clear();
    animationDatas.clear();
    textureDatas.clear();
    return true;
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    // operator[] creates an empty record, so getRelativeData finds one even if the file turns out
    // to register nothing.
    relativeDatas[configFilePath];
    // Has to be set before the read: the binary decoder asks isAutoLoadSpriteFile during
    // addDataFromFile to decide whether to load the sheets the file lists.
    autoLoadSpriteFile = true;
    DataReaderHelper::getInstance()->addDataFromFile(configFilePath);
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    relativeDatas[configFilePath];
    autoLoadSpriteFile = false;
    DataReaderHelper::getInstance()->addDataFromFile(configFilePath);
    addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    // A path without a record gets an empty one here; the loops then do nothing and the erase
    // below takes it away again.
    const RelativeData record = relativeDatas[configFilePath];
    // Data is erased by name alone, whichever file put it under that name.
    for (const std::string& name : record.armatures) {
        removeArmatureData(name);
    }
    for (const std::string& name : record.animations) {
        removeAnimationData(name);
    }
    for (const std::string& name : record.textures) {
        removeTextureData(name);
    }
    for (const std::string& sheet : record.plistFiles) {
        if (PlistFrameRegistry* registry = PlistFrameRegistry::getInstance()) {
            registry->removeFramesOfPlist(sheet);
        }
    }
    relativeDatas.erase(configFilePath);
    DataReaderHelper::getInstance()->removeConfigFile(configFilePath);
}

void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* armatureData,
                                          const std::string& configFilePath) {
    // The name goes into the file's record as well as the map, since removal by file works from
    // the record only.
    relativeDatas[configFilePath].armatures.push_back(id);
    armatureDatas.insert(id, armatureData);
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& id) { return armatureDatas.at(id); }

void ArmatureDataManager::removeArmatureData(const std::string& id) { armatureDatas.erase(id); }

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* animationData,
                                           const std::string& configFilePath) {
    relativeDatas[configFilePath].animations.push_back(id);
    animationDatas.insert(id, animationData);
}

AnimationData* ArmatureDataManager::getAnimationData(const std::string& id) { return animationDatas.at(id); }

void ArmatureDataManager::removeAnimationData(const std::string& id) { animationDatas.erase(id); }

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* textureData,
                                         const std::string& configFilePath) {
    relativeDatas[configFilePath].textures.push_back(id);
    textureDatas.insert(id, textureData);
}

TextureData* ArmatureDataManager::getTextureData(const std::string& id) { return textureDatas.at(id); }

void ArmatureDataManager::removeTextureData(const std::string& id) { textureDatas.erase(id); }

void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string& configFilePath) {
    relativeDatas[configFilePath].plistFiles.push_back(plistPath);
    if (PlistFrameRegistry* registry = PlistFrameRegistry::getInstance()) {
        registry->addFramesFromPlist(plistPath, imagePath);
    }
}

const RelativeData* ArmatureDataManager::getRelativeData(const std::string& configFilePath) const {
    // find instead of operator[], so that asking creates no record. The pointer stays valid while
    // other files are added, until this file's record is erased.
    const auto found = relativeDatas.find(configFilePath);
    return found == relativeDatas.end() ? nullptr : &found->second;
}

}  // namespace mirelstudio
