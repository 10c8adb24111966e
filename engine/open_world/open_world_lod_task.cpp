/*
 * Turns the files of one quad-tree cell into a node on a loader worker. Load reads the opaque
 * layer, then the alpha layer, and builds the node from the task before it clears both. Each layer
 * takes the same path: ReadLayer checks the mesh, InstanceOf makes its material, TakeParts moves
 * the lists and widens the shared bounds, and the textures and light scale follow. A missing or
 * damaged file only leaves its layer empty, while a wrong opaque version leaves no node at all.
 */
#include "engine/open_world/open_world_lod_task.h"

#include <algorithm>

#include "engine/material/res_file_bytes.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/open_world/quad_tree_lod_node.h"
#include "engine/render/i_material.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

// Every range inside the index list and every index inside the vertices.
bool ListsAgree(const QtmMesh& mesh) {
    const size_t vertexCount = mesh.vertices.size() + mesh.vertices2.size();
    for (uint16_t index : mesh.indices) {
        if (index >= vertexCount)
            return false;
    }
    return std::all_of(mesh.parts.begin(), mesh.parts.end(), [&](const QtmPart& part) {
        // Widened to 64 bits before the sum, so that a huge first index cannot wrap to a small
        // end. A range of 6 indices from 12 needs a list of at least 18.
        return uint64_t{part.firstIndex} + part.indexCount <= mesh.indices.size();
    });
}

void Widen(math3d::BoundingBox& box, const QtmPart& part) {
    const Vector3 low(part.centre[0] - part.halfExtents[0], part.centre[1] - part.halfExtents[1],
                      part.centre[2] - part.halfExtents[2]);
    const Vector3 high(part.centre[0] + part.halfExtents[0], part.centre[1] + part.halfExtents[1],
                       part.centre[2] + part.halfExtents[2]);
    // The first part replaces the box outright. A union with the corners of a box not yet valid
    // would stretch the patch towards a point that no part covers.
    if (box.valid == 0) {
        box.min = low;
        box.max = high;
        box.valid = 1;
    } else {
        box.min = Vector3(std::min(box.min.x, low.x), std::min(box.min.y, low.y), std::min(box.min.z, low.z));
        box.max = Vector3(std::max(box.max.x, high.x), std::max(box.max.y, high.y), std::max(box.max.z, high.z));
    }
    // Derived from the corners after each part, so it always fits the box so far: min.x 10 and
    // max.x 30 give 10.
    box.halfExtents = (box.max - box.min) * 0.5f;
}

std::array<float, 4> LightScale(const QtmHeader& header) {
    return {header.lightScale[0], header.lightScale[1], header.lightScale[2], 1.0f};
}

}  // namespace

LodTask::LodTask(std::shared_ptr<OWLodRenderData> renderData)
    : AsyncRecordTask(common::SharedString(kJobName)), renderData(std::move(renderData)) {}

LodTask::~LodTask() = default;

OpenWorldLodTask::OpenWorldLodTask(const LodNodeKey& key, std::shared_ptr<OWLodRenderData> renderData)
    : LodTask(std::move(renderData)), key(key) {}

std::shared_ptr<OpenWorldLodTask> OpenWorldLodTask::Create(const LodNodeKey& key,
                                                           std::shared_ptr<OWLodRenderData> renderData) {
    // The destructor is private and the loader may still hold a reference, so the pointer releases
    // the task instead of deleting it.
    return std::shared_ptr<OpenWorldLodTask>(new OpenWorldLodTask(key, std::move(renderData)),
                                             [](OpenWorldLodTask* task) { task->Release(); });
}

// Depth 3, x 5, y 2 gives "3_5_2".
std::string OpenWorldLodTask::BaseName(const LodNodeKey& key) {
    return std::to_string(key.depth) + "_" + std::to_string(key.x) + "_" + std::to_string(key.y);
}

int32_t OpenWorldLodTask::Load() {
    MarkRunning();
    const std::string basePath = renderData->GetPath() + "\\" + BaseName(key);
    const bool usable = LoadOpaque(basePath);
    // True also for a missing opaque file: the cell then gets a node with an empty layer, and its
    // alpha file is still tried.
    if (usable) {
        LoadAlpha(basePath);
        node = std::make_shared<QuadTreeLodNode>(*this);
    }
    // Must follow the making of the node, which reads the layers through the task. Whatever it did
    // not take is dropped here, with the reference of any material left behind.
    opaque = PatchLayerData();
    alpha = PatchLayerData();
    // The node holds its own: a task the loader releases last frees no render data on its worker.
    renderData.reset();
    // Comes last, so that the node and the bounds are complete by the time the state says the load
    // ended.
    Finish();
    return usable ? 0 : -1;
}

bool OpenWorldLodTask::ReadLayer(const std::string& path, const std::vector<uint8_t>& bytes, QtmLayer layer,
                                 QtmMesh& mesh) {
    if (ReadQtmFile(bytes.data(), bytes.size(), layer, mesh) && ListsAgree(mesh))
        return true;
    common::LogError("OpenWorldLodTask file \"%s\" is damaged!", path.c_str());
    mesh = QtmMesh();
    return false;
}

// The bounds must be widened before the parts are moved away. They belong to the task and not to
// the layer, so the box ends up around both layers. A vertex pointer stays null when its list is
// empty, but the index pointer is always set.
void OpenWorldLodTask::TakeParts(QtmMesh& mesh, PatchLayerData& layer) {
    for (const QtmPart& part : mesh.parts)
        Widen(bounds, part);
    layer.parts = std::move(mesh.parts);
    if (!mesh.vertices.empty())
        layer.vertices = std::make_shared<std::vector<VERTEX_POS_UV>>(std::move(mesh.vertices));
    if (!mesh.vertices2.empty())
        layer.vertices2 = std::make_shared<std::vector<VERTEX_POS_2UV>>(std::move(mesh.vertices2));
    layer.indices = std::make_shared<std::vector<uint16_t>>(std::move(mesh.indices));
}

// The version is the first two bytes, low byte first: 2 and 1 read as 2 + 256 = 258. A file too
// short for a header skips that test and is left to ReadLayer to judge.
bool OpenWorldLodTask::LoadOpaque(const std::string& basePath) {
    const std::string path = basePath + ".qtm";
    std::vector<uint8_t> bytes;
    if (!render::ReadResFile(path, bytes)) {
        common::LogMessage(0, " OpenWorldLodTask node \"%s\" is not found!", basePath.c_str());
        return true;
    }
    // A header that says another version ends the load, whatever follows it.
    if (bytes.size() >= kQtmHeaderBytes && (bytes[0] | bytes[1] << 8) != kQtmOpaqueVersion) {
        common::LogError("qtm file version error!");
        return false;
    }
    QtmMesh mesh;
    if (!ReadLayer(path, bytes, QtmLayer::kOpaque, mesh))
        return true;
    // Without the shared material the layer has nothing to draw with.
    opaque.material.reset(InstanceOf(*renderData, OWLodRenderData::BaseMaterial::kOpaque));
    if (opaque.material == nullptr)
        return true;
    // Only reached with a material, so a layer that cannot be drawn neither keeps parts nor widens
    // the bounds. The mesh header outlives the call, which moves just the lists, and still gives
    // the light scale below.
    TakeParts(mesh, opaque);
    SetMaterialVector(*opaque.material, "lightscale_params", LightScale(mesh.header));
    SetMaterialTexture(*opaque.material, OWLodRenderData::kColourSlot, basePath + ".png");
    return true;
}

// Has no result to report: each early return leaves the alpha layer without parts, and the opaque
// layer is kept as it is.
void OpenWorldLodTask::LoadAlpha(const std::string& basePath) {
    const std::string path = basePath + "_alpha.qtm";
    std::vector<uint8_t> bytes;
    if (!render::ReadResFile(path, bytes)) {
        common::LogMessage(0, " OpenWorldLodTask alpha node \"%s_alpha\" is not found!", basePath.c_str());
        return;
    }
    QtmMesh mesh;
    if (!ReadLayer(path, bytes, QtmLayer::kAlpha, mesh))
        return;
    // The vertex size of the file picks the material and its textures together. Two UV sets take
    // the detail material, with a colour texture shared by the whole folder and a light map of the
    // cell; one set takes the plain material and the cell's own colour texture.
    const bool twoUvSets = mesh.header.vertexSize == sizeof(VERTEX_POS_2UV);
    alpha.material.reset(InstanceOf(
        *renderData, twoUvSets ? OWLodRenderData::BaseMaterial::kAlphaDetail : OWLodRenderData::BaseMaterial::kAlpha));
    if (alpha.material == nullptr)
        return;
    TakeParts(mesh, alpha);
    if (twoUvSets) {
        SetMaterialTexture(*alpha.material, OWLodRenderData::kColourSlot, renderData->GetPath() + "\\merge_alpha.png");
        SetMaterialTexture(*alpha.material, OWLodRenderData::kLightmapSlot, basePath + "_alpha_lightmap.png");
    } else {
        SetMaterialTexture(*alpha.material, OWLodRenderData::kColourSlot, basePath + "_alpha.png");
    }
    SetMaterialVector(*alpha.material, "lightscale_params", LightScale(mesh.header));
}

}  // namespace zubo::world
