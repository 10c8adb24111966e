// The XML armature form: y stored negated, angles in degrees, frames in armature space and
// re-expressed against the parent bone's frame at the same time. Elements without the name they
// are registered under, and movement bones naming no bone, are skipped.
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/truncation.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/bone_transform_math.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_reader_helper.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/utils/xml_nesting.h"

namespace mirelstudio {
namespace {

using tinyxml2::XMLElement;

// Turns an XML skeleton document into armature, animation and texture objects and registers them
// under the file's name. addDataFromXml stores the document's version in the shared DataInfo and
// registers the armatures before the animations, because decodeAnimation looks its armature up in
// the data manager. decodeMovement matches each movement bone with its parent's element and keeps
// one ParentFrames per parent. decodeMovementBoneUnder then steps through the child's frames with
// a running time, asks ParentFrames for the parent frame at that time and has decodeFrameUnder
// express the frame relative to it.
bool textOf(const XMLElement* element, const char* name, std::string& field) {
    const char* value = element->Attribute(name);
    if (value != nullptr) {
        field = value;
    }
    return value != nullptr;
}

// tinyxml2's query writes to its target only on success, so a missing or unreadable attribute
// leaves the fallback in place.
float floatOr(const XMLElement* element, const char* name, float fallback) {
    float value = fallback;
    element->QueryFloatAttribute(name, &value);
    return value;
}

// "NaN" is linear; 2 is read as 3.
void readEasing(const XMLElement* element, int& field) {
    const char* text = element->Attribute("twE");
    if (text == nullptr) {
        return;
    }
    int value = 0;
    // Compared as text first, because the integer query fails on "NaN" and the field would then
    // keep its old value instead of becoming 0.
    if (std::strcmp(text, "NaN") == 0) {
        field = 0;
    } else if (element->QueryIntAttribute("twE", &value) == tinyxml2::XML_SUCCESS) {
        // Reached only when the whole query succeeds, so a text that is neither "NaN" nor a number
        // leaves the field as it was.
        field = value == 2 ? 3 : value;
    }
}

// x, y, kX and kY of a frame element: y negated, degrees to radians with kY's sign turned.
template <typename Node>
void readPlacement(const XMLElement* element, const DataInfo* dataInfo, Node& node) {
    // The document's version decides which pair of attribute names holds the position; the angles
    // have the same names in both.
    const bool named2 = dataInfo->xmlVersion >= versions::kXmlEngineNames;
    element->QueryFloatAttribute(named2 ? "mirel2d_x" : "x", &node.x);
    float value = 0;
    // One local serves three queries, and a failed query leaves the previous number in it. Each
    // result is therefore used only on success; otherwise a frame without kX would take its y as
    // an angle.
    if (element->QueryFloatAttribute(named2 ? "mirel2d_y" : "y", &value) == tinyxml2::XML_SUCCESS) {
        node.y = -value;
    }
    if (element->QueryFloatAttribute("kX", &value) == tinyxml2::XML_SUCCESS) {
        node.skewX = static_cast<float>(value * versions::kPi / 180);
    }
    if (element->QueryFloatAttribute("kY", &value) == tinyxml2::XML_SUCCESS) {
        // The two angles turn opposite ways: a kX of 90 is stored as about 1.571 and a kY of 90 as
        // about -1.571.
        node.skewY = static_cast<float>(value * (-versions::kPi / 180));
    }
}

// What a parent frame gives its children's frames.
struct Placement {
    // The zeros matter: a parent frame that lacks an attribute counts as unmoved or unrotated in
    // that respect.
    float x = 0;
    float y = 0;
    float skewX = 0;
    float skewY = 0;
};

// A parent movement bone's frames, read once for all the bones under it: their placements and
// where each starts on the running total. A child's frame pairs with the first parent frame, from
// the current one on, whose span [start, next start) holds the frame's time, and with the last
// one when none does. The starts' minima and maxima find that frame in logarithmic steps, so that
// many children of a long parent cost their own frames, not the parent's again and again.
class ParentFrames {
public:
    // Stands both for "no frame chosen yet" and for "nothing found". As the largest size_t it also
    // fails every "less than the count" test, which pair relies on.
    static constexpr size_t kNone = SIZE_MAX;

    ParentFrames(const XMLElement* parentXml, const DataInfo* dataInfo) {
        // A frame without "dr" lasts as long as the one before it.
        int duration = 0;
        // The leading 0 gives starts one entry more than there are frames, so index + 1 can be
        // read for every frame, the last included.
        starts.push_back(0);
        for (const XMLElement* frame = parentXml->FirstChildElement("f"); frame != nullptr;
             frame = frame->NextSiblingElement("f")) {
            frames.push_back(frame);
            Placement& placement = placements.emplace_back();
            // Reads the parent's placement from the XML, in armature space. The parent's own
            // decoded track is converted to its parent's space and would not serve here; this also
            // makes the order in which bones are decoded irrelevant.
            readPlacement(frame, dataInfo, placement);
            // The variable lives outside the loop, so a failed query repeats the last length.
            // Lengths of 5, none and 3 give the starts 0, 5, 10 and 13. A first frame without a
            // length counts as 0.
            frame->QueryIntAttribute("dr", &duration);
            starts.push_back(starts.back() + duration);
        }
        width = 1;
        // The smallest power of two that holds all starts: 4 starts give a width of 4, 5 starts
        // give 8. Every range can then be halved down to a single leaf.
        while (width < starts.size()) {
            width *= 2;
        }
        // The fillers are neutral for minimum and maximum, so padding leaves do not change the
        // values of the ranges above them.
        lows.assign(2 * width, INT64_MAX);
        highs.assign(2 * width, INT64_MIN);
        for (size_t i = 0; i < starts.size(); ++i) {
            lows[width + i] = highs[width + i] = starts[i];
        }
        // Runs downwards because a node's halves have higher numbers than the node itself, so both
        // are final when it is computed. With a width of 1 the root is the only leaf and the loop
        // does nothing.
        for (size_t node = width - 1; node > 0; --node) {
            lows[node] = std::min(lows[2 * node], lows[2 * node + 1]);
            highs[node] = std::max(highs[2 * node], highs[2 * node + 1]);
        }
    }

    const XMLElement* element(size_t index) const { return index == kNone ? nullptr : frames[index]; }
    // Points into the vector, so it is good for as long as this object lives. Null makes
    // decodeFrameUnder leave the child's frame in armature space.
    const Placement* placement(size_t index) const { return index == kNone ? nullptr : &placements[index]; }

    // The frame a child's frame at the time pairs with, moving on from the current one (kNone
    // before the first); kNone without parent frames.
    size_t pair(size_t current, int64_t time) const {
        // Without this test the fallback at the end would subtract 1 from a count of 0 and wrap
        // around.
        if (frames.empty()) {
            return kNone;
        }
        const size_t from = current == kNone ? 0 : current;
        // Spares the search while the child is still inside the same parent frame, as happens when
        // several short child frames fall within one long parent frame.
        if (holds(from, time)) {
            return from;
        }
        // The first later start at or below the time, then the first start above it after that:
        // the frame just before the latter is the first that holds the time.
        const size_t low = first(lows, from + 1, [time](int64_t start) { return start <= time; });
        // With starts 0, 5, 10, 13, current frame 0 and time 11, low is 1 (5 is at or below 11)
        // and high is 3 (13 is the first above it), so frame 2 with the span [10, 13) is chosen.
        // If low is the final end or kNone, no later frame can hold the time and the second search
        // is skipped.
        const size_t high =
            low < frames.size() ? first(highs, low + 1, [time](int64_t start) { return start > time; }) : kNone;
        // No later start above the time means that the child has run past the parent's end: time
        // 20 in the same example pairs with frame 2, the last one.
        return high == kNone ? frames.size() - 1 : high - 1;
    }

private:
    // The end is exclusive, so a time of 5 belongs to the frame that starts at 5. A frame of
    // length 0 has an empty span and holds no time at all.
    bool holds(size_t index, int64_t time) const { return starts[index] <= time && time < starts[index + 1]; }

    // The first start from the index on that fits, or kNone.
    template <typename Fits>
    size_t first(const std::vector<int64_t>& tree, size_t from, const Fits& fits) const {
        // Begins at node 1, which covers all leaves. The starts need not ascend, since a negative
        // length in the file makes them fall; that is why the search runs over ranges and not as a
        // plain binary search.
        return search(tree, 1, 0, width, from, fits);
    }
    template <typename Fits>
    size_t search(const std::vector<int64_t>& tree, size_t node, size_t begin, size_t end, size_t from,
                  const Fits& fits) const {
        // On an inner node the test is applied to the range's extreme: if even the minimum is
        // above the time, no start in the range is at or below it. So a "less or equal" test needs
        // the lows and a "greater" test the highs; swapping them would discard ranges that hold a
        // match.
        if (end <= from || !fits(tree[node])) {
            return kNone;
        }
        // A leaf that gets here has passed the test on its own value and does not lie before from,
        // so it is the answer.
        if (end - begin == 1) {
            return begin;
        }
        const size_t middle = begin + (end - begin) / 2;
        const size_t left = search(tree, 2 * node, begin, middle, from, fits);
        // The left half goes first so that the lowest index wins. The right half is still needed
        // after a miss, because the value that let the range pass may belong to a leaf before
        // from.
        return left != kNone ? left : search(tree, 2 * node + 1, middle, end, from, fits);
    }

    // Borrowed from the XML document, which must outlive this object.
    std::vector<const XMLElement*> frames;
    std::vector<Placement> placements;
    // Totals in 64 bits: durations come from the file. One more than the frames: the last end.
    std::vector<int64_t> starts;
    // The starts' minima and maxima over a binary tree of ranges (node 1 the whole, node n's
    // halves 2n and 2n + 1); width leaves, the unused ones never fitting.
    size_t width = 1;
    // Both hold 2 * width entries, with entry 0 unused and the leaf of start i at width + i.
    std::vector<int64_t> lows;
    std::vector<int64_t> highs;
};

FrameData* decodeFrameUnder(const XMLElement* frameXML, const Placement* parent, DataInfo* dataInfo);

MovementBoneData* decodeMovementBoneUnder(const XMLElement* movBoneXml, const ParentFrames* parent,
                                          DataInfo* dataInfo) {
    auto* movBoneData = new MovementBoneData();
    movBoneData->init();
    movBoneXml->QueryFloatAttribute("sc", &movBoneData->scale);
    if (movBoneXml->QueryFloatAttribute("dl", &movBoneData->delay) == tinyxml2::XML_SUCCESS && movBoneData->delay > 0) {
        // Only a positive delay is lowered by 1: 1 becomes 0, 0.25 becomes -0.75 and 0 stays 0.
        movBoneData->delay -= 1;
    }
    textOf(movBoneXml, "name", movBoneData->name);

    // The time at which the next frame starts, in 64 bits because the file's lengths are added up
    // without a limit.
    int64_t total = 0;
    size_t parentFrame = ParentFrames::kNone;
    for (const XMLElement* frameXml = movBoneXml->FirstChildElement("f"); frameXml != nullptr;
         frameXml = frameXml->NextSiblingElement("f")) {
        if (parent != nullptr) {
            // The last pairing is handed back in, so the choice moves forward through the parent's
            // frames and does not return to an earlier one.
            parentFrame = parent->pair(parentFrame, total);
        }
        FrameData* frameData =
            decodeFrameUnder(frameXml, parent != nullptr ? parent->placement(parentFrame) : nullptr, dataInfo);
        // Taken before the frame's own length is added: lengths of 5 and 3 give the indices 0 and
        // 5, and the track ends with a duration of 8.
        frameData->frameIndex = mirel2d::truncateToInt32(static_cast<double>(total));
        total += frameData->duration;
        movBoneData->duration = static_cast<float>(total);
        movBoneData->addFrameData(frameData);
        frameData->release();
    }

    // Must follow the conversion to parent space, which changes the angles. A rotation of 3
    // followed by -3 becomes about -3.28, so the tween takes the short way round. Both steps run
    // for every XML track, whereas finishMovementBone makes them depend on the data version.
    DataReaderHelper::unwrapRotations(movBoneData);
    DataReaderHelper::appendClosingFrame(movBoneData);
    return movBoneData;
}

// Attributes that are missing or unreadable leave the defaults of a new FrameData, so only what
// the element states is overwritten. A null parent means that the frame stays in armature space.
FrameData* decodeFrameUnder(const XMLElement* frameXML, const Placement* parent, DataInfo* dataInfo) {
    auto* frameData = new FrameData();
    textOf(frameXML, "mov", frameData->movementName);
    textOf(frameXML, "evt", frameData->eventName);
    textOf(frameXML, "sd", frameData->soundName);
    textOf(frameXML, "sdE", frameData->soundEffectName);
    frameXML->QueryBoolAttribute("tweenFrame", &frameData->isTween);
    readPlacement(frameXML, dataInfo, *frameData);
    frameXML->QueryFloatAttribute("cX", &frameData->scaleX);
    frameXML->QueryFloatAttribute("cY", &frameData->scaleY);
    frameXML->QueryIntAttribute("dr", &frameData->duration);
    frameXML->QueryIntAttribute("dI", &frameData->displayIndex);
    frameXML->QueryIntAttribute("z", &frameData->zOrder);
    frameXML->QueryFloatAttribute("twR", &frameData->extraTurns);
    int blendType = 0;
    // An explicit 0 alone selects this blending; any other number, or no attribute, leaves the
    // frame's default.
    if (frameXML->QueryIntAttribute("bd", &blendType) == tinyxml2::XML_SUCCESS && blendType == 0) {
        frameData->blendFunc = mirel2d::BlendFunc::ALPHA_PREMULTIPLIED;
    }
    readEasing(frameXML, frameData->tweenEasing);

    if (const XMLElement* color = frameXML->FirstChildElement("colorTransform")) {
        const auto channel = [&](const char* plain, const char* multiplied) {
            // Starting values for missing attributes: a channel with neither of them comes out as
            // 100. A percentage of 50 with an offset of 10 gives 127.5 + 10, cut down to 137.
            int offset = 100;
            int percent = 0;
            color->QueryIntAttribute(plain, &offset);
            color->QueryIntAttribute(multiplied, &percent);
            // In single precision, as the editor computes it: 2.55 x 100 is 255 there.
            return mirel2d::truncateToInt32(2.55f * static_cast<float>(percent) + static_cast<float>(offset));
        };
        frameData->a = channel("a", "aM");
        frameData->r = channel("r", "rM");
        frameData->g = channel("g", "gM");
        frameData->b = channel("b", "bM");
        frameData->hasColor = true;
    }

    // Done last, as it rewrites the frame's placement in place and needs all of it read. The
    // parent's scale is not copied, so it plays no part in the conversion beyond BaseData's
    // default.
    if (parent != nullptr) {
        BaseData parentNode;
        parentNode.x = parent->x;
        parentNode.y = parent->y;
        parentNode.skewX = parent->skewX;
        parentNode.skewY = parent->skewY;
        BoneTransformMath::toParentSpace(*frameData, parentNode);
    }
    return frameData;
}

}  // namespace

void DataReaderHelper::addDataFromXml(const std::string& text, DataInfo* dataInfo) {
    // Checked on the raw text before tinyxml2 builds anything. A non-empty answer is the reason
    // for the refusal; it is logged and nothing from the file is registered.
    if (const std::string refused = zubo::utils::FindXmlAttributeExcessLine(text); !refused.empty()) {
        mirel2d::logWithLevel(0, "armature file %s: %s", dataInfo->filename.c_str(), refused.c_str());
        return;
    }
    tinyxml2::XMLDocument document;
    document.Parse(text.c_str());
    const XMLElement* root = document.RootElement();
    // A text without a root element, such as an empty one, ends here without a log line.
    if (root == nullptr) {
        return;
    }
    // Reset first, so a root without a readable version counts as 0 and does not inherit what the
    // DataInfo held. It has to be set before any frame or texture is read, since it selects their
    // attribute names.
    dataInfo->xmlVersion = 0;
    root->QueryFloatAttribute("version", &dataInfo->xmlVersion);
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();

    if (const XMLElement* armatures = root->FirstChildElement("armatures")) {
        for (const XMLElement* element = armatures->FirstChildElement("armature"); element != nullptr;
             element = element->NextSiblingElement("armature")) {
            // Null means that the element had no name to register it under; it is passed over and
            // the loop goes on with the next one.
            if (ArmatureData* armatureData = decodeArmature(element, dataInfo)) {
                manager->addArmatureData(armatureData->name, armatureData, dataInfo->filename);
                armatureData->release();
            }
        }
    }
    if (const XMLElement* animations = root->FirstChildElement("animations")) {
        for (const XMLElement* element = animations->FirstChildElement("animation"); element != nullptr;
             element = element->NextSiblingElement("animation")) {
            if (AnimationData* animationData = decodeAnimation(element, dataInfo)) {
                manager->addAnimationData(animationData->name, animationData, dataInfo->filename);
                animationData->release();
            }
        }
    }
    if (const XMLElement* atlas = root->FirstChildElement("TextureAtlas")) {
        for (const XMLElement* element = atlas->FirstChildElement("SubTexture"); element != nullptr;
             element = element->NextSiblingElement("SubTexture")) {
            // This decoder returns an object in every case, so no null test is needed here, unlike
            // in the two loops above.
            TextureData* textureData = decodeTexture(element, dataInfo);
            manager->addTextureData(textureData->name, textureData, dataInfo->filename);
            textureData->release();
        }
    }
}

ArmatureData* DataReaderHelper::decodeArmature(const XMLElement* armatureXML, DataInfo* dataInfo) {
    const char* name = armatureXML->Attribute("name");
    // Tested before anything is allocated, so the early return has nothing to release. decodeBone
    // and decodeMovement do the same.
    if (name == nullptr) {
        return nullptr;
    }
    auto* armatureData = new ArmatureData();
    armatureData->init();
    armatureData->name = name;
    for (const XMLElement* element = armatureXML->FirstChildElement("b"); element != nullptr;
         element = element->NextSiblingElement("b")) {
        if (BoneData* boneData = decodeBone(element, dataInfo)) {
            armatureData->addBoneData(boneData);
            boneData->release();
        }
    }
    return armatureData;
}

BoneData* DataReaderHelper::decodeBone(const XMLElement* boneXML, DataInfo* dataInfo) {
    const char* name = boneXML->Attribute("name");
    if (name == nullptr) {
        return nullptr;
    }
    auto* boneData = new BoneData();
    boneData->init();
    boneData->name = name;
    // A bone without this attribute keeps its default parent name; decodeMovement takes an empty
    // one as having no parent.
    textOf(boneXML, "parent", boneData->parentName);
    boneXML->QueryIntAttribute("z", &boneData->zOrder);
    for (const XMLElement* element = boneXML->FirstChildElement("d"); element != nullptr;
         element = element->NextSiblingElement("d")) {
        DisplayData* displayData = decodeBoneDisplay(element, dataInfo);
        boneData->addDisplayData(displayData);
        displayData->release();
    }
    return boneData;
}

DisplayData* DataReaderHelper::decodeBoneDisplay(const XMLElement* displayXML, DataInfo*) {
    int isArmature = 0;
    DisplayData* displayData = nullptr;
    // XML displays are of two kinds, armature and sprite; a missing, unreadable or zero flag gives
    // a sprite.
    if (displayXML->QueryIntAttribute("isArmature", &isArmature) == tinyxml2::XML_SUCCESS && isArmature != 0) {
        displayData = new ArmatureDisplayData();
    } else {
        displayData = new SpriteDisplayData();
    }
    textOf(displayXML, "name", displayData->displayName);
    return displayData;
}

AnimationData* DataReaderHelper::decodeAnimation(const XMLElement* animationXML, DataInfo* dataInfo) {
    const char* name = animationXML->Attribute("name");
    // The lookup goes to the manager and not to this document, so the armature may also come from
    // a file read earlier. An animation whose armature isn't registered is skipped, because its
    // bones could not be matched.
    ArmatureData* armatureData = name != nullptr ? ArmatureDataManager::getInstance()->getArmatureData(name) : nullptr;
    if (armatureData == nullptr) {
        return nullptr;
    }
    auto* animationData = new AnimationData();
    animationData->name = name;
    for (const XMLElement* element = animationXML->FirstChildElement("mov"); element != nullptr;
         element = element->NextSiblingElement("mov")) {
        if (MovementData* movementData = decodeMovement(element, armatureData, dataInfo)) {
            animationData->addMovement(movementData);
            movementData->release();
        }
    }
    return animationData;
}

MovementData* DataReaderHelper::decodeMovement(const XMLElement* movementXML, ArmatureData* armatureData,
                                               DataInfo* dataInfo) {
    const char* name = movementXML->Attribute("name");
    if (name == nullptr) {
        return nullptr;
    }
    auto* movementData = new MovementData();
    movementData->name = name;
    movementXML->QueryIntAttribute("dr", &movementData->duration);
    movementXML->QueryIntAttribute("to", &movementData->durationTo);
    movementXML->QueryIntAttribute("drTW", &movementData->durationTween);
    int loop = 0;
    // The flag is read as an integer and any number but 0 means looping; without it the movement
    // keeps its default.
    if (movementXML->QueryIntAttribute("lp", &loop) == tinyxml2::XML_SUCCESS) {
        movementData->loop = loop != 0;
    }
    readEasing(movementXML, movementData->tweenEasing);

    // The first movement bone of each name, for the parents' lookups.
    std::unordered_map<std::string, const XMLElement*> byName;
    // Read once however many bones share the parent.
    std::unordered_map<const XMLElement*, std::unique_ptr<ParentFrames>> parentFrames;
    // A pass of its own before decoding, because a child may stand ahead of its parent in the
    // file.
    for (const XMLElement* element = movementXML->FirstChildElement("b"); element != nullptr;
         element = element->NextSiblingElement("b")) {
        if (const char* boneName = element->Attribute("name")) {
            // emplace does not replace an existing entry, so the first element of a name wins, in
            // line with the loop below, which skips later ones.
            byName.emplace(boneName, element);
        }
    }

    const XMLElement* element = movementXML->FirstChildElement("b");
    while (element != nullptr) {
        const char* boneName = element->Attribute("name");
        // A repeated name is skipped once its track is in, so a movement keeps one track a bone.
        if (boneName != nullptr && movementData->getMovementBoneData(boneName) != nullptr) {
            element = element->NextSiblingElement("b");
            continue;
        }
        BoneData* boneData = boneName != nullptr ? armatureData->getBoneData(boneName) : nullptr;
        if (boneData != nullptr) {
            // Stays null for a root bone and for a parent that has no element in this movement;
            // the frames then remain in armature space.
            const ParentFrames* parent = nullptr;
            if (!boneData->parentName.empty()) {
                const auto found = byName.find(boneData->parentName);
                if (found != byName.end()) {
                    // The subscript inserts an empty pointer the first time and the test below
                    // fills it, so ten children of one parent build its frame list once. The lists
                    // live until this movement is done, which covers every use of the raw pointer
                    // taken from them.
                    auto& frames = parentFrames[found->second];
                    if (frames == nullptr) {
                        frames = std::make_unique<ParentFrames>(found->second, dataInfo);
                    }
                    parent = frames.get();
                }
            }
            MovementBoneData* movBoneData = decodeMovementBoneUnder(element, parent, dataInfo);
            movementData->addMovementBoneData(movBoneData);
            movBoneData->release();
        }
        element = element->NextSiblingElement("b");
    }
    return movementData;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(const XMLElement* movBoneXml, const XMLElement* parentXml,
                                                       BoneData*, DataInfo* dataInfo) {
    // Null is passed on as it is, which leaves the frames unconverted. For a single bone the
    // parent's list is built for this one call; decodeMovement shares its lists instead.
    if (parentXml == nullptr) {
        return decodeMovementBoneUnder(movBoneXml, nullptr, dataInfo);
    }
    const ParentFrames parent(parentXml, dataInfo);
    return decodeMovementBoneUnder(movBoneXml, &parent, dataInfo);
}

FrameData* DataReaderHelper::decodeFrame(const XMLElement* frameXML, const XMLElement* parentFrameXml, BoneData*,
                                         DataInfo* dataInfo) {
    // Here the caller has already chosen the parent's frame, so no pairing by time takes place.
    Placement parent;
    if (parentFrameXml != nullptr) {
        readPlacement(parentFrameXml, dataInfo, parent);
    }
    return decodeFrameUnder(frameXML, parentFrameXml != nullptr ? &parent : nullptr, dataInfo);
}

TextureData* DataReaderHelper::decodeTexture(const XMLElement* textureXML, DataInfo* dataInfo) {
    auto* textureData = new TextureData();
    textureData->init();
    textOf(textureXML, "name", textureData->name);
    const bool named2 = dataInfo->xmlVersion >= versions::kXmlEngineNames;
    const float px = floatOr(textureXML, named2 ? "mirel2d_pX" : "pX", 0);
    const float py = floatOr(textureXML, named2 ? "mirel2d_pY" : "pY", 0);
    const float width = floatOr(textureXML, "width", 0);
    const float height = floatOr(textureXML, "height", 0);
    // An axis without a size keeps the centre.
    if (width != 0) {
        // The file gives the pivot in the texture's own units, and it is stored as a fraction of
        // the size: 25 of a width of 100 becomes 0.25.
        textureData->pivotX = px / width;
    }
    if (height != 0) {
        // Measured from the opposite edge, since y runs the other way here: a pivot of 10 in a
        // height of 40 becomes (40 - 10) / 40 = 0.75.
        textureData->pivotY = (height - py) / height;
    }
    for (const XMLElement* element = textureXML->FirstChildElement("con"); element != nullptr;
         element = element->NextSiblingElement("con")) {
        ContourData* contourData = decodeContour(element, dataInfo);
        textureData->addContourData(contourData);
        contourData->release();
    }
    return textureData;
}

ContourData* DataReaderHelper::decodeContour(const XMLElement* contourXML, DataInfo*) {
    auto* contourData = new ContourData();
    contourData->init();
    for (const XMLElement* element = contourXML->FirstChildElement("con_vt"); element != nullptr;
         element = element->NextSiblingElement("con_vt")) {
        const float x = floatOr(element, "x", 0);
        const float y = floatOr(element, "y", 0);
        // Points keep the order of the file, unlike in the JSON form; only y changes sign, so (3,
        // 4) is stored as (3, -4). A missing coordinate counts as 0.
        contourData->addVertex(mirel2d::Vec2(x, -y));
    }
    return contourData;
}

}  // namespace mirelstudio
