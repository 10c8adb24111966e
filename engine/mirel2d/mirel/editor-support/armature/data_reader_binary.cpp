// The binary tree armature form: the JSON form's members as texts in a tree of nodes. Objects are
// read by member name, armatures and displays partly by position, never past a node's children.
#include <cstring>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_reader_helper.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_view.h"

namespace mirelstudio {
namespace {

// One node of the tree with its loader, with the typed reads of the armature members.
class Node : public BinaryTreeView {
public:
    Node(const BinaryTreeLoader& tree, const BinaryTreeNode* node) : BinaryTreeView(tree, node) {}
    explicit Node(const BinaryTreeView& view) : BinaryTreeView(view) {}

    // Hides the base's child so that the result is a Node again and the typed reads can follow a
    // chain such as json.child(2).child(0).
    Node child(int index) const { return Node(BinaryTreeView::child(index)); }
    Node member(const char* name) const { return Node(BinaryTreeView::member(name)); }

    // Without a value text the field keeps what it held, so the defaults of the data classes stand
    // for members the file leaves out. readFloat and readText follow the same rule.
    template <typename T>
    void readInt(const char* key, T& field) const {
        if (const char* text = member(key).value()) {
            field = static_cast<T>(BinaryTreeLoader::valueToInt(text));
        }
    }
    void readFloat(const char* key, float& field) const {
        if (const char* text = member(key).value()) {
            field = static_cast<float>(mirel2d::utils::atof(text));
        }
    }
    // Unlike the other reads this one writes the field every time: a missing member gives true,
    // and of the texts present only "1" does, so "0" and "true" both give false.
    void readBool(const char* key, bool& field) const {
        const char* text = member(key).value();
        field = text == nullptr || std::strcmp(text, "1") == 0;
    }
    void readText(const char* key, std::string& field) const {
        if (const char* text = member(key).value()) {
            field = text;
        }
    }
};

// For values read by position, where there is no default to keep: a null text gives 0.
float floatOf(const char* text) { return text != nullptr ? static_cast<float>(mirel2d::utils::atof(text)) : 0.0f; }

// Four members by position: a, r, g, b.
void readColor(const Node& color, BaseData* node) {
    // With any other number of members the positions could not be matched to channels, so the
    // colour is left as it was. Within the four, a missing text gives 0 for that channel.
    if (color.isObject() && color.count() == 4) {
        int* channels[] = {&node->a, &node->r, &node->g, &node->b};
        for (int i = 0; i < 4; ++i) {
            const char* text = color.child(i).value();
            *channels[i] = text != nullptr ? BinaryTreeLoader::valueToInt(text) : 0;
        }
    }
}

}  // namespace

// Goes over the root twice: first decoding the data members in file order, then registering the
// sprite sheets. The order in the file matters, as content_scale and the armature version are kept
// in dataInfo and affect only what is decoded after them. A buffer that fails to load, or a root
// that is not an object, registers nothing.
void DataReaderHelper::addDataFromBinary(const unsigned char* bytes, size_t size, DataInfo* dataInfo) {
    BinaryTreeLoader tree;
    if (!tree.readBuffer(bytes, size)) {
        return;
    }
    const Node root(tree, tree.getRootNode());
    if (!root.isObject()) {
        return;
    }
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // Stands until a content_scale member is met, so positions in a file without one are left
    // unscaled.
    dataInfo->contentScale = 1.0f;
    for (int i = 0; i < root.count(); ++i) {
        const Node member = root.child(i);
        const std::string key = member.name();
        if (key == "content_scale") {
            dataInfo->contentScale = floatOf(member.value());
        } else if (key == "armature_data") {
            for (int j = 0; j < member.count(); ++j) {
                // The decoders take the tree and a raw node because Node is local to this source
                // file and cannot appear in their declarations; each wraps the pair in a Node
                // again.
                ArmatureData* armatureData = decodeArmature(tree, member.child(j).raw(), dataInfo);
                manager->addArmatureData(armatureData->name, armatureData, dataInfo->filename);
                // The decoder returned an object holding its creation reference; once the manager
                // has the data, that reference is given up here. The animations and textures
                // below, and the child objects inside the decoders, are handled alike.
                armatureData->release();
            }
        } else if (key == "animation_data") {
            for (int j = 0; j < member.count(); ++j) {
                AnimationData* animationData = decodeAnimation(tree, member.child(j).raw(), dataInfo);
                manager->addAnimationData(animationData->name, animationData, dataInfo->filename);
                animationData->release();
            }
        } else if (key == "texture_data") {
            for (int j = 0; j < member.count(); ++j) {
                TextureData* textureData = decodeTexture(tree, member.child(j).raw());
                manager->addTextureData(textureData->name, textureData, dataInfo->filename);
                textureData->release();
            }
        }
    }
    // False when the caller named its own sheet through the three-argument addArmatureFileInfo;
    // the list in the file is then ignored.
    if (!manager->isAutoLoadSpriteFile() || root.count() == 0) {
        return;
    }
    for (int i = 0; i < root.count(); ++i) {
        const Node member = root.child(i);
        if (std::strcmp(member.name(), "config_file_path") == 0) {
            // Holds pointers to the node texts, not copies, so it has to be used up while tree is
            // alive. A null text is passed on, and addSpriteSheets stops at it.
            std::vector<const char*> sheets;
            for (int j = 0; j < member.count(); ++j) {
                sheets.push_back(member.child(j).value());
            }
            // False skips the particle check, so each entry is registered as a sprite sheet.
            addSpriteSheets(sheets, false, dataInfo);
        }
    }
}

// Reads by position: child 1 is the version, child 2 the name, child 3 the list of bones. The
// caller gets a reference it must release.
ArmatureData* DataReaderHelper::decodeArmature(const Tree& tree, const TreeNode* treeNode, DataInfo* dataInfo) {
    const Node json(tree, treeNode);
    auto* armatureData = new ArmatureData();
    armatureData->init();
    if (const char* version = json.child(1).value()) {
        armatureData->version = floatOf(version);
    }
    // Stored before the bones are decoded, since decodeNode picks the colour layout by it. It
    // stays in dataInfo for the animations that follow, where it decides how frame timing and
    // rotations are read; with several armatures the last one decoded counts.
    dataInfo->dataVersion = armatureData->version;
    if (const char* name = json.child(2).value()) {
        armatureData->name = name;
    }
    const Node bones = json.child(3);
    for (int i = 0; i < bones.count(); ++i) {
        BoneData* boneData = decodeBone(tree, bones.child(i).raw(), dataInfo);
        armatureData->addBoneData(boneData);
        boneData->release();
    }
    return armatureData;
}

BoneData* DataReaderHelper::decodeBone(const Tree& tree, const TreeNode* treeNode, DataInfo* dataInfo) {
    const Node json(tree, treeNode);
    auto* boneData = new BoneData();
    boneData->init();
    // Fills the transform, order and colour members that bones share with frames; only the names
    // and displays are the bone's own.
    decodeNode(boneData, tree, treeNode, dataInfo);
    json.readText("name", boneData->name);
    json.readText("parent", boneData->parentName);
    const Node displays = json.member("display_data");
    for (int i = 0; i < displays.count(); ++i) {
        // Null means the entry did not have the expected layout; it is left out and the bone goes
        // on with the next one.
        if (DisplayData* displayData = decodeBoneDisplay(tree, displays.child(i).raw(), dataInfo)) {
            boneData->addDisplayData(displayData);
            displayData->release();
        }
    }
    return boneData;
}

// Relies on positions: member 0 is the name, member 1 the type, member 2 the skin list of a
// sprite. The plist of a particle is looked up by name.
DisplayData* DataReaderHelper::decodeBoneDisplay(const Tree& tree, const TreeNode* treeNode, DataInfo* dataInfo) {
    const Node json(tree, treeNode);
    const Node typeMember = json.child(1);
    // Checking the name of the second member confirms the layout before the other positions are
    // relied on.
    if (!typeMember.exists() || std::strcmp(typeMember.name(), "displayType") != 0) {
        return nullptr;
    }
    const char* typeText = typeMember.value();
    // A type member without text counts as a sprite.
    const int displayType = typeText != nullptr ? BinaryTreeLoader::valueToInt(typeText) : CS_DISPLAY_SPRITE;
    DisplayData* displayData = nullptr;
    switch (displayType) {
        case CS_DISPLAY_SPRITE: {
            auto* sprite = new SpriteDisplayData();
            if (const char* name = json.child(0).value()) {
                sprite->displayName = name;
            }
            // The skin list holds the transform as its first child. When it is absent,
            // skinTransform keeps its defaults.
            const Node skin = json.child(2).child(0);
            if (skin.exists()) {
                BaseData& transform = sprite->skinTransform;
                skin.readFloat("x", transform.x);
                skin.readFloat("y", transform.y);
                // Only positions are lengths and get scaled; scales are ratios and skews are
                // angles. With a content scale of 0.5, x 40 becomes 20.
                transform.x *= dataInfo->contentScale;
                transform.y *= dataInfo->contentScale;
                skin.readFloat("cX", transform.scaleX);
                skin.readFloat("cY", transform.scaleY);
                skin.readFloat("kX", transform.skewX);
                skin.readFloat("kY", transform.skewY);
            }
            displayData = sprite;
            break;
        }
        case CS_DISPLAY_ARMATURE:
            // The object's own value text is always empty: the name is its first member, as
            // for sprites.
            displayData = new ArmatureDisplayData();
            if (const char* name = json.child(0).value()) {
                displayData->displayName = name;
            }
            break;
        case CS_DISPLAY_PARTICLE:
            displayData = new ParticleDisplayData();
            if (const char* plist = json.member("plist").value()) {
                // The file names the plist relative to itself. baseFilePath is empty or ends in a
                // slash, so "fx/" and "smoke.plist" give "fx/smoke.plist".
                displayData->displayName = dataInfo->baseFilePath + plist;
            }
            break;
        default:
            displayData = new SpriteDisplayData();
            break;
    }
    // Stores the number as read, also in the default case, so a SpriteDisplayData can carry a type
    // outside the three handled above.
    displayData->displayType = displayType;
    return displayData;
}

// Top of a chain of decoders running from animation to movement to movement bone to frame. Each
// returns an object with one reference, which its caller releases after adding it to the parent.
AnimationData* DataReaderHelper::decodeAnimation(const Tree& tree, const TreeNode* treeNode, DataInfo* dataInfo) {
    const Node json(tree, treeNode);
    auto* animationData = new AnimationData();
    json.readText("name", animationData->name);
    const Node movements = json.member("mov_data");
    for (int i = 0; i < movements.count(); ++i) {
        MovementData* movementData = decodeMovement(tree, movements.child(i).raw(), dataInfo);
        animationData->addMovement(movementData);
        movementData->release();
    }
    return animationData;
}

MovementData* DataReaderHelper::decodeMovement(const Tree& tree, const TreeNode* treeNode, DataInfo* dataInfo) {
    const Node json(tree, treeNode);
    auto* movementData = new MovementData();
    json.readText("name", movementData->name);
    // A movement without this member loops, because readBool turns a missing text into true; the
    // members read after it keep their defaults instead.
    json.readBool("lp", movementData->loop);
    json.readInt("drTW", movementData->durationTween);
    json.readInt("to", movementData->durationTo);
    json.readInt("dr", movementData->duration);
    json.readFloat("sc", movementData->scale);
    json.readInt("twE", movementData->tweenEasing);
    const Node bones = json.member("mov_bone_data");
    for (int i = 0; i < bones.count(); ++i) {
        MovementBoneData* movBoneData = decodeMovementBone(tree, bones.child(i).raw(), dataInfo);
        movementData->addMovementBoneData(movBoneData);
        movBoneData->release();
    }
    return movementData;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(const Tree& tree, const TreeNode* treeNode, DataInfo* dataInfo) {
    const Node json(tree, treeNode);
    auto* movBoneData = new MovementBoneData();
    movBoneData->init();
    json.readFloat("dl", movBoneData->delay);
    json.readText("name", movBoneData->name);
    const Node frames = json.member("frame_data");
    for (int i = 0; i < frames.count(); ++i) {
        FrameData* frameData = decodeFrame(tree, frames.child(i).raw(), dataInfo);
        // Must run in file order: for older data the start of a frame is the sum of the durations
        // added before it.
        addFrameByVersion(movBoneData, frameData, dataInfo);
        frameData->release();
    }
    // Comes after the loop because it compares neighbouring frames across the whole list and may
    // append one more.
    finishMovementBone(movBoneData, dataInfo);
    return movBoneData;
}

FrameData* DataReaderHelper::decodeFrame(const Tree& tree, const TreeNode* treeNode, DataInfo* dataInfo) {
    const Node json(tree, treeNode);
    auto* frameData = new FrameData();
    decodeNode(frameData, tree, treeNode, dataInfo);
    // The file stores blend factors as GL numbers, which are converted to the engine's own values.
    // A missing member leaves the default factor in place.
    const auto factor = [&](const char* key, uint32_t& field) {
        if (const char* text = json.member(key).value()) {
            field = static_cast<uint32_t>(
                mirel2d::ConvertGLBlendFactor(static_cast<uint32_t>(BinaryTreeLoader::valueToInt(text))));
        }
    };
    factor("bd_src", frameData->blendFunc.src);
    factor("bd_dst", frameData->blendFunc.dst);
    // Frames tween unless the file says otherwise, since a missing member reads as true.
    json.readBool("tweenFrame", frameData->isTween);
    json.readInt("dI", frameData->displayIndex);
    json.readText("evt", frameData->eventName);
    json.readInt("twE", frameData->tweenEasing);
    // Older files give how long a frame lasts, from which addFrameByVersion works out the index;
    // newer ones give the index itself.
    if (dataInfo->dataVersion < versions::kDurationToIndex) {
        json.readInt("dr", frameData->duration);
    } else {
        json.readInt("fi", frameData->frameIndex);
    }
    const Node params = json.member("twEP");
    if (params.count() > 0) {
        frameData->easingParamCount = params.count();
        // The trailing parentheses zero the array, so a parameter without text stays 0 and the
        // others keep their positions: texts "1", none, "3" give 1, 0, 3. The count is stored
        // beside it because the array does not know its length.
        frameData->easingParams.reset(new float[static_cast<size_t>(params.count())]());
        for (int i = 0; i < params.count(); ++i) {
            if (const char* text = params.child(i).value()) {
                frameData->easingParams[static_cast<size_t>(i)] = floatOf(text);
            }
        }
    }
    return frameData;
}

// Takes no DataInfo: the size and the contour points are kept in the file's own units, without the
// content scale.
TextureData* DataReaderHelper::decodeTexture(const Tree& tree, const TreeNode* treeNode) {
    const Node json(tree, treeNode);
    auto* textureData = new TextureData();
    textureData->init();
    json.readText("name", textureData->name);
    json.readFloat("width", textureData->width);
    json.readFloat("height", textureData->height);
    json.readFloat("pX", textureData->pivotX);
    json.readFloat("pY", textureData->pivotY);
    const Node contours = json.member("contour_data");
    for (int i = 0; i < contours.count(); ++i) {
        ContourData* contourData = decodeContour(tree, contours.child(i).raw());
        textureData->contours.pushBack(contourData);
        contourData->release();
    }
    return textureData;
}

ContourData* DataReaderHelper::decodeContour(const Tree& tree, const TreeNode* treeNode) {
    const Node json(tree, treeNode);
    auto* contourData = new ContourData();
    contourData->init();
    const Node vertices = json.member("vertex");
    // Runs backwards, so points 0, 1, 2 are added as 2, 1, 0 and the contour's winding is
    // reversed. The index is signed so that an empty list, starting at -1, ends the loop at once.
    for (int i = vertices.count() - 1; i >= 0; --i) {
        const Node point = vertices.child(i);
        contourData->addVertex(mirel2d::Vec2(floatOf(point.child(0).value()), floatOf(point.child(1).value())));
    }
    return contourData;
}

// Shared by bones and frames. Needs contentScale and dataVersion to be set in dataInfo beforehand.
void DataReaderHelper::decodeNode(BaseData* node, const Tree& tree, const TreeNode* treeNode, DataInfo* dataInfo) {
    const Node json(tree, treeNode);
    json.readFloat("x", node->x);
    json.readFloat("y", node->y);
    node->x *= dataInfo->contentScale;
    node->y *= dataInfo->contentScale;
    json.readInt("z", node->zOrder);
    json.readFloat("kX", node->skewX);
    json.readFloat("kY", node->skewY);
    json.readFloat("cX", node->scaleX);
    json.readFloat("cY", node->scaleY);
    // From this version on the colour is found by name. Earlier files have it as the first child,
    // recognised by having children of its own, which a plain text member lacks.
    if (dataInfo->dataVersion >= versions::kColorReading) {
        const Node color = json.member("color");
        if (color.exists()) {
            node->hasColor = true;
            readColor(color, node);
        }
    } else if (json.child(0).count() > 0) {
        node->hasColor = true;
        readColor(json.child(0), node);
    }
}

}  // namespace mirelstudio
