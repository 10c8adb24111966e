#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math3d/matrix4.h"
#include "engine/render/camera_base.h"
#include "engine/render/mirror/i_planar_mirror.h"
#include "engine/render/scene_context.h"

namespace zubo::render {

class IMirrorServices;

// A scene context of its own that the scene fills like any view's, drawn with the camera reflected in
// the mirror's plane into its target "mirror_reflect".
class alignas(16) PlanarMirror final : public SceneContext, public IPlanarMirror {
public:
    static constexpr const char* kTargetName = "mirror_reflect";

    // Null while the registry has no services.
    static PlanarMirror* Create();

    explicit PlanarMirror(IMirrorServices& services);
    ~PlanarMirror() override;
    PlanarMirror(const PlanarMirror&) = delete;
    PlanarMirror& operator=(const PlanarMirror&) = delete;

    void SetQuality(uint32_t level) override;
    uint32_t GetQuality() override { return quality; }
    void SetParamA(const float values[4]) override;
    void GetParamA(float out[4]) override;
    void SetParamB(const float values[4]) override;
    void GetParamB(float out[4]) override;
    void Release() override { delete this; }
    ITexture* GetTexture() override { return texture; }
    ISceneContext* GetSceneContext() override { return this; }
    void Update(const float plane[4], const zubo::Matrix& view, const zubo::Matrix& projection) override;
    const zubo::Matrix* GetTextureMatrix() override { return &textureMatrix; }
    const zubo::Matrix* GetReflectionMatrix() override { return &reflection; }
    void SetActive(bool active) override;
    void SetFlag(bool enabled) override { this->enabled = enabled; }
    bool GetFlag() override { return enabled; }
    void EnableTarget(bool enable) override;

    uint8_t GetTargetId() const { return targetId; }
    const std::array<float, 4>& GetPlane() const { return plane; }
    const zubo::Matrix& GetReflectedView() const { return reflectedView; }
    // A mirror with nothing to draw is hidden: its reflection is cleared once and then left alone.
    bool IsHidden() { return IsEmpty(); }
    // Set while the mirror must be drawn at its next chance.
    bool NeedsRedraw() const { return redraw; }
    void SetRedraw(bool value) { redraw = value; }

private:
    void CreateTarget();
    void ReleaseTarget();

    IMirrorServices& services;
    ITexture* texture = nullptr;
    std::array<float, 4> paramA{1.0f, 1.0f, 0.0f, 0.0f};
    std::array<float, 4> paramB{};
    uint32_t quality = 1;
    // 0 for none: 255 would name the back buffer.
    uint8_t targetId = 0;
    std::array<float, 4> plane{};
    zubo::Matrix reflection;
    zubo::Matrix reflectedView;
    zubo::Matrix textureMatrix;
    bool redraw = true;
    bool enabled = false;
    std::unique_ptr<CameraBase> camera;
};

}  // namespace zubo::render
