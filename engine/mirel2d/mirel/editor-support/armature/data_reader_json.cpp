// The JSON armature form: members read by name through the value helper, missing or null ones
// taking their defaults.
#include <rapidjson/error/en.h>

#include <span>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_reader_helper.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"

namespace mirelstudio {
namespace {

// Builds armature, animation and texture objects from a JSON text and registers each with the data
// manager under the file's name. addDataFromJson parses the text, stores the content scale in the
// shared DataInfo and then walks the armature, animation and texture lists in that order. Each
// decoder makes one object, hands the nested lists to the decoder a level below, attaches the
// results and releases its own reference. The order matters: decodeArmature writes the data
// version that decodeNode and decodeFrame later consult for the animations. Sprite sheets come
// last, and only when the manager loads them automatically.
constexpr uint32_t kGlSrcAlpha = 770;
constexpr uint32_t kGlOneMinusSrcAlpha = 771;

const JsonValueHelper& helper() { return *JsonValueHelper::getInstance(); }

// A null from the helper becomes an empty string, because building a std::string from a null
// pointer is undefined behaviour.
std::string text(const rapidjson::Value& json, const char* key) {
    const char* value = helper().getStringValue_json(json, key);
    return value != nullptr ? value : std::string();
}

// The list under the key, looked up once: a lookup walks the object's members, so a lookup an
// element would cost the object's size for each of them. Empty for no list.
std::span<const rapidjson::Value> listOf(const rapidjson::Value& json, const char* key) {
    const rapidjson::Value& list = helper().getSubDictionary_json(json, key);
    if (!list.IsArray()) {
        return {};
    }
    // The span views the document's own array and copies nothing, so it is valid only while the
    // parsed document lives and stays unchanged.
    return {list.Begin(), list.Size()};
}

}  // namespace

void DataReaderHelper::addDataFromJson(const std::string& fileContent, DataInfo* dataInfo) {
    size_t start = 0;
    // These three bytes are the UTF-8 byte order mark, which is no part of JSON's grammar; they
    // are cut off before the text reaches the parser.
    if (fileContent.size() >= 3 && fileContent.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        start = 3;
    }
    rapidjson::Document json;
    // A text that fails to parse is logged and dropped before the first registration, so a broken
    // file leaves no partial data in the manager.
    if (!JsonValueHelper::parse(json, fileContent.substr(start))) {
        mirel2d::logWithLevel(0, "GetParseError %s\n", rapidjson::GetParseError_En(json.GetParseError()));
        return;
    }
    // Must be stored before the first decoder runs, since decodeNode and the skin transform
    // multiply their positions by it. With a scale of 2, an x of 15 becomes 30.
    dataInfo->contentScale = helper().getFloatValue_json(json, "content_scale", 1.0f);
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();

    for (const rapidjson::Value& entry : listOf(json, "armature_data")) {
        ArmatureData* armatureData = decodeArmature(entry, dataInfo);
        manager->addArmatureData(armatureData->name, armatureData, dataInfo->filename);
        // Gives up the reference that came with new; from here on the object lives through the
        // reference the manager holds. The same pattern follows every add in this form.
        armatureData->release();
    }
    // Animations are read under the version left by the last armature in the list above. With
    // armatures of versions 0.2 and 1.0 in that order, every animation here follows the rules for
    // 1.0.
    for (const rapidjson::Value& entry : listOf(json, "animation_data")) {
        AnimationData* animationData = decodeAnimation(entry, dataInfo);
        manager->addAnimationData(animationData->name, animationData, dataInfo->filename);
        animationData->release();
    }
    for (const rapidjson::Value& entry : listOf(json, "texture_data")) {
        TextureData* textureData = decodeTexture(entry);
        manager->addTextureData(textureData->name, textureData, dataInfo->filename);
        textureData->release();
    }

    if (!manager->isAutoLoadSpriteFile()) {
        return;
    }
    std::vector<const char*> sheets;
    for (const rapidjson::Value& entry : listOf(json, "config_file_path")) {
        // An entry that isn't a string is passed on as null and not dropped, because
        // addSpriteSheets ends the list at a null. In a list of "a", 5, "b" the third is not
        // reached. The pointers lead into the document, which outlives the call.
        sheets.push_back(entry.IsString() ? entry.GetString() : nullptr);
    }
    addSpriteSheets(sheets, true, dataInfo);
}

ArmatureData* DataReaderHelper::decodeArmature(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* armatureData = new ArmatureData();
    armatureData->init();
    armatureData->name = text(json, "name");
    armatureData->version = helper().getFloatValue_json(json, "version", 0.1f);
    // Set ahead of the bones, because decodeNode picks the place of a bone's colour by this
    // version.
    dataInfo->dataVersion = armatureData->version;

    for (const rapidjson::Value& entry : listOf(json, "bone_data")) {
        BoneData* boneData = decodeBone(entry, dataInfo);
        armatureData->addBoneData(boneData);
        boneData->release();
    }
    return armatureData;
}

BoneData* DataReaderHelper::decodeBone(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* boneData = new BoneData();
    boneData->init();
    decodeNode(boneData, json, dataInfo);
    boneData->name = text(json, "name");
    boneData->parentName = text(json, "parent");

    for (const rapidjson::Value& entry : listOf(json, "display_data")) {
        DisplayData* displayData = decodeBoneDisplay(entry, dataInfo);
        boneData->addDisplayData(displayData);
        displayData->release();
    }
    return boneData;
}

DisplayData* DataReaderHelper::decodeBoneDisplay(const rapidjson::Value& json, DataInfo* dataInfo) {
    const int displayType = helper().getIntValue_json(json, "displayType", CS_DISPLAY_SPRITE);
    DisplayData* displayData = nullptr;
    switch (displayType) {
        case CS_DISPLAY_SPRITE: {
            auto* sprite = new SpriteDisplayData();
            sprite->displayName = text(json, "name");
            const rapidjson::Value& skin = helper().getDictionaryFromArray_json(json, "skin_data", 0);
            // Only the first entry of skin_data is looked at. Without one the sprite keeps the
            // transform its constructor gave it.
            if (skin.IsObject()) {
                BaseData& transform = sprite->skinTransform;
                transform.x = helper().getFloatValue_json(skin, "x") * dataInfo->contentScale;
                transform.y = helper().getFloatValue_json(skin, "y") * dataInfo->contentScale;
                transform.scaleX = helper().getFloatValue_json(skin, "cX", 1.0f);
                transform.scaleY = helper().getFloatValue_json(skin, "cY", 1.0f);
                transform.skewX = helper().getFloatValue_json(skin, "kX", 1.0f);
                transform.skewY = helper().getFloatValue_json(skin, "kY", 1.0f);
            }
            displayData = sprite;
            break;
        }
        case CS_DISPLAY_ARMATURE:
            displayData = new ArmatureDisplayData();
            displayData->displayName = text(json, "name");
            break;
        case CS_DISPLAY_PARTICLE:
            displayData = new ParticleDisplayData();
            // The particle's name is a path relative to the armature file, so the file's directory
            // is put in front; the other display types keep their names as written.
            displayData->displayName = dataInfo->baseFilePath + text(json, "plist");
            break;
        default:
            // An unknown type still yields an object, with no name read, so decodeBone can add the
            // result without a null test and the display indices of later entries do not shift.
            displayData = new SpriteDisplayData();
            break;
    }
    displayData->displayType = displayType;
    return displayData;
}

AnimationData* DataReaderHelper::decodeAnimation(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* animationData = new AnimationData();
    animationData->name = text(json, "name");
    for (const rapidjson::Value& entry : listOf(json, "mov_data")) {
        MovementData* movementData = decodeMovement(entry, dataInfo);
        animationData->addMovement(movementData);
        movementData->release();
    }
    return animationData;
}

MovementData* DataReaderHelper::decodeMovement(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* movementData = new MovementData();
    movementData->name = text(json, "name");
    movementData->loop = helper().getBooleanValue_json(json, "lp", true);
    movementData->durationTween = helper().getIntValue_json(json, "drTW");
    movementData->durationTo = helper().getIntValue_json(json, "to");
    movementData->duration = helper().getIntValue_json(json, "dr");
    // The speed is only taken together with a duration.
    movementData->scale =
        helper().checkObjectExist_json(json, "dr") ? helper().getFloatValue_json(json, "sc", 1.0f) : 1.0f;
    movementData->tweenEasing = helper().getIntValue_json(json, "twE");

    for (const rapidjson::Value& entry : listOf(json, "mov_bone_data")) {
        MovementBoneData* movBoneData = decodeMovementBone(entry, dataInfo);
        movementData->addMovementBoneData(movBoneData);
        movBoneData->release();
    }
    return movementData;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* movBoneData = new MovementBoneData();
    movBoneData->init();
    movBoneData->delay = helper().getFloatValue_json(json, "dl");
    movBoneData->name = text(json, "name");

    for (const rapidjson::Value& entry : listOf(json, "frame_data")) {
        FrameData* frameData = decodeFrame(entry, dataInfo);
        // Called for each frame in file order, since for old versions the index of a frame depends
        // on the frames added before it.
        addFrameByVersion(movBoneData, frameData, dataInfo);
        frameData->release();
    }
    // Has to wait until the whole track is in: it compares neighbouring rotations and may copy the
    // last frame.
    finishMovementBone(movBoneData, dataInfo);
    return movBoneData;
}

FrameData* DataReaderHelper::decodeFrame(const rapidjson::Value& json, DataInfo* dataInfo) {
    auto* frameData = new FrameData();
    decodeNode(frameData, json, dataInfo);
    frameData->tweenEasing = helper().getIntValue_json(json, "twE");
    frameData->displayIndex = helper().getIntValue_json(json, "dI");
    // The file holds OpenGL's blend numbers, which are converted to the engine's own factors. When
    // a key is missing, the defaults give ordinary alpha blending: source times alpha plus
    // destination times one minus alpha.
    const auto factor = [&](const char* key, uint32_t glDefault) {
        return static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(
            static_cast<uint32_t>(helper().getIntValue_json(json, key, static_cast<int>(glDefault)))));
    };
    frameData->blendFunc = {factor("bd_src", kGlSrcAlpha), factor("bd_dst", kGlOneMinusSrcAlpha)};
    frameData->isTween = helper().getBooleanValue_json(json, "tweenFrame", true);
    frameData->eventName = text(json, "evt");
    // Older data gives each frame a length, from which addFrameByVersion works out the index;
    // newer data gives the index itself. Just one of the two fields is read, and the other keeps
    // its default.
    if (dataInfo->dataVersion < versions::kDurationToIndex) {
        frameData->duration = helper().getIntValue_json(json, "dr", 1);
    } else {
        frameData->frameIndex = helper().getIntValue_json(json, "fi");
    }

    const std::span<const rapidjson::Value> params = listOf(json, "twEP");
    if (!params.empty()) {
        frameData->easingParamCount = static_cast<int>(params.size());
        frameData->easingParams.reset(new float[params.size()]);
        for (size_t i = 0; i < params.size(); ++i) {
            // An element that isn't a number becomes 0 and keeps its place, so the count and the
            // positions of the others hold: 0.5, "x", 1 is stored as 0.5, 0, 1 with a count of 3.
            frameData->easingParams[i] = params[i].IsNumber() ? static_cast<float>(params[i].GetDouble()) : 0.0f;
        }
    }
    return frameData;
}

TextureData* DataReaderHelper::decodeTexture(const rapidjson::Value& json) {
    auto* textureData = new TextureData();
    textureData->init();
    textureData->name = text(json, "name");
    // Size and pivot are stored as read. The content scale is not applied to them, nor to the
    // contour points, as neither decoder is given the DataInfo.
    textureData->width = helper().getFloatValue_json(json, "width");
    textureData->height = helper().getFloatValue_json(json, "height");
    textureData->pivotX = helper().getFloatValue_json(json, "pX");
    textureData->pivotY = helper().getFloatValue_json(json, "pY");

    for (const rapidjson::Value& entry : listOf(json, "contour_data")) {
        ContourData* contourData = decodeContour(entry);
        textureData->contours.pushBack(contourData);
        contourData->release();
    }
    return textureData;
}

ContourData* DataReaderHelper::decodeContour(const rapidjson::Value& json) {
    auto* contourData = new ContourData();
    contourData->init();
    // The editor writes the points in the opposite order.
    const std::span<const rapidjson::Value> points = listOf(json, "vertex");
    // Walking backwards turns the points A, B, C of the file into C, B, A in the contour.
    for (auto point = points.rbegin(); point != points.rend(); ++point) {
        contourData->addVertex(
            mirel2d::Vec2(helper().getFloatValue_json(*point, "x"), helper().getFloatValue_json(*point, "y")));
    }
    return contourData;
}

// Shared by bones and frames. The caller must have set the content scale and the data version in
// the DataInfo beforehand.
void DataReaderHelper::decodeNode(BaseData* node, const rapidjson::Value& json, DataInfo* dataInfo) {
    node->x = helper().getFloatValue_json(json, "x") * dataInfo->contentScale;
    node->y = helper().getFloatValue_json(json, "y") * dataInfo->contentScale;
    node->zOrder = helper().getIntValue_json(json, "z");
    node->skewX = helper().getFloatValue_json(json, "kX");
    node->skewY = helper().getFloatValue_json(json, "kY");
    node->scaleX = helper().getFloatValue_json(json, "cX", 1.0f);
    node->scaleY = helper().getFloatValue_json(json, "cY", 1.0f);

    const rapidjson::Value* color = nullptr;
    if (dataInfo->dataVersion >= versions::kColorReading) {
        color = &helper().getSubDictionary_json(json, "color");
    } else if (json.IsArray() && !json.Empty()) {
        color = &json[0];
    }
    // Covers a missing colour as well as one of another type. hasColor is set only here, which
    // tells a node with an explicit white from one that had no colour at all.
    if (color != nullptr && color->IsObject()) {
        node->a = helper().getIntValue_json(*color, "a", 255);
        node->r = helper().getIntValue_json(*color, "r", 255);
        node->g = helper().getIntValue_json(*color, "g", 255);
        node->b = helper().getIntValue_json(*color, "b", 255);
        node->hasColor = true;
    }
}

}  // namespace mirelstudio
