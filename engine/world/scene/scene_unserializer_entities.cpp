// The "Entities" of a scene file: lightmaps, the file list, models and effects, component and object groups.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/render/i_material_group_data.h"
#include "engine/render/i_texture.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/text_codec.h"
#include "engine/world/space/i_attribute.h"
#include "engine/world/space/i_scene_content_makers.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/node_identifier.h"
#include "engine/world/scene/scene_content_values.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/vegetation_data.h"
#include "engine/world/space/world_options.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

// Entity flags of scene files.
constexpr int32_t kHiddenFlag = 0x1;
constexpr int32_t kModelFlag = 0x2;
constexpr int32_t kCollisionFlag = 0x10;
// The model bit is tested before this one, so an entry with both is built as a model.
constexpr int32_t kEffectFlag = 0x20;
constexpr int32_t kPickableFlag = 0x100;
// Such entries are left out by ReadEntity, but a component group still builds a bare, named object
// for them.
constexpr int32_t kNotCreatedFlag = 0x200;
constexpr int32_t kFogFlag = 0x1000;
constexpr int32_t kDecalFlag = 0x2000;
constexpr int32_t kCastShadowFlag = 0x400000;
constexpr int32_t kReceiveShadowFlag = 0x800000;
// Entries with this bit become vegetation instances instead of objects, unless they are hidden.
// They still take a null place in the created list.
constexpr int32_t kInstancedFlag = 0x1000000;
constexpr int32_t kSkippedFlag = 0x4000000;
// A hidden model still takes its lightmap.
constexpr int32_t kLightmapWhenHiddenFlag = 0x20000000;
// Goes where a real lightmap puts its "encode_type", so the first parameter tells that the four
// values beside it are a colour and not texture coordinates.
constexpr float kFakeLightmapKind = 3.0f;
// The same bit as the fog flag: models read it as fog, effects as this, so the kind of the entity
// decides its meaning.
constexpr int32_t kEffectSortFlag = 0x1000;
constexpr int32_t kEffectFlag17 = 0x20000;
constexpr uint32_t kEffectCreation = 2;
// All bits set stands for an attribute that is not given. It is used for indices and groups too:
// cast to a signed number it is -1, and as an index it lies past the end of the tables.
constexpr uint32_t kNoColour = 0xFFFFFFFF;
// Marks a missing fake colour for instanced models. ReadModelLightmap uses -1 for the same
// attribute, so the two must not be mixed.
constexpr float kNoFakeColour = -1000.0f;
// The share of the progress word the entities use.
constexpr double kEntityProgress = 58981.5;
constexpr uint32_t kObjectEntry = 0;
constexpr uint32_t kComponentEntry = 1;
// How a scene file's single-clip model starts its clip.
constexpr int32_t kOnlyClipTransit = 16;
constexpr uint32_t kOnlyClipMode = 2;

int32_t IntOf(utils::IXmlDoc& node, const char* name, int32_t fallback) {
    int32_t value = fallback;
    node.GetAttrInt(nullptr, name, &value, fallback);
    return value;
}

uint32_t UIntOf(utils::IXmlDoc& node, const char* name, uint32_t fallback) {
    uint32_t value = fallback;
    node.GetAttrUInt(nullptr, name, &value, fallback);
    return value;
}

// The n of a child named "lightmap_<n>" as the writer prints it (no sign, no leading zero), below the
// count; -1 for any other name.
int32_t LightmapNumber(const char* name, int count) {
    constexpr char kPrefix[] = "lightmap_";
    constexpr size_t kPrefixSize = sizeof kPrefix - 1;
    if (std::strncmp(name, kPrefix, kPrefixSize) != 0)
        return -1;
    const char* digits = name + kPrefixSize;
    const size_t length = std::strlen(digits);
    // Ten digits are at most 9999999999, which fits the 64-bit sum below without overflow. The
    // zero test refuses "lightmap_07", so that two spellings cannot claim the same number.
    if (length == 0 || length > 10 || (digits[0] == '0' && length > 1))
        return -1;
    int64_t value = 0;
    for (size_t k = 0; k < length; ++k) {
        if (digits[k] < '0' || digits[k] > '9')
            return -1;
        value = value * 10 + (digits[k] - '0');
    }
    // The bound by the child count keeps a huge number from growing the tables: among 8 children
    // "lightmap_7" gives 7, while "lightmap_4000000000" gives -1.
    return value < count ? static_cast<int32_t>(value) : -1;
}

// An index of the file is a valid entry of a table of that size.
bool Within(int64_t index, size_t size) { return index >= 0 && static_cast<uint64_t>(index) < size; }

// The packed colour has alpha in the top byte, then red, green and blue; the result is in the
// order red, green, blue, alpha. For example, 0x80FF4000 gives about 1.0, 0.25, 0.0 and 0.5.
std::array<float, 4> ColourFloats(uint32_t colour) {
    return {static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
            static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f};
}

// The new object, named by the entry, under the parent; released and null when it cannot go there.
ISpaceObject* NamedUnder(ISpaceObject* object, utils::IXmlDoc& entry, SpaceNode& parent) {
    // Null is let through so that callers can pass the result of a create call straight in.
    if (object == nullptr)
        return nullptr;
    const std::string name = ContentText(entry, "Name");
    if (!name.empty())
        object->SetName(name.c_str());
    // A refused object is still owned here. Once AddChild has taken it, the callers use the
    // pointer without releasing it.
    if (parent.AddChild(object, false) == nullptr) {
        object->Release();
        return nullptr;
    }
    return object;
}

// The flag bits the model's description adds: a property of the name that is true (or a non-zero integer)
// adds its bit unless the file's flag has it already; "RecieveDecal" only for a model without animation.
int32_t LogicFlags(MeshData* description, Model& model, int32_t flag) {
    if (description == nullptr)
        return 0;
    struct Rule {
        const char* name;
        int32_t bit;
    };
    // The names are keys looked up in the model's data and have to stay spelled as they are, or
    // the properties are not found.
    static const Rule kRules[] = {{"RecieveShadow", kReceiveShadowFlag},
                                  {"CastShadow", kCastShadowFlag},
                                  {"Pickable", kPickableFlag},
                                  {"RecieveDecal", kDecalFlag}};
    int32_t added = 0;
    for (const Rule& rule : kRules) {
        LogicProperty property;
        // Bits already set are skipped, so a description can add to the file's flag but cannot
        // take anything away. A flag of 0x2 with a true "CastShadow" gets 0x400000 added and
        // becomes 0x400002.
        if ((flag & rule.bit) != 0 || !description->GetLogicProperty(rule.name, property))
            continue;
        if (rule.bit == kDecalFlag && model.IsAnimated())
            continue;
        // Properties of other types leave the value at zero and add nothing. The integer is copied
        // out of the raw bytes, which need not be aligned for it.
        int32_t value = 0;
        if (property.type == LogicProperty::kBool)
            value = property.value[0] != 0 ? 1 : 0;
        else if (property.type == LogicProperty::kInt)
            std::memcpy(&value, property.value, sizeof value);
        if (value != 0)
            added |= rule.bit;
    }
    return added;
}

// A skinned model of a single clip plays it from the start, while the world animates models by itself.
void PlayOnlyClip(Model& model) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    AnimationComponent* animation = skinned != nullptr ? skinned->GetAnimation() : nullptr;
    // Models with several clips are left alone, as nothing here tells which one to start.
    if (animation == nullptr || !skinned->GetAnimOptions().autoAnim || animation->GetAnimator().GetAnimCount(-1) != 1)
        return;
    animation->PlayAnimation(0, -1.0f, kOnlyClipTransit, 0.0f, kOnlyClipMode, 1.0f, 1);
}

}  // namespace

// Order matters: the lightmap and file tables must be there before entities index them, and the
// created objects and component groups before the object groups refer to them. An entity with a
// bad file index or an empty path fails the load; bad compact vegetation or a bad group does not.
bool SceneUnserializer::ReadEntities(utils::IXmlDoc& entities) {
    ReadModelLightmaps(entities);
    if (XmlView all{entities.GetNode("AllFiles")})
        files = ContentPaths(*all);
    // One slot for each file, all empty: ResourceOf tests its index against the file list alone
    // and relies on this size.
    resources.assign(files.size(), nullptr);
    common::LogMessage(-20, "%d object files (*.gim and *.fx/*.sfx) are involved in scene.",
                       static_cast<int32_t>(files.size()));
    if (GetWorldSwitches().vegetation)
        ReadVegetationTypes(entities);

    XmlView models{entities.GetNode("Models")};
    XmlView effects{entities.GetNode("Fxes")};
    const int32_t modelCount = models != nullptr ? models->GetChildCount(nullptr) : 0;
    const int32_t effectCount = effects != nullptr ? effects->GetChildCount(nullptr) : 0;
    // Groups are counted ahead because ReadComponentGroups lowers the progress by the same step.
    const int32_t groupCount = entities.GetChildCount("ComponentGroups/Groups");
    // 200 models, 50 effects and 50 groups make 300, so the step is 58981.5 / 300, cut to 196. All
    // steps together take 58800 and leave 6735 of the 65535. Above 58981 entities the step is
    // zero.
    const int64_t entityCount = int64_t{modelCount} + effectCount + std::max(groupCount, 0);
    // Without entities nothing lowers the progress.
    progressStep = entityCount > 0 ? static_cast<int32_t>(kEntityProgress / static_cast<double>(entityCount)) : 0;
    // Models come before effects, which fixes the order of the created list. "OriginEntityIndex"
    // and the object groups count by that order, so the two lists must not be swapped.
    for (utils::IXmlDoc* list : {models.get(), effects.get()}) {
        const int32_t count = list != nullptr ? list->GetChildCount(nullptr) : 0;
        for (int32_t i = 0; i < count; ++i) {
            if (!ReadEntity(*list, i))
                return false;
            // Entries that were passed over lower the progress too, since they were counted in the
            // step.
            LowerProgress(progressStep);
        }
    }
    if (XmlView compact{entities.GetNode("VegeInfos/CompactVegeInfos")}) {
        const int32_t count = IntOf(*compact, "Count", 0);
        const int32_t charCount = IntOf(*compact, "CharCount", 0);
        const int32_t version = IntOf(*compact, "Ver", 0);
        const std::string data = ContentText(*compact, "Data");
        // The length the file claims is held to the text really there, so the decoder cannot read
        // past the end; a zero or negative claim decodes nothing.
        const size_t chars = charCount > 0 ? std::min(static_cast<size_t>(charCount), data.size()) : 0;
        ReadCompactVegetation(common::DecodeText(data.data(), chars), version, count);
    }
    if (XmlView groups{entities.GetNode("ComponentGroups")})
        ReadComponentGroups(*groups);
    if (XmlView groups{entities.GetNode("Groups")})
        ReadObjectGroups(*groups);
    return true;
}

// Fills the path tables that LightmapOf, IndirectLightmapOf and RadianceMapsOf draw on; no texture
// is loaded here. Without the section the tables stay empty and those lookups find nothing.
void SceneUnserializer::ReadModelLightmaps(utils::IXmlDoc& entities) {
    XmlView section{entities.GetNode("ModelLightmaps")};
    if (section == nullptr)
        return;
    bool weather = false;
    section->GetAttrBool(nullptr, "Weather", &weather, false);
    std::string folder;
    section->GetAttrString("LightMapPath", "Path", &folder, "");
    const int count = section->GetChildCount(nullptr);
    // One walk over the children: finding each "lightmap_%d" by name would cost the square of their count.
    // The first child of a number counts, as a lookup by name finds it.
    std::vector<bool> seen(static_cast<size_t>(std::max(count, 0)), false);
    for (int child = 0; child < count; ++child) {
        XmlView entry{section->GetChild(nullptr, child)};
        // The longest name LightmapNumber accepts has 9 + 10 characters, so it fits with its
        // terminator.
        char name[32] = {};
        if (entry == nullptr || !entry->GetName(name, sizeof name, ""))
            continue;
        const int32_t i = LightmapNumber(name, count);
        if (i < 0 || seen[static_cast<size_t>(i)])
            continue;
        // Marked before the path is tested, so a first child with an empty path still keeps later
        // ones of the same number out.
        seen[static_cast<size_t>(i)] = true;
        const std::string path = ContentText(*entry, "Path");
        // Entries keep their number: models name lightmaps by it.
        lightmapPaths.resize(std::max(lightmapPaths.size(), static_cast<size_t>(i) + 1));
        // Grown together, so that one index is good for both tables; without "Weather" the
        // indirect entries stay empty.
        indirectPaths.resize(lightmapPaths.size());
        if (path.empty()) {
            common::LogError("Lightmap path lost!");
            continue;
        }
        // With the content path "maps/town_content", the path "a.dds" gives
        // "maps/town_content/lightmap/a.dds" and, with weather,
        // "maps/town_content/lightmap/indirect/a.dds". A folder named in the section replaces the
        // first part of both.
        const std::string base = folder.empty() ? contentPath + "/lightmap" : folder;
        lightmapPaths[i] = base + "/" + path;
        if (weather)
            indirectPaths[i] = base + "/indirect/" + path;
    }
    // Sized once the walk is over and the highest number is known. The three pointer tables match
    // the path table, and the lookups test against the paths alone.
    lightmaps.assign(lightmapPaths.size(), nullptr);
    indirectLightmaps.assign(lightmapPaths.size(), nullptr);
    radianceMaps.assign(lightmapPaths.size(), {});
}

int32_t SceneUnserializer::FileIndexOf(const std::string& name) {
    // Built once: one search per entity through every file would cost the square of the file's size.
    if (fileIndexByName.empty()) {
        // A name listed twice keeps its later index, because each assignment overwrites the one
        // before. The map is not rebuilt once filled, so the file list must be complete before the
        // first call.
        for (size_t i = 0; i < files.size(); ++i)
            fileIndexByName[files[i]] = static_cast<int32_t>(i);
    }
    const auto found = fileIndexByName.find(name);
    return found != fileIndexByName.end() ? found->second : -1;
}

// True means the load may go on, even if the entry was passed over; false ends the load. The entry
// is filtered by render condition first, then its file is resolved, then its flags choose how it
// is built.
bool SceneUnserializer::ReadEntity(utils::IXmlDoc& list, int32_t index) {
    XmlView entry{list.GetChild(nullptr, index)};
    if (entry == nullptr)
        return true;
    const uint32_t condition = UIntOf(*entry, "RenderCondition", 0);
    // With a level of 1, an entity of condition 2 is passed over unless the switch asks for all of
    // them. It then takes no place in the created list.
    if (!GetWorldSwitches().loadAllRenderConditionObjects && condition > makers.GetRenderConditionLevel())
        return true;
    int32_t fileIndex = IntOf(*entry, "FilePathIndex", -1);
    if (!Within(fileIndex, files.size())) {
        // The entity repeats the file of one made before it in this file.
        const int32_t origin = IntOf(*entry, "OriginEntityIndex", -1);
        // The origin's file name is looked up in the file list, so an entry without its own index
        // that names origin 0 shares the file of the first created object. Instanced entries are
        // null in that list and cannot serve as an origin.
        if (Within(origin, created.size()) && created[origin] != nullptr)
            fileIndex = FileIndexOf(created[origin]->GetFilename());
    }
    // Checked before the flags, so even an entry that is not to be created must name a valid file.
    if (!Within(fileIndex, files.size())) {
        common::LogError("Invalid resource path index, load scene failed!!!");
        return false;
    }
    if (files[fileIndex].empty()) {
        common::LogError("Invalid resource path, load scene failed!!!");
        return false;
    }
    const int32_t flag = IntOf(*entry, "Flag", 0);
    if ((flag & (kNotCreatedFlag | kSkippedFlag)) != 0)
        return true;
    ISpaceObject* object = nullptr;
    if ((flag & kModelFlag) != 0) {
        // A resource that does not load leaves the object null: the entity is missing from the
        // scene, but the load goes on.
        if (common::AsyncData* mesh = ResourceOf(fileIndex, ISceneContentMakers::kMeshResource))
            object = ReadModelEntity(mesh, flag, *entry, *root);
    } else if ((flag & kEffectFlag) != 0) {
        if (common::AsyncData* effect = ResourceOf(fileIndex, ISceneContentMakers::kEffectResource))
            object = ReadEffectEntry(effect, *entry, *root);
    } else {
        common::LogError("Unknown scene object, flag %d!", flag);
        return true;
    }
    if (object != nullptr) {
        ISpaceNode::Identifier identifier;
        const std::string uuid = ContentText(*entry, "UUID");
        // The identifier is set only when the text parses; otherwise the node keeps the one it
        // has.
        if (!uuid.empty() && object->GetSpaceNode() != nullptr && ParseNodeIdentifier(uuid, &identifier))
            object->GetSpaceNode()->SetIdentifier(identifier);
    }
    // An instanced entry made no object but still takes a place, so that the indices of the
    // entries after it hold. A plain entry whose object could not be made takes none.
    if (object != nullptr || (flag & kInstancedFlag) != 0)
        created.push_back(object);
    return true;
}

// Handles a model that stands directly in the scene. An instanced one is turned into vegetation
// data and gives null; any other is built by ReadModelEntry and then gets its level of detail,
// lightmap and collision settings. Component groups call ReadModelEntry directly and so do without
// these extras.
ISpaceObject* SceneUnserializer::ReadModelEntity(common::AsyncData* mesh, int32_t flag, utils::IXmlDoc& entry,
                                                 SpaceNode& parent) {
    // A flag of 0x1000002 goes to the vegetation, while 0x1000003 is also hidden and becomes an
    // ordinary model that can be shown later.
    if ((flag & kInstancedFlag) != 0 && (flag & kHiddenFlag) == 0) {
        math3d::Transform local;
        LoadTransform(entry, local);
        // The node joins the scene's root, which stands at the origin: its own placement is the world's.
        const Matrix placement = local.ToMatrix() * root->GetLocalMatrix();
        const uint32_t detailColour = UIntOf(entry, "DetailColor", kNoColour);
        // A missing group reads as all ones and becomes -1 in the cast.
        const int32_t cluster = static_cast<int32_t>(UIntOf(entry, "VegGroup", kNoColour));
        std::array<float, 4> lighting{};
        // The first value stays 4 when the entry has neither a colour nor a lightmap; both
        // branches below set it to 3 and fill the rest with the lightmap scale.
        std::array<float, 4> parameters{4.0f, 0.0f, 0.0f, 0.0f};
        render::ITexture* lightmap = nullptr;
        const float noFake[2] = {kNoFakeColour, kNoFakeColour};
        float fake[2];
        ReadAttrFloats(entry, nullptr, "fake_lm_color", fake, 2, noFake);
        XmlView lightmapEntry{entry.GetNode("Lightmap")};
        const float one[3] = {1.0f, 1.0f, 1.0f};
        float scale[3] = {1.0f, 1.0f, 1.0f};
        if (lightmapEntry != nullptr)
            ReadAttrFloats(*lightmapEntry, nullptr, "lightmap_scale", scale, 3, one);
        // Here the detail colour goes before the fake one, the reverse of ReadModelLightmap. The
        // fake colour counts only when both its values are given.
        if (detailColour != kNoColour || (fake[0] != kNoFakeColour && fake[1] != kNoFakeColour)) {
            lighting = detailColour != kNoColour ? ColourFloats(detailColour)
                                                 : std::array<float, 4>{fake[0], fake[1], 0.0f, 0.0f};
            parameters = {3.0f, scale[0], scale[1], scale[2]};
        } else if (lightmapEntry != nullptr) {
            // Without "texture_index" the number is all ones, which lies outside the table, so the
            // lightmap stays null while scale and offset are still read.
            lightmap = LightmapOf(UIntOf(*lightmapEntry, "texture_index", kNoColour));
            const float unitScale[2] = {1.0f, 1.0f};
            const float noOffset[2] = {0.0f, 0.0f};
            // Without a colour the four lighting values hold texture coordinates: the scale in the
            // first two, the offset in the last two.
            ReadAttrFloats(*lightmapEntry, nullptr, "uv_scale", &lighting[0], 2, unitScale);
            ReadAttrFloats(*lightmapEntry, nullptr, "uv_ofs", &lighting[2], 2, noOffset);
            parameters = {3.0f, scale[0], scale[1], scale[2]};
        }
        AddVegetationInstance(mesh, placement, lightmap, lighting, parameters, cluster);
        return nullptr;
    }
    ISpaceObject* object = ReadModelEntry(mesh, entry, parent);
    auto* model = dynamic_cast<Model*>(object);
    // Whatever was built is returned even when it is no Model, but the settings below apply to
    // models alone.
    if (model == nullptr)
        return object;
    model->SetLightChannel(IntOf(entry, "LightChannel", -1));
    XmlView lod{entry.GetNode("LOD")};
    if (lod != nullptr) {
        // A preset's distances stand in for the file's own.
        const std::string preset = ContentText(*lod, "PresetConfigName");
        if (!preset.empty())
            model->SetLodGroupName(preset.c_str());
        static const char* const kDistances[3] = {"MaxVisibleDistance", "Level1Distance", "Level2Distance"};
        for (int32_t level = 0; preset.empty() && level < 3; ++level) {
            // Minus one marks a distance that is not given and leaves the model's own value; zero
            // is a real distance and is set.
            float distance = -1.0f;
            lod->GetAttrFloat(nullptr, kDistances[level], &distance, -1.0f);
            if (distance >= 0.0f)
                model->SetLodDistance(distance, level);
        }
        static const char* const kLevelModels[2] = {"Level1Model", "Level2Model"};
        for (int32_t level = 1; level <= 2; ++level) {
            // The lower-detail models are named by their index in the same file list. They are set
            // whether or not a preset is used, and an index outside the list is passed over.
            const int32_t index = IntOf(*lod, kLevelModels[level - 1], -1);
            if (Within(index, files.size()) && !files[index].empty())
                model->SetLodModel(files[index].c_str(), level);
        }
    }
    // Has to follow ReadModelEntry, which puts the scene flag on the node that this call reads
    // back.
    ReadModelLightmap(entry, *model);
    // No model takes a mirror yet: "Mirrors"/"UUID" is left unread.
    model->SetCollisionMaskAndGroup(static_cast<uint16_t>(UIntOf(entry, "ColMask", 0)),
                                    static_cast<uint16_t>(UIntOf(entry, "ColGroup", 0)));
    model->SetOccludeId(IntOf(entry, "OccludeId", -1));
    return object;
}

// Builds one model under the given parent, for scene entities and component group members alike.
// The flag starts as the file has it and is widened by the model's own description before shadows,
// picking and decals are set from it.
ISpaceObject* SceneUnserializer::ReadModelEntry(common::AsyncData* mesh, utils::IXmlDoc& entry, SpaceNode& parent) {
    ISpaceObject* object = NamedUnder(makers.CreateModel(mesh), entry, parent);
    if (object == nullptr)
        return nullptr;
    int32_t flag = IntOf(entry, "Flag", 0);
    // ReadEntity turns such entries away, so this is reached for members of component groups: the
    // object exists with its name but without transform or attributes.
    if ((flag & kNotCreatedFlag) != 0)
        return object;
    auto* model = dynamic_cast<Model*>(object);
    if (model != nullptr) {
        model->SetFogEnable((flag & kFogFlag) != 0);
        if ((flag & kHiddenFlag) != 0)
            model->SetVisible(false, false, false);
    }
    ReadEntityAttributes(entry, *object);
    if (model != nullptr) {
        // Has to come before the four settings below, which read the combined flag. A mesh that is
        // no MeshData casts to null and adds nothing.
        flag |= LogicFlags(dynamic_cast<MeshData*>(mesh), *model, flag);
        model->SetPickable((flag & kPickableFlag) != 0);
        model->SetDecalReceivable((flag & kDecalFlag) != 0);
        model->SetReceiveShadow((flag & kReceiveShadowFlag) != 0);
        model->SetCastShadow((flag & kCastShadowFlag) != 0);
        // A model with this bit but no further attributes gets detour type 0 and area 1.
        if ((flag & 0x80000) != 0) {
            model->SetDetourType(static_cast<uint32_t>(IntOf(entry, "DetourModelType", 0)));
            model->SetDetourArea(static_cast<uint32_t>(IntOf(entry, "DetourAreaType", 1)));
        }
        // ReadEntityAttributes has put the file's flag on the node already; this replaces it with
        // the widened one, so later readers of the node see the added bits too.
        if (ISpaceNode* node = model->GetSpaceNode())
            node->SetSceneFlag(flag);
        // Collision needs both the bit in the file and a physics listener on the model; with one
        // alone nothing is activated.
        if ((flag & kCollisionFlag) != 0 && model->GetPhysicsListener() != nullptr)
            model->ActiveCollision(true);
        PlayOnlyClip(*model);
    }
    ReadMaterialGroup(entry, *object);
    return object;
}

ISpaceObject* SceneUnserializer::ReadEffectEntry(common::AsyncData* effect, utils::IXmlDoc& entry, SpaceNode& parent) {
    const int32_t flag = IntOf(entry, "Flag", 0);
    // Two bits of the file's flag are moved to other places for the creation call: a flag of
    // 0x21020 gives 2, 0x100 and 0x200 together, which is 0x302.
    uint32_t creation = kEffectCreation;
    if ((flag & kEffectSortFlag) != 0)
        creation |= 0x100;
    if ((flag & kEffectFlag17) != 0)
        creation |= 0x200;
    ISpaceObject* object = NamedUnder(makers.CreateEffect(effect, creation), entry, parent);
    if (object == nullptr)
        return nullptr;
    if ((flag & kHiddenFlag) != 0) {
        // Effects are hidden through the visible-object view, as they are no Model; an object
        // without that view is left as it is.
        if (IVisibleObject* visible = object->AsVisibleObject())
            visible->SetVisible(false, false, false);
    }
    if (XmlView lod{entry.GetNode("LOD")}) {
        if (auto* sfx = dynamic_cast<ISfxBase*>(object)) {
            const std::string preset = ContentText(*lod, "PresetConfigName");
            // A preset and distances exclude each other. Unlike for models, a missing distance is
            // passed on as -1 instead of being left out.
            if (!preset.empty()) {
                sfx->SetLodGroup(preset.c_str());
            } else {
                float farthest = -1.0f;
                float nearest = -1.0f;
                lod->GetAttrFloat(nullptr, "MaxVisibleDistance", &farthest, -1.0f);
                lod->GetAttrFloat(nullptr, "LODDistance", &nearest, -1.0f);
                sfx->SetLodDistance(nearest, &farthest);
            }
        }
    }
    ReadEntityAttributes(entry, *object);
    return object;
}

// Holds what models and effects have in common: transform, flag, billboard type, free attributes
// and render condition. An object without a node skips the parts that live on the node.
void SceneUnserializer::ReadEntityAttributes(utils::IXmlDoc& entry, ISpaceObject& object) {
    const int32_t flag = IntOf(entry, "Flag", 0);
    if (auto* model = dynamic_cast<Model*>(&object))
        model->SetFlag(UIntOf(entry, "ModelFlag", 0));
    math3d::Transform transform;
    LoadTransform(entry, transform);
    const uint32_t billboard = UIntOf(entry, "BillboardType", 0);
    IVisibleObject* visible = object.AsVisibleObject();
    // Effects do not take a render level from here. For others the number is cut to a signed byte.
    if (visible != nullptr && object.GetType() != kEffectObject)
        visible->SetRenderLevel(static_cast<int8_t>(UIntOf(entry, "RenderLevel", 0)));
    if (ISpaceNode* node = object.GetSpaceNode()) {
        node->SetTransform(transform);
        node->SetBillboardType(static_cast<int32_t>(billboard));
        node->SetSceneFlag(flag);
        if (XmlView extra{entry.GetNode("AttrExtra")}) {
            const int count = extra->GetChildCount(nullptr);
            for (int i = 0; i < count; ++i) {
                std::string key;
                std::string value;
                extra->GetChildAttrString(nullptr, i, "Key", &key, "");
                extra->GetChildAttrString(nullptr, i, "Val", &value, "");
                node->GetAttributes().SetAttribute(key.c_str(), value.c_str());
            }
        }
    }
    if (visible != nullptr)
        visible->SetRenderCondition(static_cast<uint8_t>(UIntOf(entry, "RenderCondition", 0)));
}

// Gives the model one lighting source, tried in a fixed order: the fake colour, the detail colour,
// a texture by name, then a numbered texture, either as radiance maps or as a plain lightmap. The
// first that applies ends the search.
void SceneUnserializer::ReadModelLightmap(utils::IXmlDoc& entry, ISpaceObject& object) {
    auto* model = dynamic_cast<Model*>(&object);
    ISpaceNode* node = object.GetSpaceNode();
    if (model == nullptr || node == nullptr)
        return;
    // The flag is taken from the node and not from the entry, so it must be set there before this
    // call. A flag of 0x1 gets no lightmap, 0x20000001 does.
    const int32_t nodeFlag = node->GetSceneFlag();
    if ((nodeFlag & kHiddenFlag) != 0 && (nodeFlag & kLightmapWhenHiddenFlag) == 0)
        return;
    XmlView lightmap{entry.GetNode("Lightmap")};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    // The first value is the encoding, the other three the lightmap scale; these defaults also
    // serve an entry that has a colour but no "Lightmap" node.
    std::array<float, 4> parameters{0.0f, 1.0f, 1.0f, 1.0f};
    if (lightmap != nullptr) {
        parameters[0] = static_cast<float>(UIntOf(*lightmap, "encode_type", 0));
        ReadAttrFloats(*lightmap, nullptr, "lightmap_scale", &parameters[1], 3, one);
    }
    // A colour of its own stands for the lightmap: the fake one first, then the detail colour.
    const float noFake[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    std::array<float, 4> colour{};
    ReadAttrFloats(entry, nullptr, "fake_lm_color", colour.data(), 4, noFake);
    // All three colour channels must differ from -1; the fourth value is passed along without
    // being tested.
    bool coloured = colour[0] != -1.0f && colour[1] != -1.0f && colour[2] != -1.0f;
    if (!coloured) {
        const uint32_t detail = UIntOf(entry, "DetailColor", kNoColour);
        coloured = detail != kNoColour;
        if (coloured)
            colour = ColourFloats(detail);
    }
    if (coloured) {
        // The colour travels in the argument that holds the texture coordinates for a real
        // lightmap, and both textures are null. The scale read above still applies.
        model->SetLightmapTexture(nullptr, colour, {kFakeLightmapKind, parameters[1], parameters[2], parameters[3]},
                                  nullptr);
        return;
    }
    if (lightmap == nullptr)
        return;
    std::array<float, 4> uv{1.0f, 1.0f, 0.0f, 0.0f};
    const float unitScale[2] = {1.0f, 1.0f};
    const float noOffset[2] = {0.0f, 0.0f};
    ReadAttrFloats(*lightmap, nullptr, "uv_scale", &uv[0], 2, unitScale);
    ReadAttrFloats(*lightmap, nullptr, "uv_ofs", &uv[2], 2, noOffset);
    const std::string texture = ContentText(*lightmap, "texture");
    // A texture given by name is left to the model to load and wins over an index, so it does not
    // pass through this reader's tables.
    if (!texture.empty()) {
        model->SetLightmap(texture.c_str(), uv, parameters);
        return;
    }
    const int32_t index = IntOf(*lightmap, "texture_index", -1);
    if (!Within(index, lightmapPaths.size()))
        return;
    bool radiance = false;
    lightmap->GetAttrBool(nullptr, "rnm", &radiance, false);
    if (radiance) {
        render::ITexture* maps[3] = {};
        // Radiance maps take the place of the plain lightmap; the parameters and the indirect
        // lightmap are not used with them.
        if (RadianceMapsOf(index, maps))
            model->SetRNMLightmaps(maps, uv);
    } else if (render::ITexture* texture = LightmapOf(index)) {
        // The indirect lightmap is null when the section was read without "Weather", because its
        // path is then empty.
        model->SetLightmapTexture(texture, uv, parameters, IndirectLightmapOf(index));
    }
}

void SceneUnserializer::ReadMaterialGroup(utils::IXmlDoc& entry, ISpaceObject& object) {
    const std::string path = ContentText(entry, "MaterialGroupFile");
    auto* model = dynamic_cast<Model*>(&object);
    if (path.empty() || model == nullptr)
        return;
    render::IMaterialGroupData* group = makers.LoadMaterialGroup(path.c_str());
    // A material group that does not load is logged and the model keeps the materials it has.
    if (group == nullptr) {
        common::LogError("Failed to load mtg file %s!", path.c_str());
        return;
    }
    model->SetMaterialGroupData(0, group);
    // Gives back the reference this function got from the load, after the model has been handed
    // the group.
    group->Release();
}

void SceneUnserializer::ReadComponentGroups(utils::IXmlDoc& groups) {
    // A list of its own: "PathIndex" of a group points into this one, while "FilePathIndex" of its
    // members points into the scene's file list.
    if (XmlView all{groups.GetNode("AllFiles")})
        componentPaths = ContentPaths(*all);
    XmlView list{groups.GetNode("Groups")};
    const int count = list != nullptr ? list->GetChildCount(nullptr) : 0;
    for (int i = 0; i < count; ++i) {
        if (XmlView group{list->GetChild(nullptr, i)})
            ReadComponentGroup(*group);
        // Lowered for each counted group, also one that is unreadable or dropped, to match the
        // count made in ReadEntities.
        LowerProgress(progressStep);
    }
}

void SceneUnserializer::ReadComponentGroup(utils::IXmlDoc& group) {
    const int32_t pathIndex = IntOf(group, "PathIndex", -1);
    const int32_t groupFlag = IntOf(group, "Flag", 0);
    // A group with a flag of zero or a bad path index is dropped without failing the load, and
    // takes no place in the list of component groups.
    if (!Within(pathIndex, componentPaths.size()) || groupFlag == 0)
        return;
    SpaceNode* node = SpaceNode::Create(componentPaths[pathIndex].c_str());
    if (node == nullptr)
        return;
    node->SetSceneFlag(groupFlag);
    math3d::Transform transform;
    LoadTransform(group, transform);
    node->SetTransform(transform);
    const int count = group.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView member{group.GetChild(nullptr, i)};
        if (member == nullptr)
            continue;
        const int32_t fileIndex = IntOf(*member, "FilePathIndex", -1);
        const int32_t flag = IntOf(*member, "Flag", 0);
        // A member with a bad file index is left out, where ReadEntity would fail the whole load
        // for the same fault.
        if (!Within(fileIndex, files.size()) || files[fileIndex].empty() || (flag & kSkippedFlag) != 0)
            continue;
        if ((flag & kModelFlag) != 0) {
            if (common::AsyncData* mesh = ResourceOf(fileIndex, ISceneContentMakers::kMeshResource)) {
                // Members go straight to ReadModelEntry, so the instanced bit has no effect on
                // them and each becomes a real model. They are not added to the created list, and
                // object groups reach them through their component.
                if (ISpaceObject* model = ReadModelEntry(mesh, *member, *node))
                    ReadModelLightmap(*member, *model);
            }
        } else if ((flag & kEffectFlag) != 0) {
            if (common::AsyncData* effect = ResourceOf(fileIndex, ISceneContentMakers::kEffectResource))
                ReadEffectEntry(effect, *member, *node);
        } else {
            common::LogError("Unknown scene object, flag %d!", flag);
        }
    }
    // The node joins the root after its members are in it. If the root refuses it, releasing the
    // node is all the cleanup needed here.
    if (!root->AddChild(static_cast<ISpaceNode*>(node), false)) {
        node->Release();
        return;
    }
    componentGroups.push_back(node);
}

// Files objects under group names on the root. Members refer by index to the two lists built
// earlier: type 0 to the created objects, type 1 to the component groups. An index out of range or
// a null object is passed over.
void SceneUnserializer::ReadObjectGroups(utils::IXmlDoc& groups) {
    // Kept across the whole walk and keyed by name, so two group nodes with the same name share
    // one record of the components already added.
    std::map<std::string, std::set<int32_t>> componentsFiled;
    const int count = groups.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView group{groups.GetChild(nullptr, i)};
        if (group == nullptr)
            continue;
        const std::string name = ContentText(*group, "Name");
        if (name.empty()) {
            common::LogError("Invalid object group name!");
            continue;
        }
        // The groups come to be when the node joins a scene.
        const int members = group->GetChildCount(nullptr);
        // A component named again would add all its members again.
        std::set<int32_t>& componentsOfName = componentsFiled[name];
        for (int m = 0; m < members; ++m) {
            XmlView member{group->GetChild(nullptr, m)};
            if (member == nullptr)
                continue;
            const uint32_t type = UIntOf(*member, "Type", kObjectEntry);
            const int32_t index = IntOf(*member, "Index", 0);
            // Instanced entries are null in the created list, so a group that names one does not
            // get it.
            if (type == kObjectEntry && Within(index, created.size()) && created[index] != nullptr) {
                root->AddToCachedGroup(name, created[index]);
            } else if (type == kComponentEntry && Within(index, componentGroups.size()) &&
                       componentsOfName.insert(index).second) {
                SpaceNode& component = *componentGroups[index];
                // Goes through the direct children and adds the objects they carry; a child
                // without an object is passed over. Naming component 2 twice under "doors" runs
                // this once, as the second insert reports it present.
                for (int32_t c = 0; c < component.GetChildCount(); ++c) {
                    if (ISpaceObject* object = component.GetChild(c)->GetObject())
                        root->AddToCachedGroup(name, object);
                }
            }
        }
    }
}

}  // namespace zubo::world
