/*
 * Loads one distant object: reads its ".abts" file, gives each tree a material with textures,
 * light maps and vectors, and for a detail version also reads the ".pre" visible set. Load drives
 * the work through LoadFile, which fills region, bounds, trees and preview; the ConvexHullNode
 * then takes these over and the task lets go of its own references. Texture and material ids
 * resolve either through the shared tables of the render data or through tables lying beside the
 * file. A missing or damaged file, or one tree without a material, fails the whole load.
 */
#include "engine/open_world/convex_hull_task.h"

#include <array>

#include "engine/open_world/abts_file.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/open_world/pre_file.h"
#include "engine/render/i_material.h"
#include "engine/material/res_file_bytes.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

// A version 1 light-map id of this value selects the image named after the object's own file
// instead of an entry in the shared table.
constexpr uint16_t kOwnLightmap = 0xFFFF;

// Bit value 2^i of a texture mask → the material slot of texture base id + i; bits above 2048 have none.
constexpr std::array<uint32_t, 12> kTextureSlots = {1, 23, 24, 25, 26, 4, 27, 28, 29, 30, 2, 31};
// Bit value 2^i of a light-map mask → the slot of the variant's next light-map id.
constexpr std::array<uint32_t, 6> kLightmapSlots = {32, 33, 34, 35, 36, 5};

math3d::BoundingBox Box(const std::array<float, 3>& centre, const std::array<float, 3>& half) {
    return math3d::BoundingBox::FromCenter({centre[0], centre[1], centre[2]}, {half[0], half[1], half[2]});
}

// A file that cannot be read leaves the table as it was, and a repeated id keeps its last line.
// With a folder, values are turned into paths by TablePath; with null they are stored as written,
// as material descriptions need.
void ReadTable(const std::string& path, IdTable& table, const std::string* folder) {
    std::string text;
    if (!render::ReadResFile(path, text))
        return;
    ForEachIdLine(text, [&](uint32_t id, std::string_view value) {
        table[id] = folder != nullptr ? TablePath(*folder, value) : std::string(value);
    });
}

// The instance of one of the four shared materials a version 1 tree takes.
OWLodRenderData::BaseMaterial Version1Material(const AbtsTree& tree) {
    // Vertex kind 2 takes the detail materials and other kinds the plain ones; the record's alpha
    // flag then picks the alpha form. Kind 2 with alpha gives kAlphaDetail.
    const bool twoUvSets = tree.header.vertexKind == 2;
    if (tree.record.alpha)
        return twoUvSets ? OWLodRenderData::BaseMaterial::kAlphaDetail : OWLodRenderData::BaseMaterial::kAlpha;
    return twoUvSets ? OWLodRenderData::BaseMaterial::kDetail : OWLodRenderData::BaseMaterial::kOpaque;
}

}  // namespace

ConvexHullTask::ConvexHullTask(std::shared_ptr<OWLodRenderData> renderData)
    : AsyncRecordTask(common::SharedString(kJobName)), renderData(std::move(renderData)) {}

ConvexHullTaskImp::ConvexHullTaskImp(std::string name, std::shared_ptr<OWLodRenderData> renderData, bool detail)
    : ConvexHullTask(std::move(renderData)), name(std::move(name)), detail(detail) {}

// The deleter calls Release instead of delete, leaving the end of the object's life to its own
// reference handling.
std::shared_ptr<ConvexHullTaskImp> ConvexHullTaskImp::Create(std::string name,
                                                             std::shared_ptr<OWLodRenderData> renderData, bool detail) {
    return std::shared_ptr<ConvexHullTaskImp>(new ConvexHullTaskImp(std::move(name), std::move(renderData), detail),
                                              [](ConvexHullTaskImp* task) { task->Release(); });
}

// Keeps the part before the first underscore: "tower_12_3" becomes "tower_detail" or "tower_lod".
// A name without an underscore is kept whole.
std::string ConvexHullTaskImp::FileName(const std::string& name, bool detail) {
    return name.substr(0, name.find('_')) + (detail ? "_detail" : "_lod");
}

void ConvexHullTaskImp::LoadLocalTables(const std::string& fileName, IdTable& textures, IdTable& lightmaps,
                                        IdTable& materials) const {
    const std::string& folder = renderData->GetPath();
    const std::string base = folder + "\\" + fileName;
    ReadTable(base + "_localtex_table.txt", textures, &folder);
    ReadTable(base + "_locallightmap_table.txt", lightmaps, &folder);
    ReadTable(base + "_localmaterial_table.txt", materials, nullptr);
}

render::IMaterial* ConvexHullTaskImp::CreateLocalMaterial(const std::string& description) const {
    std::string effect;
    MacroPairs macros;
    SplitMaterialValue(description, effect, macros);
    return MakeEffectMaterial(effect, OWLodRenderData::kDefaultTechnique, macros);
}

int32_t ConvexHullTaskImp::Load() {
    MarkRunning();
    const std::string fileName = FileName(name, detail);
    const std::string basePath = renderData->GetPath() + "\\" + fileName;
    const bool loaded = LoadFile(basePath, fileName);
    // The node's constructor reads render data, boxes, trees and visible set from this task, so it
    // must run before the resets below.
    if (loaded)
        node = std::make_shared<ConvexHullNode>(*this);
    // From here the node's reference is the one that keeps the loaded lists, so they can be freed
    // when its Prepare drops them. After a failure this discards the trees gathered so far.
    trees.reset();
    preview.reset();
    // The node holds its own: a task the loader releases last frees no render data on its worker.
    renderData.reset();
    // Called last, when the node is in place and the task has given up its references.
    Finish();
    return loaded ? 0 : -1;
}

bool ConvexHullTaskImp::LoadFile(const std::string& basePath, const std::string& fileName) {
    std::string bytes;
    if (!render::ReadResFile(basePath + ".abts", bytes)) {
        common::LogMessage(0, "ConvexHullTask node \"%s\" is not found!", basePath.c_str());
        return false;
    }
    AbtsFile file;
    const AbtsReadResult read = ReadAbtsFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file);
    // Only damage fails the load. A file of another version passes with its boxes and no trees,
    // and yields a node that draws nothing.
    if (read == AbtsReadResult::kDamaged) {
        common::LogError("abts file error!");
        return false;
    }
    region = Box(file.regionCentre, file.regionHalfExtents);
    bounds = Box(file.boundsCentre, file.boundsHalfExtents);
    trees = std::make_shared<std::vector<AbtRenderTree>>();
    trees->reserve(file.trees.size());
    const std::string& folder = renderData->GetPath();
    // An index outside the three variants falls back to 0, just as in ConvexHullNode::PrepareTree.
    // The two must match, or a tree would pair one variant's textures with another's vertex
    // format.
    const uint32_t variantIndex = renderData->GetVariantIndex() < 3 ? renderData->GetVariantIndex() : 0;
    render::IRenderer* renderer = OpenWorldRenderer();
    IdTable localTextures;
    IdTable localLightmaps;
    IdTable localMaterials;
    for (AbtsTree& tree : file.trees) {
        // This reference is still read after the tree is moved into the list below. That works
        // because the header holds only plain numbers and arrays, which a move copies and leaves
        // intact.
        const AbtsVariant& variant = tree.header.variants[variantIndex];
        const bool local = !tree.version1 && (tree.header.flags & AbtsTreeHeader::kLocalTables) != 0;
        // The tables are read when the first tree with the flag turns up; later trees reuse them
        // as long as localTextures has an entry.
        if (local && localTextures.empty())
            LoadLocalTables(fileName, localTextures, localLightmaps, localMaterials);
        // The material comes from one of three sources: a base material for version 1, a
        // description in the local table, or a shared material looked up by id. The effect string
        // also serves as the text logged when none could be made.
        render::IMaterial* made = nullptr;
        std::string effect;
        if (tree.version1) {
            made = InstanceOf(*renderData, Version1Material(tree));
            effect = OWLodRenderData::EffectOf(Version1Material(tree));
        } else if (local) {
            const auto found = localMaterials.find(variant.materialId);
            effect = found != localMaterials.end() ? found->second : std::string();
            made = CreateLocalMaterial(effect);
        } else {
            render::IMaterial* shared = renderData->GetMaterial(variant.materialId);
            made = shared != nullptr && renderer != nullptr ? renderer->CreateMaterialInstance(shared) : nullptr;
            effect = "material " + std::to_string(variant.materialId);
        }
        if (made == nullptr) {
            common::LogError("%s", effect.c_str());
            return false;
        }
        // The list entry now holds the material, so the plain reference taken next stays valid.
        // Apart from the variant, the tree is read through kept from here on.
        AbtRenderTree& out = trees->emplace_back(AbtRenderTree{std::move(tree), MaterialRef(made)});
        render::IMaterial& material = *made;
        const AbtsTree& kept = out.tree;
        if (kept.version1) {
            const std::array<float, 3>& scale = kept.record.lightScale;
            SetMaterialVector(material, "lightscale_params", {scale[0], scale[1], scale[2], 1.0f});
            const bool alpha = kept.record.alpha;
            // Kind 2 binds a colour texture, either merged or by base id, and a light map. Other
            // kinds bind a single image named after the file: base path "tower_lod" gives
            // "tower_lod.png", or "tower_lod_alpha.png" with alpha.
            if (kept.header.vertexKind == 2) {
                SetMaterialTexture(material, OWLodRenderData::kColourSlot,
                                   kept.record.mergedTexture ? folder + (alpha ? "\\merge_alpha.png" : "\\merge.png")
                                                             : renderData->GetTexturePath(kept.header.textureBaseId));
                SetMaterialTexture(material, OWLodRenderData::kLightmapSlot,
                                   kept.record.lightmapId == kOwnLightmap
                                       ? basePath + (alpha ? "_alpha_lightmap.png" : "_lightmap.png")
                                       : renderData->GetLightmapPath(kept.record.lightmapId));
            } else {
                SetMaterialTexture(material, OWLodRenderData::kColourSlot, basePath + (alpha ? "_alpha.png" : ".png"));
            }
            // Version 1 trees take their textures from the record alone, so the masks, offset and
            // material vectors are skipped.
            continue;
        }
        if ((kept.header.flags & AbtsTreeHeader::kPositionOffset) != 0) {
            const std::array<int32_t, 3>& offset = kept.header.positionOffset;
            SetMaterialVector(
                material, "posOffset_params",
                {static_cast<float>(offset[0]), static_cast<float>(offset[1]), static_cast<float>(offset[2]), 0.0f});
        }
        for (uint32_t bit = 0; bit < 16; ++bit) {
            if ((variant.textureMask >> bit & 1) == 0)
                continue;
            // The id follows the bit's position, not its rank among the set bits. With base id 100
            // and mask 0x21, bits 0 and 5 bind textures 100 and 105 to slots 1 and 4.
            const uint32_t id = kept.header.textureBaseId + bit;
            const auto found = localTextures.find(id);
            const std::string path =
                local ? (found != localTextures.end() ? found->second : std::string()) : renderData->GetTexturePath(id);
            // The mask has 16 bits but the slot table 12 entries; bits 12 to 15 bind nothing, and
            // this test keeps them from reading past the table.
            if (bit < kTextureSlots.size())
                SetMaterialTexture(material, kTextureSlots[bit], path);
        }
        size_t next = 0;
        for (uint32_t bit = 0; bit < kLightmapSlots.size() && next < variant.lightmapIds.size(); ++bit) {
            if ((variant.lightmapMask >> bit & 1) == 0)
                continue;
            // Unlike texture ids, light-map ids are stored packed, and next moves only on a set
            // bit. Mask 0x22 sends lightmapIds[0] to slot 33 and lightmapIds[1] to slot 5. With
            // four ids per variant, a fifth set bit is ignored.
            const uint16_t id = variant.lightmapIds[next++];
            const auto found = localLightmaps.find(id);
            // A local tree looks only in its own table and takes kGreenBase for an id it lacks; it
            // does not turn to the shared table.
            const std::string path =
                local ? (found != localLightmaps.end() ? found->second : std::string(OWLodRenderData::kGreenBase))
                      : renderData->GetLightmapPath(id);
            SetMaterialTexture(material, kLightmapSlots[bit], path);
        }
        for (const AbtsMaterialVector& vector : kept.materialVectors)
            SetMaterialVector(material, vector.name.c_str(), vector.value);
    }
    // The visible set is optional: without a ".pre" file preview stays null silently, and a
    // damaged one is only logged. Reading into a separate tree keeps a half-read set from reaching
    // the node.
    if (detail) {
        std::string pre;
        auto tree = std::make_shared<PreViewTree>();
        if (render::ReadResFile(basePath + ".pre", pre)) {
            if (ReadPreFile(reinterpret_cast<const uint8_t*>(pre.data()), pre.size(), *tree))
                preview = std::move(tree);
            else
                common::LogError("ConvexHullTask visible set \"%s.pre\" is damaged!", basePath.c_str());
        }
    }
    return true;
}

}  // namespace zubo::world
