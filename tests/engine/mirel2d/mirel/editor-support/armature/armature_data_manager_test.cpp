/*
 * Checks the bookkeeping that ties loaded armature data to the config file it came from. Data is
 * looked up by name across files, while a record for each path lists the names and sheets that
 * path brought in; unloading a path drops whatever its names point to at that moment. The sheet
 * test adds the sprite frame cache and the frame registry, which hold separate references to the
 * same frames. This state lives in singletons, so the fixture's scope destroys the manager and the
 * frame cache after each test.
 */
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/armature/plist_frame_registry.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/armature_files.h"

namespace mirelstudio {
namespace {

using zubo::testing::ArmatureFilesScope;
using zubo::testing::ArmatureFixture;

class ArmatureDataManagerTest : public ::testing::Test {
protected:
    ArmatureFilesScope scope;
    ArmatureDataManager& manager = scope.manager;
};

TEST_F(ArmatureDataManagerTest, OneNameFromTwoFiles) {
    ArmatureData* first = ArmatureData::create();
    ArmatureData* second = ArmatureData::create();
    manager.addArmatureData("hero", first, "a.json");
    manager.addArmatureData("hero", second, "b.json");
    EXPECT_EQ(manager.getArmatureData("hero"), second);
    // The replaced armature is back to the single reference it got from create(), so the manager
    // released its own when second took the name.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(manager.getRelativeData("a.json")->armatures, std::vector<std::string>{"hero"});
    EXPECT_EQ(manager.getRelativeData("b.json")->armatures, std::vector<std::string>{"hero"});
    // Unloading the first file takes the second file's armature of that name with it.
    manager.removeArmatureFileInfo("a.json");
    EXPECT_EQ(manager.getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager.getRelativeData("a.json"), nullptr);
    // The record of b.json outlives the armature it names, so a listed name is no proof that the
    // data is still loaded.
    EXPECT_NE(manager.getRelativeData("b.json"), nullptr);
}

TEST_F(ArmatureDataManagerTest, RecordsOfUnknownAndEmptyPaths) {
    manager.addAnimationData("walk", AnimationData::create());
    manager.addTextureData("arm", TextureData::create());
    // Data added without a path is filed under the empty path, which has a record like any other.
    EXPECT_EQ(manager.getRelativeData("")->animations, std::vector<std::string>{"walk"});
    EXPECT_EQ(manager.getRelativeData("")->textures, std::vector<std::string>{"arm"});
    // Unloading a path that was never loaded neither creates a record nor touches data filed
    // elsewhere.
    manager.removeArmatureFileInfo("never.json");
    EXPECT_EQ(manager.getRelativeData("never.json"), nullptr);
    EXPECT_NE(manager.getAnimationData("walk"), nullptr);
    // Removing by name leaves the record as it was.
    manager.removeTextureData("arm");
    manager.removeTextureData("arm");
    EXPECT_EQ(manager.getTextureData("arm"), nullptr);
    EXPECT_EQ(manager.getRelativeData("")->textures, std::vector<std::string>{"arm"});
}

TEST_F(ArmatureDataManagerTest, AFreshManagerAfterDestruction) {
    manager.addArmatureFileInfo(ArmatureFixture("v05.json"));
    ASSERT_NE(manager.getArmatureData("v05"), nullptr);
    ArmatureDataManager::destroyInstance();
    // The fixture's manager reference dangles from here on, so the checks go through fresh; the
    // scope's destructor later destroys this new instance.
    ArmatureDataManager* fresh = ArmatureDataManager::getInstance();
    EXPECT_EQ(fresh->getArmatureDatas().size(), 0u);
    EXPECT_EQ(fresh->getRelativeData(ArmatureFixture("v05.json")), nullptr);
    // A path left in this list would make the second load below skip the file as already read.
    EXPECT_TRUE(DataReaderHelper::getConfigFileList().empty());
    EXPECT_FALSE(fresh->isAutoLoadSpriteFile());
    fresh->addArmatureFileInfo(ArmatureFixture("v05.json"));
    EXPECT_NE(fresh->getArmatureData("v05"), nullptr);
}

// Sheets made with plistlib and read back by plistutil: the registry holds each listed frame once
// until the sheet is removed or the registry destroyed.
TEST_F(ArmatureDataManagerTest, SheetFramesAreHeldUntilRemoved) {
    const std::string sheet = ArmatureFixture("sheet.plist");
    manager.addSpriteFrameFromFile(sheet, ArmatureFixture("sheet.png"), "file.json");
    mirel2d::SpriteFrame* arm = mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("arm.png");
    ASSERT_NE(arm, nullptr);
    PlistFrameRegistry* registry = PlistFrameRegistry::getInstance();
    EXPECT_EQ(registry->getFramesOfPlist(sheet).size(), 2u);
    const uint32_t held = arm->getReferenceCount();
    registry->retainFramesOfPlist(sheet);
    EXPECT_EQ(arm->getReferenceCount(), held);
    EXPECT_EQ(manager.getRelativeData("file.json")->plistFiles, std::vector<std::string>{sheet});

    // Unloading the file lets go of the cache's and the registry's references.
    arm->retain();
    // The test's own reference, taken just above, keeps arm alive so that its count can still be
    // read after the cache and the registry have dropped theirs.
    const uint32_t before = arm->getReferenceCount();
    manager.removeArmatureFileInfo("file.json");
    EXPECT_EQ(mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("arm.png"), nullptr);
    EXPECT_TRUE(registry->getFramesOfPlist(sheet).empty());
    EXPECT_EQ(arm->getReferenceCount(), before - 2);
    arm->release();

    // Frames the cache lacks are left out; destroying the registry lets go of what it held.
    registry->retainFramesOfPlist(sheet);
    EXPECT_TRUE(registry->getFramesOfPlist(sheet).empty());
    manager.addSpriteFrameFromFile(ArmatureFixture("other.plist"), ArmatureFixture("other.png"));
    mirel2d::SpriteFrame* hand = mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("hand.png");
    ASSERT_NE(hand, nullptr);
    hand->retain();
    const uint32_t withRegistry = hand->getReferenceCount();
    PlistFrameRegistry::destroyInstance();
    // The cache still holds hand, so the count falls by one here, where unloading the file took
    // two.
    EXPECT_EQ(hand->getReferenceCount(), withRegistry - 1);
    hand->release();
}

}  // namespace
}  // namespace mirelstudio
