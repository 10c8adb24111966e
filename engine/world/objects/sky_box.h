#pragma once

#include "engine/world/space/i_sky_base.h"

namespace zubo::world {

class Model;

// The sky mesh of a scene as a model of its own, drawn around the camera each frame: at the camera's
// position plus the offset, turned about the vertical axis by the rotation and scaled uniformly. It
// owns its model. Main thread.
class SkyBox final : public ISkyBase {
public:
    SkyBox() = default;
    SkyBox(const SkyBox&) = delete;
    SkyBox& operator=(const SkyBox&) = delete;

    void LoadFromXml(utils::IXmlDoc& sky) override;
    math3d::BoundingBox GetBoundingBox() const override;
    void Render(render::ISceneContext& queue, const render::ICameraBase& camera) override;
    bool Load(const char* meshPath) override;
    void SetOffset(const Vector3& value) override { offset = value; }
    void SetScale(float value) override { scale = value; }
    void SetFogRange(float value) override { fogRange = value; }
    void SetRotation(float degrees) { rotation = degrees; }
    const Vector3& GetOffset() const override { return offset; }
    void Release() override;
    void SaveToXml(utils::IXmlDoc& parent) override;
    render::IMaterial* GetMaterial(uint32_t index) const override;

    // The placement Render draws the mesh at for a camera at the position.
    Matrix PlacementAt(const Vector3& cameraPosition) const;
    Model* GetModel() const { return model; }

private:
    ~SkyBox();
    void SetMaterialFog();

    Model* model = nullptr;
    Vector3 offset{0.0f, 0.0f, 0.0f};
    float fogRange = 1.0f;
    float fogStart = 1.0f;
    float scale = 1.0f;
    // Degrees about the vertical axis.
    float rotation = 0.0f;
};

// Makes the sky boxes of the scenes.
class SkyBoxFactory final : public ISkyBoxFactory {
public:
    static SkyBoxFactory& Instance();
    ISkyBase* CreateSkyBox() override { return new SkyBox; }
};

}  // namespace zubo::world
