/*
 * Loads the descriptions of model effects and plant-disturbing effects, and for a model also its
 * mesh. ModelFxData holds one reference to that mesh from a successful load in Read until its
 * destructor gives it back.
 */
#include "engine/world/sfx/model_fx_data.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/sfx/sfx_read_helpers.h"

namespace zubo::world {

ModelFxData::~ModelFxData() {
    if (mesh != nullptr)
        mesh->Release();
}

void ModelFxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    node.GetAttrString("", "ModelName", modelName, sizeof modelName, "");
    node.GetAttrBool("", "ModelCastShadow", &modelCastShadow, false);
    node.GetAttrString("", "AnimName", animName, sizeof animName, "");
    node.GetAttrUInt("", "DirType", &dirType, 2);
    node.GetAttrFloat("", "SprSpeedRate", &sprSpeedRate, 1.0f);
    node.GetAttrInt("", "SprWorkMode", &sprWorkMode, 0);
    node.GetAttrFloat("", "SmoothStartTime", &smoothStartTime, 0.0f);
    node.GetAttrFloat("", "SmoothStopTime", &smoothStopTime, 0.0f);
    int32_t mode = 0;
    node.GetAttrInt("", "TransparentMode", &mode, 0);
    // Read through a 32-bit local because the field is one byte; just the low eight bits survive,
    // so 258 would be stored as 2.
    transparentMode = static_cast<uint8_t>(mode);
    node.GetAttrInt("", "RenderType", &renderType, 1);
    ReadFloatCurveElement(node, "ScaleFrame", scale);
    ReadFloatCurveElement(node, "AlphaFrame", alpha);
    ReadColorCurveElement(node, "ColorFrame", color);
    if (modelName[0] == '\0') {
        // An empty name or a failed load is logged and the rest of the description is still read,
        // so users of mesh must handle null.
        common::LogError("Model-fx's ModelName is empty!");
    } else if (mesh == nullptr) {
        // Loaded only while no mesh is held: a repeated Read would otherwise overwrite the pointer
        // and lose the reference the destructor has to release.
        mesh = MeshDataMgr::Instance().LoadMeshData(modelName, true);
        if (mesh == nullptr)
            common::LogError("Model-fx's mesh file %s is not found!", modelName);
    }
    ReadColorCurveElement(node, "SmoothStartFrame", smoothStart);
    ReadColorCurveElement(node, "SmoothStopFrame", smoothStop);
    ReadEffectComponent(node, "ShaderComponent", shader);
    node.GetAttrUInt("", "PostProcessKind", &postProcessKind, 0);
    ReadEffectComponent(node, "ModelPostProcessComponent", modelPostProcess);
}

uint32_t ModelFxData::GetMemSize() const {
    // Curve keys sit outside the object and are added, as is what the two components report. The
    // mesh's memory is not in the sum.
    return SfxBaseData::GetMemSize() + OwnSize<ModelFxData, SfxBaseData>() +
           CurveKeyBytes(scale, alpha, color, smoothStart, smoothStop) + shader.GetMemSize() +
           modelPostProcess.GetMemSize();
}

void VegCollisionSfxData::Read(utils::IXmlDoc& node) {
    SfxBaseData::Read(node);
    ReadFloatCurveElement(node, "ScaleFrame", scale);
}

uint32_t VegCollisionSfxData::GetMemSize() const {
    return SfxBaseData::GetMemSize() + OwnSize<VegCollisionSfxData, SfxBaseData>() + CurveKeyBytes(scale);
}

}  // namespace zubo::world
