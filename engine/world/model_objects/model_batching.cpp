/*
 * Decides whether a model may be merged with others and computes the 64-bit keys by which equal
 * ones can be grouped. SetEffectModel raises keysChanged, and the key getters rebuild when they
 * next find it set. The rebuild asks IsBatchable first, and a refusal leaves key 0, which means
 * not batched. Otherwise the render kind and hashes of names are folded into a key for the model
 * and a list of sub-mesh keys. The keys are built from hashes, so equal keys do not strictly prove
 * equal content.
 */
#include <cstring>

#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// The merged-render state the low three bits of the state word hold while the model takes part in merging.
constexpr uint32_t kMergedRenderMask = 7;
// The bits above the mask are ignored: state word 0xA passes, as 0xA & 7 is 2, while 3 does not.
constexpr uint32_t kMergedRenderOn = 2;
constexpr uint8_t kAlphaTestedKind = 3;

uint64_t Key(uint32_t low, uint32_t high) { return static_cast<uint64_t>(high) << 32 | low; }
// Gives the upper word that sign extension to 64 bits would give: 0x80000001 yields 0xFFFFFFFF,
// 0x7FFFFFFF yields 0.
uint32_t SignWord(uint32_t value) { return (value & 0x80000000u) != 0 ? 0xFFFFFFFFu : 0; }

// A material is known by its technique's name.
uint32_t MaterialIdentity(render::IMaterial* material) {
    // A missing material, technique or name gives 0, so all such materials look alike to the key.
    render::ITechnique* technique = material != nullptr ? material->GetTechnique() : nullptr;
    return technique != nullptr && technique->GetName() != nullptr ? common::HashString(technique->GetName()) : 0;
}

uint32_t TextureIdentity(render::IMaterial* material, uint32_t key) {
    render::ITexture* texture = material != nullptr ? material->GetTexture(key) : nullptr;
    return texture != nullptr && texture->GetName() != nullptr ? common::HashString(texture->GetName()) : 0;
}

// The transparent mode: 1 opaque, 2 blended, 3 alpha tested.
uint8_t RenderKind(render::IMaterial* material) { return material != nullptr ? material->GetTransparentMode() : 0; }

// Types without a macro, such as 4 to 6 or 11 and above, give null, and the caller then leaves the
// macro as it was.
const char* InstanceTypeMacro(uint32_t type) {
    switch (type) {
        case 0:
            return "INSTANCE_TYPE_NONE";
        case 1:
            return "INSTANCE_TYPE_PRS";
        case 2:
            return "INSTANCE_TYPE_PRS_LM";
        case 3:
            return "INSTANCE_TYPE_VEGETATION";
        case 7:
            return "INSTANCE_TYPE_PRS_SHADER";
        case 8:
            return "INSTANCE_TYPE_PRS_LM_SHADER";
        case 9:
            return "INSTANCE_TYPE_FAKE_LM";
        case 10:
            return "INSTANCE_TYPE_FAKE_LM_SHADER";
        default:
            return nullptr;
    }
}

}  // namespace

// False in one case alone: the lightmap technique on an alpha tested material. A material without
// a technique or name gives true.
bool Model::UsesLightmapShader(render::IMaterial& material) {
    render::ITechnique* technique = material.GetTechnique();
    const bool lightmapTechnique = technique != nullptr && technique->GetName() != nullptr &&
                                   std::strcmp(technique->GetName(), "shader\\lightmap.fx::TShader") == 0;
    return !(lightmapTechnique && RenderKind(&material) == kAlphaTestedKind);
}

void Model::EnableInstancing(bool on) {
    instancingEnabled = on;
    Refresh();
}

void Model::SetDrawnAlone(bool on) {
    if (on == drawnAlone)
        return;
    drawnAlone = on;
    Refresh();
}

// An effect model is not batchable, so the keys must be rebuilt and the basket records told in
// both directions.
void Model::SetEffectModel(bool on) {
    effectModel = on;
    renderer.SetEffectModel(on);
    keysChanged = true;
    MarkBasketRecordsChanged();
}

void Model::SetInstanceType(uint32_t type) {
    if (type == instanceType)
        return;
    // Types 11 to 14 are the baskets' own; they leave the materials alone.
    render::IMaterialGroup* group = renderer.GetMaterialGroup();
    // For the types let through, the techniques are rebuilt even when no macro was set, as with
    // type 5. The macro has to be in place before the rebuild for the new techniques to see it.
    if (group != nullptr && (type < 11 || type > 14)) {
        const char* macro = InstanceTypeMacro(type);
        render::IMaterialController* macros = group->GetController(0);
        if (macro != nullptr && macros != nullptr)
            macros->SetMacro("INSTANCE_TYPE", macro);
        group->RebuildTechniques();
    }
    instanceType = type;
}

// The first test holds for both sorts of model. Animated ones then need canInstance and their own
// switch, while static ones need a node and are judged by sub-mesh count, transparency and shadow
// casting.
bool Model::IsBatchable() const {
    const WorldSwitches& switches = GetWorldSwitches();
    if (occludingCamera || !instancingEnabled || drawnAlone || effectModel ||
        (stateWord & kMergedRenderMask) != kMergedRenderOn || meshDataWord == 0)
        return false;
    if (IsAnimated())
        return (!transparent || switches.enableMergeAlpha) && canInstance && switches.skeletalMeshInstancing;
    const ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || !switches.mergeStaticModel || (subMeshes.size() != 1 && !switches.subMeshBatching))
        return false;
    if (transparent && !switches.enableMergeAlpha)
        return false;
    return (node->GetSceneFlag() & kCastsShadowsFlag) == 0 || switches.mergeStaticShadowMap;
}

// The flag is cleared up front, so both ways out leave the keys up to date until something raises
// it again.
void Model::RebuildBatchKeys() {
    keysChanged = false;
    if (!IsBatchable()) {
        batchKey = 0;
        subMeshKeys.clear();
        return;
    }
    static const uint32_t tex0 = common::HashString("Tex0");
    static const uint32_t texLightMap = common::HashString("TexLightMap");
    const WorldSwitches& switches = GetWorldSwitches();
    render::IMaterial* material = subMeshes.empty() ? nullptr : subMeshes.front()->GetMaterial();
    const uint32_t fileHash = common::HashStdString(GetFilename());
    const uint32_t segmentCount = renderer.GetSegmentCount();
    // No node tells whether it stands still yet: the static bit of the flags stays clear.
    uint8_t flags = static_cast<uint8_t>(RenderKind(material) << 5);
    uint32_t low = 0;
    uint32_t high = 0;
    bool mixFileName = true;
    if (IsAnimated()) {
        low = flags;
        high = TextureIdentity(material, tex0) ^ MaterialIdentity(material);
        subMeshKeys.assign(segmentCount, flags);
    } else {
        // The model's own lightmap goes before the one in its material, so two models sharing a
        // material but not a lightmap get different values here.
        const uint32_t lightmap = lightmapTextures[0] != nullptr && lightmapTextures[0]->GetName() != nullptr
                                      ? common::HashString(lightmapTextures[0]->GetName())
                                      : TextureIdentity(material, texLightMap);
        const uint32_t shared = common::HashStdString(sharedObjectName);
        const uint32_t k = (shared ^ lightmap) & 0xFFFFFF;
        const uint32_t x = MaterialIdentity(material) ^ TextureIdentity(material, tex0);
        // The 24 bits of k sit above the flags byte: k 0x123456 with flags 0x20 gives 0x12345620.
        low = k << 8 | flags;
        // As k has 24 bits at most, the right shift drops it and leaves the low byte of x. With x
        // 0xAABBCCDD the halves are 0xAABBCC00 and 0xDD, so high equals x.
        high = (x & ~0xFFu) | ((x << 24 | k) >> 24);
        // The node cannot be null here, because IsBatchable refuses a static model without one.
        if ((GetSpaceNode()->GetSceneFlag() & kDecalReceivableFlag) != 0)
            high |= 0x80000000u;
        const bool instancing = (switches.hardwareInstancing || switches.shaderInstancing) && canInstance;
        // With instancing and no sub-mesh batching the file name joins the key, so different files
        // are kept apart. Otherwise static models from different files may share a key.
        mixFileName = !switches.subMeshBatching && instancing;
        subMeshKeys.clear();
        if (switches.subMeshBatching) {
            for (uint32_t i = 0; i < segmentCount; ++i) {
                const SubMesh* record = GetSubMesh(i);
                if (!instancing || record == nullptr) {
                    subMeshKeys.push_back(flags);
                    continue;
                }
                const uint32_t u = record->GetSegment()->GetVertexData()->GetNameHash();
                // The factor makes the position count: with hash 0x100 and flags 0x20 the first
                // sub-mesh gets 0x120 and the second 0x240. Overflow wraps, as the key is
                // unsigned.
                subMeshKeys.push_back(Key(u ^ flags, SignWord(u)) * (i + 1));
            }
        }
    }
    if (mixFileName) {
        low ^= fileHash;
        high ^= SignWord(fileHash);
    }
    batchKey = Key(low, high);
}

// Index -1 asks for the whole model, and 0 comes back for anything not batched. Other negative
// indices also give 0.
uint64_t Model::GetBatchKey(int32_t subMesh) {
    if (keysChanged)
        RebuildBatchKeys();
    if (subMesh == -1)
        return renderer.GetSegmentCount() != 0 ? batchKey : 0;
    // A sub-mesh past the keys is not batched.
    const auto index = static_cast<uint32_t>(subMesh);
    if (subMesh < 0 || index >= subMeshKeys.size())
        return 0;
    render::IMaterial* material = GetSubMesh(index) != nullptr ? GetSubMesh(index)->GetMaterial() : nullptr;
    // The material's sort key is mixed in at each call and not stored, so a changed material shows
    // without a rebuild.
    return subMeshKeys[index] ^ (material != nullptr ? material->GetSortKey() : 0);
}

bool Model::HasBatchKey() {
    if (keysChanged)
        RebuildBatchKeys();
    return batchKey != 0;
}

}  // namespace zubo::world
