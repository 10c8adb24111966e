/*
 * Loads a sky mesh, keeps its offset, scale, rotation and fog values, and draws it around the
 * camera. Load makes the model and sets up its materials; Render builds a fresh placement from the
 * stored values on each call. The fog values reach the materials only through LoadFromXml, and
 * only when Load has already succeeded, so Load has to come first. Without a model, drawing does
 * nothing and the getters return null or a default box.
 */
#include "engine/world/objects/sky_box.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <numbers>

#include "engine/render/i_camera_base.h"
#include "engine/render/i_material.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/scene_values.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

constexpr float kSkyWriteTolerance = 0.0001f;
// The sky's materials draw in their own mode, after everything of the scene's render orders.
constexpr uint8_t kSkyTransparentMode = 8;
constexpr uint8_t kSkyRenderOrder = 32;

}  // namespace

SkyBoxFactory& SkyBoxFactory::Instance() {
    static SkyBoxFactory factory;
    return factory;
}

SkyBox::~SkyBox() {
    if (model != nullptr)
        model->Release();
}

// There is no reference count: one call ends the object, and the private destructor keeps outside
// code from deleting it directly.
void SkyBox::Release() { delete this; }

render::IMaterial* SkyBox::GetMaterial(uint32_t index) const {
    SubMesh* subMesh = model != nullptr ? model->GetSubMesh(index) : nullptr;
    return subMesh != nullptr ? subMesh->GetMaterial() : nullptr;
}

bool SkyBox::Load(const char* meshPath) {
    // A sky box takes one mesh in its life; a second Load fails and leaves the first model in
    // place.
    if (model != nullptr) {
        common::LogError("SkyBox has mesh already!");
        return false;
    }
    MeshData* data = meshPath != nullptr ? ModelFactory::LoadMeshData(meshPath) : nullptr;
    if (data == nullptr) {
        common::LogError("Failed to load SkyBox's mesh file %s!", meshPath != nullptr ? meshPath : "");
        return false;
    }
    model = ModelFactory::Instance().CreateModel(data, true, true, 0);
    // The mesh data is released whether or not a model came out of it, so the failure return below
    // has nothing left to free.
    data->Release();
    if (model == nullptr) {
        common::LogError("SkyBox's mesh file %s is not found!", meshPath);
        return false;
    }
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i) {
        SubMesh* subMesh = model->GetSubMesh(i);
        if (render::IMaterial* material = subMesh->GetMaterial())
            material->SetTransparentMode(kSkyTransparentMode);
        // The render order sits on the submesh, so one without a material gets it too.
        subMesh->SetRenderOrderOverride(kSkyRenderOrder);
    }
    return true;
}

void SkyBox::LoadFromXml(utils::IXmlDoc& sky) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    float read[3] = {};
    XmlReadVector3(sky, nullptr, "Offset", read, zero);
    offset = {read[0], read[1], read[2]};
    sky.GetAttrFloat(nullptr, "Scalar", &scale, 1.0f);
    sky.GetAttrFloat(nullptr, "FogRange", &fogRange, 1.0f);
    sky.GetAttrFloat(nullptr, "FogStart", &fogStart, 1.0f);
    sky.GetAttrFloat(nullptr, "Rotate", &rotation, 0.0f);
    if (model != nullptr)
        SetMaterialFog();
}

void SkyBox::SetMaterialFog() {
    const uint32_t rangeId = common::HashString("FogRange");
    const uint32_t startId = common::HashString("FogStart");
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i) {
        if (render::IMaterial* material = model->GetSubMesh(i)->GetMaterial()) {
            material->SetVarFloat(rangeId, fogRange, "FogRange");
            material->SetVarFloat(startId, fogStart, "FogStart");
        }
    }
}

void SkyBox::SaveToXml(utils::IXmlDoc& parent) {
    // An existing Sky child is reused, so saving again into the same parent does not add a second
    // one.
    XmlView sky{parent.GetNode("Sky")};
    if (sky == nullptr)
        sky.reset(parent.AddChild("Sky"));
    if (sky == nullptr)
        return;
    const std::string path = model != nullptr ? model->GetFilename() : std::string();
    // The path is written even without a model, as an empty string.
    sky->SetAttrString(nullptr, "Path", path.c_str());
    if (std::abs(offset.x) > kSkyWriteTolerance || std::abs(offset.y) > kSkyWriteTolerance ||
        std::abs(offset.z) > kSkyWriteTolerance) {
        const float values[3] = {offset.x, offset.y, offset.z};
        XmlWriteVector3(*sky, nullptr, "Offset", values);
    }
    // Each value only where it differs from the default the reader gives it.
    const std::pair<const char*, float*> values[] = {
        {"Scalar", &scale}, {"Rotate", &rotation}, {"FogRange", &fogRange}, {"FogStart", &fogStart}};
    // Must stay in the order of the values above, since the loop pairs them by index. A scale of
    // 1.00005 is within 0.0001 of its default and is skipped; 1.01 is written.
    const float defaults[] = {1.0f, 0.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < std::size(values); ++i) {
        if (std::abs(*values[i].second - defaults[i]) > kSkyWriteTolerance)
            sky->SetAttrFloat(nullptr, values[i].first, values[i].second);
    }
}

math3d::BoundingBox SkyBox::GetBoundingBox() const {
    if (model == nullptr)
        return math3d::BoundingBox();
    math3d::BoundingBox box;
    // The box is the mesh's own; offset, scale and rotation are not applied here.
    model->GetVertexBounding(box);
    return box;
}

Matrix SkyBox::PlacementAt(const Vector3& cameraPosition) const {
    Matrix placement = Matrix::MakeScaling(scale, scale, scale);
    if (rotation != 0.0f)
        placement = placement * Matrix::MakeRotationY(rotation * std::numbers::pi_v<float> / 180.0f);
    // The offset is added to the camera position as it is, neither scaled nor turned: a camera at
    // (10, 0, 0) with offset (0, 5, 0) gives (10, 5, 0) at any scale.
    const Vector3 at = cameraPosition + offset;
    return placement * Matrix::MakeTranslation(at.x, at.y, at.z);
}

void SkyBox::Render(render::ISceneContext& queue, const render::ICameraBase& camera) {
    if (model == nullptr)
        return;
    // Only the camera's position is used, so turning the camera does not turn the sky.
    model->DrawAt(queue, PlacementAt(camera.GetWorldMatrix().GetTranslation()));
}

}  // namespace zubo::world
