#include "engine/mirel2d/mirel/editor-support/armature/data_reader_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/armature_files.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/wide_armature_files.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mutation_run.h"

namespace mirelstudio {
namespace {

using zubo::testing::ArmatureFilesScope;
using zubo::testing::ArmatureFixture;
using zubo::testing::CapturedMirelLog;

class ArmatureReaderTest : public ::testing::Test {
protected:
    ArmatureFilesScope scope;
    ArmatureDataManager& manager = scope.manager;
};

FrameData* frameAt(MovementBoneData* track, int index) { return track->getFrameData(index); }

struct FormCase {
    const char* file;
    bool json;
};

// One Python table written as JSON (json) and as a binary tree (struct, zlib), read by both forms.
TEST_F(ArmatureReaderTest, JsonAndBinaryFormsOfOneTable) {
    for (const FormCase& form : {FormCase{"hero.json", true}, FormCase{"hero.csb", false}}) {
        SCOPED_TRACE(form.file);
        CapturedMirelLog log;
        const std::string path = ArmatureFixture(form.file);
        manager.addArmatureFileInfo(path);

        ArmatureData* armature = manager.getArmatureData("hero");
        ASSERT_NE(armature, nullptr);
        EXPECT_FLOAT_EQ(armature->version, 0.2f);
        BoneData* body = armature->getBoneData("body");
        ASSERT_NE(body, nullptr);
        // Positions times the content scale 2.
        EXPECT_EQ(body->x, 6);
        EXPECT_EQ(body->y, 8);
        EXPECT_EQ(body->zOrder, 2);
        EXPECT_EQ(body->skewX, 0.25f);
        EXPECT_EQ(body->skewY, -0.25f);
        EXPECT_EQ(body->scaleX, 1.5f);
        EXPECT_EQ(body->scaleY, 0.5f);
        EXPECT_EQ(armature->getBoneData("arm")->parentName, "body");
        EXPECT_EQ(body->parentName, "");

        ASSERT_EQ(body->displays.size(), 3u);
        auto* sprite = dynamic_cast<SpriteDisplayData*>(body->getDisplayData(0));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->displayName, "arm.png");
        EXPECT_EQ(sprite->skinTransform.x, 3);
        EXPECT_EQ(sprite->skinTransform.y, -4);
        EXPECT_EQ(sprite->skinTransform.scaleX, 0.5f);
        EXPECT_EQ(sprite->skinTransform.scaleY, 2);
        // A skin without skews: 1.0 in JSON, the initial 0 in the binary form.
        EXPECT_EQ(sprite->skinTransform.skewX, form.json ? 1.0f : 0.0f);
        EXPECT_EQ(sprite->skinTransform.skewY, form.json ? 1.0f : 0.0f);
        EXPECT_EQ(body->getDisplayData(1)->displayType, CS_DISPLAY_ARMATURE);
        EXPECT_EQ(body->getDisplayData(1)->displayName, "weapon");
        EXPECT_EQ(body->getDisplayData(2)->displayType, CS_DISPLAY_PARTICLE);
        EXPECT_EQ(body->getDisplayData(2)->displayName, ArmatureFixture("fire.plist"));

        AnimationData* animation = manager.getAnimationData("hero");
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"walk", "idle"}));
        MovementData* walk = animation->getMovement("walk");
        EXPECT_EQ(walk->duration, 8);
        EXPECT_EQ(walk->scale, 2);
        EXPECT_EQ(walk->durationTo, 4);
        EXPECT_EQ(walk->durationTween, 16);
        EXPECT_FALSE(walk->loop);
        EXPECT_EQ(walk->tweenEasing, 3);
        // "sc" without "dr": ignored by JSON alone.
        EXPECT_EQ(animation->getMovement("idle")->scale, form.json ? 1.0f : 3.0f);
        EXPECT_TRUE(animation->getMovement("idle")->loop);

        // Version 0.2: durations 3 and 5 give indices 0 and 3, a copy of the last at 8.
        MovementBoneData* track = walk->getMovementBoneData("body");
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->delay, 0.25f);
        ASSERT_EQ(track->frames.size(), 3u);
        EXPECT_EQ(track->duration, 8);
        EXPECT_EQ(frameAt(track, 0)->frameIndex, 0);
        EXPECT_EQ(frameAt(track, 1)->frameIndex, 3);
        EXPECT_EQ(frameAt(track, 2)->frameIndex, 8);
        // Below 1.0 the first frame turns to within half a turn of the second.
        EXPECT_FLOAT_EQ(frameAt(track, 0)->skewX, kUnwrapped);
        EXPECT_FLOAT_EQ(frameAt(track, 0)->skewY, kUnwrappedUp);
        EXPECT_EQ(frameAt(track, 1)->skewX, -3.0f);

        FrameData* first = frameAt(track, 0);
        EXPECT_EQ(first->eventName, "step");
        EXPECT_FALSE(first->isTween);
        ASSERT_EQ(first->easingParamCount, 3);
        EXPECT_FLOAT_EQ(first->easingParams[1], 0.2f);
        // No factors in the file: GL's 770 and 771 converted in JSON, the initial pair in binary.
        const mirel2d::BlendFunc converted{static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(770)),
                                           static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(771))};
        EXPECT_EQ(first->blendFunc, form.json ? converted : mirel2d::BlendFunc::ALPHA_PREMULTIPLIED);
        // Below 1.1 the binary form takes a first member with members as the colour; JSON does not.
        EXPECT_EQ(first->hasColor, !form.json);
        if (!form.json) {
            EXPECT_EQ(first->getColor(), mirel2d::Color4B(20, 30, 40, 10));
        }

        FrameData* closing = frameAt(track, 2);
        EXPECT_EQ(closing->displayIndex, 1);
        EXPECT_EQ(closing->tweenEasing, 5);
        EXPECT_EQ(closing->skewX, -3.0f);
        EXPECT_EQ(closing->blendFunc, (mirel2d::BlendFunc{static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(1)),
                                                          static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(0))}));

        TextureData* texture = manager.getTextureData("arm");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width, 10);
        EXPECT_EQ(texture->height, 20);
        EXPECT_EQ(texture->pivotX, 0.25f);
        EXPECT_EQ(texture->pivotY, 0.75f);
        ASSERT_EQ(texture->contours.size(), 1u);
        EXPECT_EQ(texture->getContourData(0)->getVertexList(), (std::vector<mirel2d::Vec2>{{1, 1}, {1, 0}, {0, 0}}));

        // The sheet list: JSON skips the particle list; the null entry ends both with a line.
        const RelativeData* record = manager.getRelativeData(path);
        ASSERT_NE(record, nullptr);
        std::vector<std::string> sheets{ArmatureFixture("sheet.plist")};
        if (!form.json) {
            sheets.push_back(ArmatureFixture("fire.plist"));
        }
        EXPECT_EQ(record->plistFiles, sheets);
        EXPECT_EQ(log.Count("load CONFIG_FILE_PATH error."), 1u);
        EXPECT_NE(mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("leg.png"), nullptr);
        EXPECT_EQ(record->armatures, std::vector<std::string>{"hero"});
        EXPECT_EQ(record->animations, std::vector<std::string>{"hero"});
        EXPECT_EQ(record->textures, std::vector<std::string>{"arm"});

        manager.removeArmatureFileInfo(path);
        EXPECT_EQ(manager.getArmatureData("hero"), nullptr);
        EXPECT_EQ(mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("leg.png"), nullptr);
    }
}

// Which extensions read which form, whatever their case (the engine's file utilities hand paths on
// lower-cased), and the byte-order mark.
TEST_F(ArmatureReaderTest, ExtensionsAndTheByteOrderMark) {
    const std::pair<const char*, bool> cases[] = {{"hero.ExportJson", true},
                                                  {"hero.exportjson", true},
                                                  {"hero_bom.json", true},
                                                  {"hero.JSON", true},
                                                  {"hero.txt", false}};
    for (const auto& [file, read] : cases) {
        const std::string path = ArmatureFixture(file);
        manager.addArmatureFileInfo(path);
        EXPECT_EQ(manager.getArmatureData("hero") != nullptr, read) << file;
        EXPECT_EQ(manager.getRelativeData(path)->armatures.size(), read ? 1u : 0u) << file;
        manager.removeArmatureFileInfo(path);
    }
}

TEST_F(ArmatureReaderTest, AFileIsReadOnceUntilRemoved) {
    const std::string path = ArmatureFixture("v05.json");
    manager.addArmatureFileInfo(path);
    manager.addArmatureFileInfo(path);
    EXPECT_EQ(manager.getRelativeData(path)->armatures, std::vector<std::string>{"v05"});
    EXPECT_EQ(DataReaderHelper::getConfigFileList(), std::vector<std::string>{path});
    manager.removeArmatureFileInfo(path);
    EXPECT_EQ(manager.getArmatureData("v05"), nullptr);
    EXPECT_TRUE(DataReaderHelper::getConfigFileList().empty());
    manager.addArmatureFileInfo(path);
    EXPECT_NE(manager.getArmatureData("v05"), nullptr);
}

struct VersionCase {
    const char* file;
    const char* animation;
    std::vector<int> indices;
    float firstSkew;
};

// The data version of the armature read last steers the frames that follow it.
TEST_F(ArmatureReaderTest, VersionRulesOfBothForms) {
    const VersionCase cases[] = {
        // 0.5: indices as written, rotations unwrapped, no closing frame.
        {"v05.json", "v05", {0, 10}, kUnwrapped},
        {"v05.csb", "v05", {0, 10}, kUnwrapped},
        // 1.0: nothing changes.
        {"v10.json", "v10", {0, 10}, 3.0f},
        {"v10.csb", "v10", {0, 10}, 3.0f},
        // No version: 0.1, so durations 2 and 2 give 0, 2 and the copy at 4.
        {"noversion.json", "plain", {0, 2, 4}, 0},
        // Animations ahead of the armatures: the binary form reads them at 0.1 too.
        {"animfirst.csb", "late", {0, 2, 5}, 0},
        {"animfirst.json", "late", {7, 9}, 0},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.file);
        manager.addArmatureFileInfo(ArmatureFixture(c.file));
        AnimationData* animation = manager.getAnimationData(c.animation);
        ASSERT_NE(animation, nullptr);
        MovementBoneData* track = animation->getMovement(animation->movementNames.at(0))->getMovementBoneData("body");
        ASSERT_NE(track, nullptr);
        std::vector<int> indices;
        for (FrameData* frame : track->frames) {
            indices.push_back(frame->frameIndex);
        }
        EXPECT_EQ(indices, c.indices);
        EXPECT_FLOAT_EQ(track->getFrameData(0)->skewX, c.firstSkew);
        manager.removeArmatureFileInfo(ArmatureFixture(c.file));
    }
    EXPECT_FLOAT_EQ(ArmatureData::create()->version, 0.1f);
}

// The colour member from 1.1 on; below it the bone's "color" is not read.
TEST_F(ArmatureReaderTest, ColourMemberFromVersionOnePointOne) {
    const std::pair<const char*, bool> cases[] = {
        {"v10.json", false}, {"v10.csb", false}, {"v11.json", true}, {"v11.csb", true}};
    for (const auto& [file, coloured] : cases) {
        manager.addArmatureFileInfo(ArmatureFixture(file));
        const std::string name = std::string(file).substr(0, 3);
        BoneData* body = manager.getArmatureData(name)->getBoneData("body");
        EXPECT_EQ(body->hasColor, coloured) << file;
        if (coloured) {
            EXPECT_EQ(body->getColor(), mirel2d::Color4B(2, 3, 4, 1)) << file;
        }
    }
}

TEST_F(ArmatureReaderTest, SheetListsFollowTheLoadingSwitch) {
    // The three-argument form turns the file's own list off and adds the named sheet alone.
    const std::string path = ArmatureFixture("hero.json");
    manager.addArmatureFileInfo(ArmatureFixture("other.png"), ArmatureFixture("other.plist"), path);
    EXPECT_FALSE(manager.isAutoLoadSpriteFile());
    EXPECT_EQ(manager.getRelativeData(path)->plistFiles, std::vector<std::string>{ArmatureFixture("other.plist")});
    EXPECT_EQ(mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("leg.png"), nullptr);
    EXPECT_NE(mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("hand.png"), nullptr);
    // A file already read still adds the named sheet.
    manager.addArmatureFileInfo(ArmatureFixture("sheet.png"), ArmatureFixture("sheet.plist"), path);
    EXPECT_NE(mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("leg.png"), nullptr);
    EXPECT_EQ(manager.getRelativeData(path)->armatures.size(), 1u);
}

TEST_F(ArmatureReaderTest, BadJsonIsReportedAndRegistersNothing) {
    CapturedMirelLog log;
    DataInfo info;
    DataReaderHelper::addDataFromJson(R"({"armature_data": [{"name": "x"}, })", &info);
    EXPECT_TRUE(log.Contains("GetParseError "));
    EXPECT_EQ(manager.getArmatureData("x"), nullptr);
    // A root that is no object registers nothing and says nothing more.
    log.Clear();
    DataReaderHelper::addDataFromJson("[1, 2]", &info);
    DataReaderHelper::addDataFromXml("not xml at all", &info);
    DataReaderHelper::addDataFromBinary(reinterpret_cast<const unsigned char*>("tree"), 4, &info);
    EXPECT_TRUE(manager.getArmatureDatas().size() == 0 && log.Entries().empty());
}

constexpr float kRadian = static_cast<float>(M_PI / 180);

float turnDistance(float a, float b) {
    const double d = std::remainder(static_cast<double>(a) - b, 2 * M_PI);
    return static_cast<float>(std::fabs(d));
}

// XML files checked with xmllint; the relative frames against numpy's product with the parent's
// inverse (skews compared modulo whole turns, which the unwrapping adds).
TEST_F(ArmatureReaderTest, XmlFormOfTheOlderEditor) {
    const std::string path = ArmatureFixture("old.xml");
    manager.addArmatureFileInfo(ArmatureFixture("sheet.png"), ArmatureFixture("sheet.plist"), path);

    ArmatureData* armature = manager.getArmatureData("old");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(manager.getArmatureDatas().size(), 1u);
    EXPECT_EQ(armature->bones.size(), 2u);
    BoneData* root = armature->getBoneData("root");
    EXPECT_EQ(root->zOrder, 1);
    ASSERT_EQ(root->displays.size(), 2u);
    EXPECT_EQ(root->getDisplayData(0)->displayType, CS_DISPLAY_SPRITE);
    EXPECT_EQ(root->getDisplayData(0)->displayName, "root.png");
    EXPECT_EQ(root->getDisplayData(1)->displayType, CS_DISPLAY_ARMATURE);
    EXPECT_EQ(armature->getBoneData("child")->parentName, "root");

    // Animations naming no armature, and elements without names, are left out.
    EXPECT_EQ(manager.getAnimationDatas().size(), 1u);
    AnimationData* animation = manager.getAnimationData("old");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"run", "ease2", "ease5"}));
    MovementData* run = animation->getMovement("run");
    EXPECT_EQ(run->duration, 9);
    EXPECT_EQ(run->durationTo, 2);
    EXPECT_EQ(run->durationTween, 18);
    EXPECT_FALSE(run->loop);
    EXPECT_EQ(run->scale, 1);
    // "twE": NaN, 2 and 5 give 0, 3 and 5.
    EXPECT_EQ(run->tweenEasing, 0);
    EXPECT_EQ(animation->getMovement("ease2")->tweenEasing, 3);
    EXPECT_EQ(animation->getMovement("ease5")->tweenEasing, 5);
    EXPECT_EQ(run->boneMovements.size(), 2u);

    MovementBoneData* child = run->getMovementBoneData("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->scale, 2);
    // "dl" 3, 0 and -1 give 2, 0 and -1; the repeated "child" element is skipped.
    EXPECT_EQ(child->delay, 2);
    EXPECT_EQ(run->getMovementBoneData("root")->delay, 0);
    MovementBoneData* eased = animation->getMovement("ease2")->getMovementBoneData("root");
    EXPECT_EQ(eased->delay, -1);
    // After a repeated bone only bone elements are read: the "x" element names no movement bone.
    EXPECT_EQ(animation->getMovement("ease2")->boneMovements.size(), 1u);
    // "kX" and "kY" 90: a quarter turn, skewY with the opposite sign.
    EXPECT_FLOAT_EQ(eased->getFrameData(0)->skewX, static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(eased->getFrameData(0)->skewY, static_cast<float>(-M_PI / 2));
    EXPECT_EQ(eased->getFrameData(0)->tweenEasing, 3);

    // "dr" 2, 3 and 4: indices 0, 2, 5, a copy at 9.
    ASSERT_EQ(child->frames.size(), 4u);
    EXPECT_EQ(child->duration, 9);
    std::vector<int> indices;
    for (FrameData* frame : child->frames) {
        indices.push_back(frame->frameIndex);
    }
    EXPECT_EQ(indices, (std::vector<int>{0, 2, 5, 9}));
    EXPECT_EQ(child->getFrameData(3)->duration, 4);

    // Each child frame against the parent frame covering its start: the first, the first, the second.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        FrameData* frame = child->getFrameData(i);
        EXPECT_NEAR(frame->x, kChildInParent[i][0], 1e-4);
        EXPECT_NEAR(frame->y, kChildInParent[i][1], 1e-4);
        EXPECT_LT(turnDistance(frame->skewX, kChildInParent[i][2]), 1e-4);
        EXPECT_LT(turnDistance(frame->skewY, kChildInParent[i][3]), 1e-4);
        EXPECT_NEAR(frame->scaleX, kChildInParent[i][4], 1e-5);
        EXPECT_NEAR(frame->scaleY, kChildInParent[i][5], 1e-5);
    }

    FrameData* first = child->getFrameData(0);
    EXPECT_EQ(first->tweenEasing, 3);
    EXPECT_EQ(first->zOrder, 4);
    EXPECT_EQ(first->extraTurns, 1);
    EXPECT_EQ(first->displayIndex, 1);
    EXPECT_EQ(first->eventName, "hit");
    EXPECT_EQ(first->movementName, "swing");
    EXPECT_EQ(first->soundName, "s.wav");
    EXPECT_EQ(first->soundEffectName, "e.wav");
    EXPECT_EQ(first->blendFunc, mirel2d::BlendFunc::ALPHA_PREMULTIPLIED);
    // 2.55 x multiplier + offset, the offset 100 and the multiplier 0 when absent.
    EXPECT_TRUE(first->hasColor);
    EXPECT_EQ(first->a, 255);
    EXPECT_EQ(first->r, 50);
    EXPECT_EQ(first->g, 61);
    EXPECT_EQ(first->b, 100);
    FrameData* second = child->getFrameData(1);
    EXPECT_EQ(second->tweenEasing, 5);
    EXPECT_FALSE(second->isTween);
    EXPECT_TRUE(second->hasColor);
    EXPECT_EQ(second->getColor(), mirel2d::Color4B(100, 100, 100, 100));

    // A bone without a parent keeps its frames in armature space: y negated, degrees to radians.
    FrameData* rootFrame = run->getMovementBoneData("root")->getFrameData(0);
    EXPECT_EQ(rootFrame->x, 1);
    EXPECT_EQ(rootFrame->y, -2);
    EXPECT_FLOAT_EQ(rootFrame->skewX, 45 * kRadian);
    EXPECT_FLOAT_EQ(rootFrame->skewY, -45 * kRadian);

    TextureData* texture = manager.getTextureData("arm");
    ASSERT_NE(texture, nullptr);
    EXPECT_FLOAT_EQ(texture->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(texture->pivotY, 0.75f);
    EXPECT_EQ(texture->width, 0);
    EXPECT_EQ(texture->getContourData(0)->getVertexList(), (std::vector<mirel2d::Vec2>{{0, 0}, {1, -2}, {3, 4}}));
    // A texture without a size keeps the centre.
    EXPECT_EQ(manager.getTextureData("flat")->pivotX, 0.5f);
    EXPECT_EQ(manager.getTextureData("flat")->pivotY, 0.5f);
    EXPECT_EQ(manager.getRelativeData(path)->plistFiles, std::vector<std::string>{ArmatureFixture("sheet.plist")});
}

// "mirel2d_" names from version 2.0 on; without a root version the older names.
// An element of 40,000 attributes is refused, with the file's name, before the parser compares each
// with all before it; nothing of the file is registered.
TEST_F(ArmatureReaderTest, CrowdedXmlElementIsRefused) {
    std::string text = "<skeleton version=\"2.0\">\n<armatures><armature name=\"crowded\"";
    for (int i = 0; i < 40000; ++i) {
        text += " a" + std::to_string(i) + "='1'";
    }
    text += "/></armatures></skeleton>";
    const std::string path = (std::filesystem::temp_directory_path() / "zubo_crowded_armature.xml").string();
    std::ofstream(path, std::ios::binary) << text;
    CapturedMirelLog log;
    manager.addArmatureFileInfo(path);
    std::filesystem::remove(path);
    EXPECT_EQ(manager.getArmatureData("crowded"), nullptr);
    EXPECT_TRUE(log.Contains("armature file " + path +
                             ": An element holds more attributes than the documents may row 2 col 12"));
}

TEST_F(ArmatureReaderTest, XmlNamesByVersion) {
    for (const char* file : {"new.xml", "noversion.xml"}) {
        manager.addArmatureFileInfo(ArmatureFixture("sheet.png"), ArmatureFixture("sheet.plist"),
                                    ArmatureFixture(file));
    }
    FrameData* frame = manager.getAnimationData("new")->getMovement("m")->getMovementBoneData("root")->getFrameData(0);
    EXPECT_EQ(frame->x, 7);
    EXPECT_EQ(frame->y, -3);
    EXPECT_FLOAT_EQ(manager.getTextureData("tex")->pivotX, 0.25f);
    EXPECT_FLOAT_EQ(manager.getTextureData("tex")->pivotY, 0.25f);
    EXPECT_EQ(manager.getAnimationData("nv")->getMovement("m")->getMovementBoneData("root")->getFrameData(0)->x, 2);
}

// The pairing walk of child frames over a parent's frames, one parent frame at a time: a
// missing duration (nullopt) keeps the one before it.
std::vector<int> walkedPairs(const std::vector<std::optional<int>>& parent, const std::vector<int>& child) {
    std::vector<int> pairs;
    int64_t total = 0;
    int64_t start = 0;
    int duration = 0;
    size_t cursor = 0;
    int current = -1;
    for (const int length : child) {
        while (cursor < parent.size() && (current < 0 || total < start || total >= start + duration)) {
            start += duration;
            current = static_cast<int>(cursor++);
            duration = parent[static_cast<size_t>(current)].value_or(duration);
        }
        pairs.push_back(current);
        total += length;
    }
    return pairs;
}

// A movement bone element: frames with the given durations, each parent frame placed at x =
// its position + 1 so that a child's frame, at x 0 in armature space, tells its parent frame by
// its x of -(position + 1).
std::string movementBone(const std::string& name, const std::vector<std::optional<int>>& durations, bool placed) {
    std::string out = "<b name=\"" + name + "\">";
    for (size_t i = 0; i < durations.size(); ++i) {
        out += "<f";
        if (placed) {
            out += " x=\"" + std::to_string(i + 1) + "\"";
        }
        if (durations[i]) {
            out += " dr=\"" + std::to_string(*durations[i]) + "\"";
        }
        out += "/>";
    }
    return out + "</b>";
}

std::vector<int> pairedParentFrames(MovementBoneData* track) {
    std::vector<int> pairs;
    // The last frame is the closing copy.
    for (size_t i = 0; i + 1 < track->frames.size(); ++i) {
        pairs.push_back(-static_cast<int>(std::lround(track->getFrameData(static_cast<int>(i))->x)) - 1);
    }
    return pairs;
}

// Child frames pair with the parent frame the walk reaches, for parents with zero, negative and
// missing durations and children whose time goes back; and a parent of 20,000 frames under
// 20,000 children reads in time proportional to the file, each child's last frame reaching the
// parent's last frame.
TEST_F(ArmatureReaderTest, XmlChildFramesPairWithTheWalksParentFrame) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 8);
    std::uniform_int_distribution<int> duration(-3, 6);
    struct Case {
        std::vector<std::optional<int>> parent;
        std::vector<int> child;
    };
    std::vector<Case> cases = {
        {{4, 5}, {2, 3, 4}}, {{}, {1, 2}}, {{0, 0, 3}, {1, 1, 1, 1}}, {{2, std::nullopt, 2}, {3, 2, 9}}};
    while (cases.size() < 300) {
        Case c;
        for (int i = length(random); i > 0; --i) {
            const int d = duration(random);
            c.parent.push_back(d == 6 ? std::optional<int>() : std::optional<int>(d));
        }
        for (int i = 1 + length(random); i > 0; --i) {
            c.child.push_back(duration(random));
        }
        cases.push_back(std::move(c));
    }
    std::string text =
        "<skeleton><armatures><armature name=\"w\"><b name=\"p\"/><b name=\"c\" parent=\"p\"/>"
        "</armature></armatures><animations><animation name=\"w\">";
    for (size_t k = 0; k < cases.size(); ++k) {
        text += "<mov name=\"m" + std::to_string(k) + "\">" + movementBone("p", cases[k].parent, true) +
                movementBone("c", {cases[k].child.begin(), cases[k].child.end()}, false) + "</mov>";
    }
    text += "</animation></animations></skeleton>";
    constexpr int kWide = 20000;
    for (const std::string& file : {text, zubo::testing::WideParentXml(kWide)}) {
        DataInfo info;
        DataReaderHelper::addDataFromXml(file, &info);
    }

    AnimationData* animation = manager.getAnimationData("w");
    ASSERT_NE(animation, nullptr);
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        MovementData* movement = animation->getMovement("m" + std::to_string(k));
        ASSERT_NE(movement, nullptr);
        const std::vector<int> expected = walkedPairs(cases[k].parent, cases[k].child);
        EXPECT_EQ(pairedParentFrames(movement->getMovementBoneData("c")), expected);
    }
    MovementData* wide = manager.getAnimationData("wide")->getMovement("m");
    ASSERT_EQ(wide->boneMovements.size(), static_cast<size_t>(kWide + 1));
    for (int i = 0; i < kWide; ++i) {
        ASSERT_EQ(pairedParentFrames(wide->getMovementBoneData("c" + std::to_string(i))),
                  (std::vector<int>{0, kWide - 1}))
            << i;
    }
}

// A list in an object of many members costs its elements, not its elements times the members:
// 40,000 points under a contour of 40,000 other members, in the reversed order the editor writes.
TEST_F(ArmatureReaderTest, JsonListsInWideObjectsReadWhole) {
    constexpr int kCount = 40000;
    const std::string text = zubo::testing::WideContourJson(kCount);
    DataInfo info;
    DataReaderHelper::addDataFromJson(text, &info);
    TextureData* texture = manager.getTextureData("t");
    ASSERT_NE(texture, nullptr);
    const std::vector<mirel2d::Vec2>& points = texture->getContourData(0)->getVertexList();
    ASSERT_EQ(points.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(points.front(), mirel2d::Vec2(kCount - 1, 1));
    EXPECT_EQ(points.back(), mirel2d::Vec2(0, 1));
}

std::string fileText(const std::string& name) {
    std::ifstream in(ArmatureFixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every truncation and every byte set to three values, in each form, under AddressSanitizer and
// UBSan and the memory ceiling: whatever is registered, nothing is read wrongly.
TEST_F(ArmatureReaderTest, MutatedFilesOfEveryFormReadSafely) {
    struct Form {
        const char* file;
        void (*read)(const std::string&, DataInfo*);
    };
    const Form forms[] = {
        {"hero.json", [](const std::string& text, DataInfo* info) { DataReaderHelper::addDataFromJson(text, info); }},
        {"old.xml", [](const std::string& text, DataInfo* info) { DataReaderHelper::addDataFromXml(text, info); }},
        {"v05.csb",
         [](const std::string& text, DataInfo* info) {
             DataReaderHelper::addDataFromBinary(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                                 info);
         }},
        {"hero.csb",
         [](const std::string& text, DataInfo* info) {
             DataReaderHelper::addDataFromBinary(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                                 info);
         }},
    };
    CapturedMirelLog quiet;
    for (const Form& form : forms) {
        const std::string original = fileText(form.file);
        ASSERT_FALSE(original.empty()) << form.file;
        std::vector<std::string> inputs;
        for (size_t size = 0; size < original.size(); ++size) {
            inputs.push_back(original.substr(0, size));
        }
        for (size_t at = 0; at < original.size(); ++at) {
            for (char value : {'\0', '\x7f', '9'}) {
                std::string mutated = original;
                mutated[at] = value;
                inputs.push_back(mutated);
            }
        }
        for (const std::string& input : inputs) {
            DataInfo info;
            form.read(input, &info);
        }
        mirelstudio::ArmatureDataManager::getInstance()->init();
    }
}

}  // namespace
}  // namespace mirelstudio
