/*
 * Builds a SkeletonData from a parsed JSON tree, checking names, counts and indices on the way.
 * buildSkeletonData makes one Builder, whose build reads the sections in the order in which they
 * refer to each other. The sections append to data and fill the name maps that later sections look
 * up. Small readers such as number, text and member answer a bad value with a default and a call
 * to fail; the recorded fault makes build give up the result at the end, so half-read data is not
 * handed out.
 */
#include "engine/mirel2d/spine/skeleton_document.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/mirel2d/spine/attachment_loader.h"
#include "engine/mirel2d/spine/kit_log.h"
#include "engine/mirel2d/spine/skeleton_data.h"

namespace spine {

namespace {

using rapidjson::Value;

// 16-bit triangle indices reach this many points of a mesh.
constexpr size_t kMaxMeshPoints = 65535;
// Clipping polygons are taken apart by ear clipping each draw, which costs up to the cube of their
// points.
constexpr size_t kMaxClipPoints = 256;

// The first fault found stops the build; what follows only reads defaults.
class Builder {
public:
    Builder(AttachmentLoader& loader, float scale) : loader(loader), scale(scale) {}

    std::unique_ptr<SkeletonData> build(const Value& root);

private:
    // Returns false so that a bool reader can record a fault and leave in one statement. A
    // non-empty fault is the mark of failure, so a message must not be empty. Recording does not
    // end a loop by itself: the caller returns, or goes on with defaults until fault is tested.
    bool fail(const std::string& message) {
        if (fault.empty()) {
            fault = message;
        }
        return false;
    }
    float number(const Value& object, const char* key, float fallback);
    std::string text(const Value& object, const char* key);
    const Value* member(const Value& object, const char* key, bool (Value::*is)() const);
    Color color(const Value& object, const char* key);
    bool floats(const Value& array, std::vector<float>* out);

    void readBones(const Value& root);
    void readSlots(const Value& root);
    void readSkins(const Value& root);
    void readEvents(const Value& root);
    void readAnimations(const Value& root);
    std::unique_ptr<Attachment> readAttachment(Skin& skin, int slot, const std::string& name, const Value& map);
    bool readVertices(const Value& map, size_t points, VertexAttachment* attachment);
    std::unique_ptr<Animation> readAnimation(const std::string& name, const Value& map);
    bool readFrames(const Value& frames, const char* const* keys, int width, float valueScale, float fallback,
                    KeyFrames* out, float* duration);
    // A key's time, appended to times; false for a key that is not an object or goes back in time.
    bool keyTime(const Value& frame, std::vector<float>* times, float* duration);

    // The index of the first bone, slot or event of a name: every reference of the file is looked up once, and
    // scanning the lists for each would cost a file of n bones n² compares.
    template <typename Map>
    static auto lookUp(const Map& map, const std::string& name, typename Map::mapped_type missing) {
        const auto found = map.find(name);
        return found != map.end() ? found->second : missing;
    }
    int boneIndex(const std::string& name) const { return lookUp(bonesByName, name, -1); }
    int slotIndex(const std::string& name) const { return lookUp(slotsByName, name, -1); }
    const EventData* event(const std::string& name) const { return lookUp(eventsByName, name, nullptr); }

    AttachmentLoader& loader;
    float scale;
    // Filled section by section and moved out by build, so a Builder serves for one build.
    std::unique_ptr<SkeletonData> data = std::make_unique<SkeletonData>();
    // These maps are filled with emplace, which leaves an existing entry alone: a repeated name
    // keeps meaning the first, as in the find methods of SkeletonData.
    std::unordered_map<std::string, int> bonesByName;
    std::unordered_map<std::string, int> slotsByName;
    // Points at objects owned by data->events. They stay in place when that list grows, because it
    // holds unique_ptrs.
    std::unordered_map<std::string, const EventData*> eventsByName;
    std::string fault;
};

// A missing key gives the fallback without a fault; null or any other kind is a fault. The
// fallback comes back as it is, so a caller that scales the result scales the fallback too.
float Builder::number(const Value& object, const char* key, float fallback) {
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd()) {
        return fallback;
    }
    if (!found->value.IsNumber()) {
        fail(std::string("'") + key + "' is not a number");
        return fallback;
    }
    const double value = found->value.GetDouble();
    // Tested as a double, because converting a value outside the range of float is undefined: 1e39
    // is turned down here.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        fail(std::string("'") + key + "' is out of range");
        return fallback;
    }
    return static_cast<float>(value);
}

// Missing and null both give an empty string without a fault, so a caller that must tell them
// apart has to look at the object itself. The length is passed along so that a zero character
// inside does not cut the text short.
std::string Builder::text(const Value& object, const char* key) {
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || found->value.IsNull()) {
        return {};
    }
    if (!found->value.IsString()) {
        fail(std::string("'") + key + "' is not a string");
        return {};
    }
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

// Null both for a missing key, which is no fault, and for a wrong kind, which is one. Callers can
// therefore treat null as nothing to read and return quietly. is names the test of the wanted
// kind, such as &Value::IsArray; the result points into the document.
const Value* Builder::member(const Value& object, const char* key, bool (Value::*is)() const) {
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd()) {
        return nullptr;
    }
    if (!(found->value.*is)()) {
        fail(std::string("'") + key + "' has the wrong kind");
        return nullptr;
    }
    return &found->value;
}

// A missing key gives the default Color; a list that is there must hold exactly four numbers.
Color Builder::color(const Value& object, const char* key) {
    Color result;
    const Value* array = member(object, key, &Value::IsArray);
    if (array == nullptr) {
        return result;
    }
    std::vector<float> parts;
    // When floats has already failed, its more exact message is kept and the one below is dropped.
    if (!floats(*array, &parts) || parts.size() != 4) {
        fail(std::string("'") + key + "' is not four numbers");
        return result;
    }
    // Out-of-range components would overflow their byte conversion when drawn.
    const auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return Color{unit(parts[0]), unit(parts[1]), unit(parts[2]), unit(parts[3])};
}

// Empties out first. After a fault it holds the numbers before the bad item, so the list is not to
// be used then.
bool Builder::floats(const Value& array, std::vector<float>* out) {
    out->clear();
    out->reserve(array.Size());
    for (const Value& item : array.GetArray()) {
        if (!item.IsNumber() || !std::isfinite(item.GetDouble()) ||
            std::fabs(item.GetDouble()) > std::numeric_limits<float>::max()) {
            return fail("a list holds something other than a number");
        }
        out->push_back(static_cast<float>(item.GetDouble()));
    }
    return true;
}

std::unique_ptr<SkeletonData> Builder::build(const Value& root) {
    if (!root.IsObject()) {
        SPINE_FAIL(nullptr, "a skeleton file holds an object");
    }
    // Bones come first because slots, weighted vertices and animations name them; slots come
    // before skins and animations, events before animations. A later section still runs after a
    // fault in an earlier one, as the test of fault follows the last.
    readBones(root);
    readSlots(root);
    readEvents(root);
    readSkins(root);
    readAnimations(root);
    if (!fault.empty()) {
        SPINE_FAIL(nullptr, "the skeleton file is not readable: %s", fault.c_str());
    }
    return std::move(data);
}

void Builder::readBones(const Value& root) {
    const Value* bones = member(root, "bones", &Value::IsArray);
    if (bones == nullptr) {
        return;
    }
    for (const Value& map : bones->GetArray()) {
        if (!map.IsObject()) {
            fail("a bone is not an object");
            return;
        }
        BoneData bone;
        // The index is the bone's place in data->bones, which holds because the bone is appended
        // at the end of the same round.
        bone.index = static_cast<int>(data->bones.size());
        bone.name = text(map, "name");
        const std::string parent = text(map, "parent");
        if (!parent.empty()) {
            // Only an earlier bone: parents come first, and no chain loops.
            bone.parent = boneIndex(parent);
            if (bone.parent < 0) {
                fail("the parent " + parent + " of bone " + bone.name + " is not an earlier bone");
                return;
            }
        }
        // Lengths and offsets take the scale, while angles and factors do not depend on the unit:
        // at a scale of 0.5 an x of 40 becomes 20 and a rotation of 40 stays.
        bone.length = number(map, "length", 0.0f) * scale;
        bone.x = number(map, "x", 0.0f) * scale;
        bone.y = number(map, "y", 0.0f) * scale;
        bone.rotation = number(map, "rotation", 0.0f);
        bone.scaleX = number(map, "scaleX", 1.0f);
        bone.scaleY = number(map, "scaleY", 1.0f);
        bone.shearX = number(map, "shearX", 0.0f);
        bone.shearY = number(map, "shearY", 0.0f);
        const std::string inherit = text(map, "inherit");
        static constexpr std::pair<const char*, Inherit> kInherits[] = {
            {"", Inherit::kNormal},
            {"normal", Inherit::kNormal},
            {"onlyTranslation", Inherit::kOnlyTranslation},
            {"noRotationOrReflection", Inherit::kNoRotationOrReflection},
            {"noScale", Inherit::kNoScale},
            {"noScaleOrReflection", Inherit::kNoScaleOrReflection}};
        const auto kind = std::find_if(std::begin(kInherits), std::end(kInherits),
                                       [&inherit](const auto& entry) { return inherit == entry.first; });
        if (kind == std::end(kInherits)) {
            fail("unknown inherit " + inherit);
            return;
        }
        bone.inherit = kind->second;
        // Entered after the parent lookup, so a bone cannot find itself as its parent, and before
        // the move below takes the name away.
        bonesByName.emplace(bone.name, bone.index);
        data->bones.push_back(std::move(bone));
    }
}

void Builder::readSlots(const Value& root) {
    const Value* slots = member(root, "slots", &Value::IsArray);
    if (slots == nullptr) {
        return;
    }
    for (const Value& map : slots->GetArray()) {
        if (!map.IsObject()) {
            fail("a slot is not an object");
            return;
        }
        SlotData slot;
        slot.index = static_cast<int>(data->slots.size());
        slot.name = text(map, "name");
        const std::string bone = text(map, "bone");
        // Unlike a bone's parent, this reference cannot be left open: a lookup that gives -1 fails
        // the file, so later code can index bones with it.
        slot.bone = boneIndex(bone);
        if (slot.bone < 0) {
            fail("the bone " + bone + " of slot " + slot.name + " is not in the file");
            return;
        }
        slot.color = color(map, "color");
        slot.attachmentName = text(map, "attachment");
        const std::string blend = text(map, "blend");
        static constexpr const char* kBlends[] = {"normal", "additive", "multiply", "screen"};
        const auto kind =
            std::find_if(std::begin(kBlends), std::end(kBlends), [&blend](const char* name) { return blend == name; });
        if (!blend.empty() && kind == std::end(kBlends)) {
            fail("unknown blend " + blend);
            return;
        }
        // The place in kBlends becomes the enum value, so the list has to keep the order of
        // BlendMode: multiply is at place 2. Without a blend the slot is normal.
        slot.blendMode = blend.empty() ? BlendMode::kNormal : static_cast<BlendMode>(kind - std::begin(kBlends));
        slotsByName.emplace(slot.name, slot.index);
        data->slots.push_back(std::move(slot));
    }
}

// Events are an object keyed by name, unlike the lists of bones and slots, so the name comes from
// the key.
void Builder::readEvents(const Value& root) {
    const Value* events = member(root, "events", &Value::IsObject);
    if (events == nullptr) {
        return;
    }
    for (const auto& entry : events->GetObject()) {
        if (!entry.value.IsObject()) {
            fail("an event is not an object");
            return;
        }
        auto event = std::make_unique<EventData>();
        event->name = entry.name.GetString();
        // The clamp keeps the conversion within a 32-bit int, beyond which it is undefined: 3e9
        // becomes 2000000000.
        event->intValue = static_cast<int>(std::clamp(number(entry.value, "int", 0.0f), -2.0e9f, 2.0e9f));
        event->floatValue = number(entry.value, "float", 0.0f);
        event->stringValue = text(entry.value, "string");
        // The pointer is taken before the move; the object keeps its address when its owner
        // changes.
        eventsByName.emplace(event->name, event.get());
        data->events.push_back(std::move(event));
    }
}

// Attachments are keyed by slot name, then by attachment name. A skin without any is accepted, but
// one entry that cannot be read fails the whole file.
void Builder::readSkins(const Value& root) {
    const Value* skins = member(root, "skins", &Value::IsArray);
    if (skins == nullptr) {
        return;
    }
    for (const Value& map : skins->GetArray()) {
        if (!map.IsObject()) {
            fail("a skin is not an object");
            return;
        }
        auto skin = std::make_unique<Skin>(text(map, "name"));
        if (const Value* slots = member(map, "attachments", &Value::IsObject)) {
            for (const auto& slotEntry : slots->GetObject()) {
                const int slot = slotIndex(slotEntry.name.GetString());
                if (slot < 0 || !slotEntry.value.IsObject()) {
                    fail(std::string("the skin's slot ") + slotEntry.name.GetString() + " is not in the file");
                    return;
                }
                for (const auto& entry : slotEntry.value.GetObject()) {
                    const std::string name = entry.name.GetString();
                    std::unique_ptr<Attachment> attachment = readAttachment(*skin, slot, name, entry.value);
                    if (attachment == nullptr) {
                        // Matters when the attachment came back null without a fault, as when the
                        // loader made none; otherwise the earlier message stays.
                        fail("the attachment " + name + " cannot be made");
                        return;
                    }
                    skin->addAttachment(slot, name, std::move(attachment));
                }
            }
        }
        if (skin->getName() == "default") {
            // A plain pointer to the skin, which data->skins owns from the move below on.
            data->defaultSkin = skin.get();
        }
        data->skins.push_back(std::move(skin));
    }
}

// The loader makes the object for the type, this method fills its fields, and configureAttachment
// sees it last, once they are set. A missing type means a region. Null, also for an unknown type,
// makes readSkins fail the file.
std::unique_ptr<Attachment> Builder::readAttachment(Skin& skin, int slot, const std::string& name, const Value& map) {
    if (!map.IsObject()) {
        return nullptr;
    }
    const std::string type = text(map, "type");
    std::string path = text(map, "path");
    // Without a path of its own the attachment is looked for under its name.
    if (path.empty()) {
        path = name;
    }
    if (type.empty() || type == "region") {
        std::unique_ptr<RegionAttachment> region = loader.newRegionAttachment(skin, name, path);
        if (region == nullptr) {
            return nullptr;
        }
        region->x = number(map, "x", 0.0f) * scale;
        region->y = number(map, "y", 0.0f) * scale;
        region->rotation = number(map, "rotation", 0.0f);
        region->scaleX = number(map, "scaleX", 1.0f);
        region->scaleY = number(map, "scaleY", 1.0f);
        // The default of 32 is in file units and is scaled like a given size: at a scale of 0.5 it
        // becomes 16.
        region->width = number(map, "width", 32.0f) * scale;
        region->height = number(map, "height", 32.0f) * scale;
        region->color = color(map, "color");
        // Called after place, size and scale are set, so that it works from the final values.
        region->update();
        loader.configureAttachment(*region);
        return region;
    }
    if (type == "mesh") {
        std::unique_ptr<MeshAttachment> mesh = loader.newMeshAttachment(skin, name, path);
        const Value* uvs = member(map, "uvs", &Value::IsArray);
        const Value* triangles = member(map, "triangles", &Value::IsArray);
        if (mesh == nullptr || uvs == nullptr || triangles == nullptr || !floats(*uvs, &mesh->regionUVs) ||
            mesh->regionUVs.size() % 2 != 0 || mesh->regionUVs.size() / 2 > kMaxMeshPoints) {
            fail("a mesh needs an even list of uvs for at most 65535 points, and triangles");
            return nullptr;
        }
        // The uv pairs set the point count that vertices, triangles and hull are checked against:
        // 8 floats make 4 points, so the indices 0 to 3 pass.
        const size_t points = mesh->regionUVs.size() / 2;
        if (!readVertices(map, points, mesh.get())) {
            return nullptr;
        }
        if (triangles->Size() % 3 != 0) {
            fail("a mesh's triangle list is not whole triangles");
            return nullptr;
        }
        for (const Value& index : triangles->GetArray()) {
            // IsUint turns down negative numbers and fractions. An index below points is also
            // below 65535, so the cast to 16 bits loses nothing.
            if (!index.IsUint() || index.GetUint() >= points) {
                fail("a mesh triangle names a point the mesh does not have");
                return nullptr;
            }
            mesh->triangles.push_back(static_cast<uint16_t>(index.GetUint()));
        }
        const float hull = number(map, "hull", 0.0f);
        if (hull < 0.0f || hull > static_cast<float>(points)) {
            fail("a mesh's hull is longer than its points");
            return nullptr;
        }
        // The file counts the hull in points, the attachment in floats: 4 becomes 8.
        mesh->hullLength = static_cast<int>(hull) * 2;
        mesh->color = color(map, "color");
        mesh->updateUVs();
        loader.configureAttachment(*mesh);
        return mesh;
    }
    if (type == "clipping" || type == "boundingbox") {
        const float count = number(map, "vertexCount", 0.0f);
        // Checked before the conversion to size_t further down, which is undefined for a negative
        // float.
        if (count < 0.0f || count > static_cast<float>(kMaxClipPoints)) {
            fail("a polygon's vertexCount is out of range");
            return nullptr;
        }
        std::unique_ptr<VertexAttachment> polygon;
        if (type == "clipping") {
            std::unique_ptr<ClippingAttachment> clipping = loader.newClippingAttachment(skin, name);
            if (clipping != nullptr) {
                const std::string end = text(map, "end");
                clipping->endSlot = slotIndex(end);
                // An unknown or missing end slot gives -1, which is below any slot index, so this
                // one test catches it as well.
                if (clipping->endSlot < slot) {
                    fail("the clipping end slot " + end + " is not a later slot of the file");
                    return nullptr;
                }
            }
            polygon = std::move(clipping);
        } else {
            polygon = loader.newBoundingBoxAttachment(skin, name);
        }
        // A null polygon carries no fault of its own; readSkins then records one for the
        // attachment.
        if (polygon == nullptr || !readVertices(map, static_cast<size_t>(count), polygon.get())) {
            return nullptr;
        }
        loader.configureAttachment(*polygon);
        return polygon;
    }
    // Other kinds are not drawn: kept out of the skin.
    fail("unknown attachment type " + type);
    return nullptr;
}

// Reads either of two forms, told apart by the length of the list. Plain points take two floats
// each, while a weighted point takes 1 + 4 per bone: four points are 8 floats when plain and 20
// with one bone each. Relies on data->bones being complete, since weighted points name bones by
// index.
bool Builder::readVertices(const Value& map, size_t points, VertexAttachment* attachment) {
    const Value* list = member(map, "vertices", &Value::IsArray);
    std::vector<float> values;
    if (list == nullptr || !floats(*list, &values)) {
        return fail("an attachment needs a list of vertices");
    }
    // Counted in floats of the resulting x, y pairs, whichever form the list has.
    attachment->worldVerticesLength = static_cast<int>(points * 2);
    if (values.size() == points * 2) {
        for (float& value : values) {
            value *= scale;
        }
        attachment->vertices = std::move(values);
        return true;
    }
    // Weighted: each point its bone count, then bone index, x, y and weight for each.
    size_t at = 0;
    for (size_t point = 0; point < points; ++point) {
        if (at >= values.size()) {
            return fail("weighted vertices end early");
        }
        const float count = values[at++];
        // Limits the count to the groups of four that are left, so the reads below stay inside
        // values. In a list of 9 that starts with 2, at is 1 and (9 - 1) / 4 = 2 groups remain,
        // which just fits.
        if (count < 0.0f || count > static_cast<float>((values.size() - at) / 4) || count != std::floor(count)) {
            return fail("a weighted vertex's bone count is out of range");
        }
        attachment->bones.push_back(static_cast<int>(count));
        for (int i = 0; i < static_cast<int>(count); ++i, at += 4) {
            const float bone = values[at];
            if (bone < 0.0f || bone >= static_cast<float>(data->bones.size()) || bone != std::floor(bone)) {
                return fail("a weighted vertex names a bone the file does not have");
            }
            attachment->bones.push_back(static_cast<int>(bone));
            // Three floats for each bone of a point. The position takes the scale; the weight is a
            // share and does not.
            attachment->vertices.insert(attachment->vertices.end(),
                                        {values[at + 1] * scale, values[at + 2] * scale, values[at + 3]});
        }
    }
    // Leftover floats mean that the list and the point count disagree, so the groups may have been
    // read wrongly.
    if (at != values.size()) {
        return fail("weighted vertices hold more than their points");
    }
    return true;
}

// Appends one time, width values and one stepped mark per key, so the values of key k start at k *
// width. A missing value takes the fallback, which is multiplied by valueScale like a given one.
bool Builder::readFrames(const Value& frames, const char* const* keys, int width, float valueScale, float fallback,
                         KeyFrames* out, float* duration) {
    out->width = width;
    for (const Value& frame : frames.GetArray()) {
        if (!keyTime(frame, &out->times, duration)) {
            return false;
        }
        for (int i = 0; i < width; ++i) {
            out->values.push_back(number(frame, keys[i], fallback) * valueScale);
        }
        // Stepped is the one curve told apart here; a key without a curve, or with another string,
        // is marked false.
        out->stepped.push_back(text(frame, "curve") == "stepped");
    }
    // number and text report through fault alone, so this is where a bad value in one of the keys
    // shows.
    return fault.empty();
}

bool Builder::keyTime(const Value& frame, std::vector<float>* times, float* duration) {
    if (!frame.IsObject()) {
        return fail("a key is not an object");
    }
    const float time = number(frame, "time", 0.0f);
    // Equal times are allowed: 0, 0.5, 0.5 passes and 0.5, 0.2 fails. A missing time reads as 0,
    // so it passes only as long as the times before it are 0.
    if (time < 0.0f || (!times->empty() && time < times->back())) {
        return fail("key times go back");
    }
    times->push_back(time);
    *duration = std::max(*duration, time);
    return true;
}

void Builder::readAnimations(const Value& root) {
    const Value* animations = member(root, "animations", &Value::IsObject);
    if (animations == nullptr) {
        return;
    }
    for (const auto& entry : animations->GetObject()) {
        if (!entry.value.IsObject()) {
            fail("an animation is not an object");
            return;
        }
        std::unique_ptr<Animation> animation = readAnimation(entry.name.GetString(), entry.value);
        // readAnimation has recorded a fault whenever it returns null, so there is nothing to add
        // here.
        if (animation == nullptr) {
            return;
        }
        data->animations.push_back(std::move(animation));
    }
}

// Collects bone timelines, slot timelines and events in local lists and makes the Animation last,
// because its duration is the latest key time over all of them. keyTime raises that through the
// shared duration.
std::unique_ptr<Animation> Builder::readAnimation(const std::string& name, const Value& map) {
    std::vector<std::unique_ptr<Timeline>> timelines;
    std::vector<Event> events;
    float duration = 0.0f;
    static constexpr const char* kAngle[] = {"angle"};
    static constexpr const char* kXY[] = {"x", "y"};
    static constexpr const char* kRGBA[] = {"r", "g", "b", "a"};
    if (const Value* bones = member(map, "bones", &Value::IsObject)) {
        for (const auto& boneEntry : bones->GetObject()) {
            const int bone = boneIndex(boneEntry.name.GetString());
            if (bone < 0 || !boneEntry.value.IsObject()) {
                fail(std::string("the animated bone ") + boneEntry.name.GetString() + " is not in the file");
                return nullptr;
            }
            for (const auto& timeline : boneEntry.value.GetObject()) {
                const std::string kind = timeline.name.GetString();
                static constexpr std::pair<const char*, BoneProperty> kKinds[] = {
                    {"rotate", BoneProperty::kRotate},
                    {"translate", BoneProperty::kTranslate},
                    {"scale", BoneProperty::kScale},
                    {"shear", BoneProperty::kShear}};
                const auto found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                                [&kind](const auto& k) { return kind == k.first; });
                if (found == std::end(kKinds) || !timeline.value.IsArray()) {
                    fail("unknown bone timeline " + kind);
                    return nullptr;
                }
                const BoneProperty property = found->second;
                KeyFrames frames;
                const bool rotate = property == BoneProperty::kRotate;
                // Only translation is a distance and takes the scale. A value left out of a key
                // means no change: factor 1 for scale, 0 for the rest. At a scale of 0.5 a
                // translate key with just an x of 10 gives 5 and 0.
                const float valueScale = property == BoneProperty::kTranslate ? scale : 1.0f;
                const float fallback = property == BoneProperty::kScale ? 1.0f : 0.0f;
                if (!readFrames(timeline.value, rotate ? kAngle : kXY, rotate ? 1 : 2, valueScale, fallback, &frames,
                                &duration)) {
                    return nullptr;
                }
                timelines.push_back(std::make_unique<BoneTimeline>(property, bone, std::move(frames)));
            }
        }
    }
    if (const Value* slots = member(map, "slots", &Value::IsObject)) {
        for (const auto& slotEntry : slots->GetObject()) {
            const int slot = slotIndex(slotEntry.name.GetString());
            if (slot < 0 || !slotEntry.value.IsObject()) {
                fail(std::string("the animated slot ") + slotEntry.name.GetString() + " is not in the file");
                return nullptr;
            }
            for (const auto& timeline : slotEntry.value.GetObject()) {
                const std::string kind = timeline.name.GetString();
                if (!timeline.value.IsArray()) {
                    fail("a slot timeline is not a list");
                    return nullptr;
                }
                if (kind == "color") {
                    KeyFrames frames;
                    if (!readFrames(timeline.value, kRGBA, 4, 1.0f, 1.0f, &frames, &duration)) {
                        return nullptr;
                    }
                    // Clamped after reading, to the same range that color applies to the colors of
                    // slots and attachments.
                    for (float& value : frames.values) {
                        value = std::clamp(value, 0.0f, 1.0f);
                    }
                    timelines.push_back(std::make_unique<ColorTimeline>(slot, std::move(frames)));
                } else if (kind == "attachment") {
                    std::vector<float> times;
                    std::vector<std::string> names;
                    for (const Value& frame : timeline.value.GetArray()) {
                        if (!keyTime(frame, &times, &duration)) {
                            return nullptr;
                        }
                        // A key with a missing or null name adds an empty one, which keeps names
                        // and times the same length.
                        names.push_back(text(frame, "name"));
                    }
                    timelines.push_back(std::make_unique<AttachmentTimeline>(slot, std::move(times), std::move(names)));
                } else {
                    fail("unknown slot timeline " + kind);
                    return nullptr;
                }
            }
        }
    }
    if (const Value* list = member(map, "events", &Value::IsArray)) {
        std::vector<float> times;
        for (const Value& frame : list->GetArray()) {
            if (!keyTime(frame, &times, &duration)) {
                return nullptr;
            }
            // The key refers to the declaration in data->events, which also supplies the values
            // the key leaves out.
            const EventData* eventData = event(text(frame, "name"));
            if (eventData == nullptr) {
                fail("an animation fires an event the file does not declare");
                return nullptr;
            }
            // From here on this local hides the method event used above.
            Event event;
            event.data = eventData;
            // keyTime has just appended this key's time.
            event.time = times.back();
            event.intValue = static_cast<int>(
                std::clamp(number(frame, "int", static_cast<float>(eventData->intValue)), -2.0e9f, 2.0e9f));
            event.floatValue = number(frame, "float", eventData->floatValue);
            // A missing string takes the declared one, while a null one gives an empty string;
            // text alone could not tell the two apart.
            event.stringValue = frame.HasMember("string") ? text(frame, "string") : eventData->stringValue;
            events.push_back(std::move(event));
        }
    }
    // Catches faults that number, text and member recorded without ending a loop, such as a
    // section of the wrong kind.
    if (!fault.empty()) {
        return nullptr;
    }
    auto animation = std::make_unique<Animation>(name, duration);
    animation->timelines = std::move(timelines);
    animation->events = std::move(events);
    return animation;
}

}  // namespace

// Makes a fresh Builder per call, since a used one has given away its data or still holds its
// fault. The loader is held by reference and has to last for the call.
std::unique_ptr<SkeletonData> buildSkeletonData(const Value& root, AttachmentLoader& loader, float scale) {
    return Builder(loader, scale).build(root);
}

}  // namespace spine
