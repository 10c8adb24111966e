#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/rect.h"
#include "engine/math3d/vector3.h"
#include "engine/world/effects/leading_fx_base.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

// Ribbons from the effect to its end point (kind 7), rebuilt every frame: straight or curved, twisted,
// spinning, their interior points jittering, their texture scrolling.
class LeadingFx final : public LeadingFxBase {
public:
    // Bytes of one vertex: position, normal, colour, texture coordinates.
    static constexpr uint32_t kVertexBytes = 36;
    // So that no ribbon set asks a vertex pool for more than it holds.
    static constexpr uint32_t kMaxQuads = 2048;

    LeadingFx() : LeadingFxBase(7) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Shutdown(bool directly) override;
    void SetFrameRate(float rate) override;
    uint32_t GetMemSize() const override;
    void ReleaseResources() override;
    void UpdateFrame() override;
    // The ribbons' quads, placed from the node's world position, once the ribbons are built.
    void Render(render::ISceneContext& queue, bool visible) override;

    // None until the first frame that finds start and end apart has built the ribbons.
    uint32_t GetQuadCount() const { return HasGeometry() ? (segCount + 1) * pieceCount : 0; }
    uint32_t GetPointCount() const { return segCount + 2; }
    // The inner and outer vertex of point j of ribbon r, relative to the node's world position.
    const Vector3& GetInner(uint32_t r, uint32_t j) const { return ribbon[2 * (r * GetPointCount() + j)]; }
    const Vector3& GetOuter(uint32_t r, uint32_t j) const { return ribbon[2 * (r * GetPointCount() + j) + 1]; }
    const std::vector<float>& GetTorqueOffsets() const { return torque; }
    float GetScroll() const { return scroll; }
    bool HasGeometry() const { return !ribbon.empty(); }
    // The draw's colour (ARGB) at the effect's life fraction.
    uint32_t ColorAt(float u) const;
    // Writes 4 vertices a quad (GetQuadCount of them), ribbon after ribbon, with the texture's rectangle.
    void FillVertices(void* vertices, const math3d::_Rect<float>& textureRect) const;

private:
    ~LeadingFx() override = default;
    void UpdateBoundsRadius() override { boundsRadius = width + torqueAmount; }
    void BuildPointArrays();
    void UpdateTorqueAndScroll(float dt);
    // The cross-section of point j, across (y, z) of a straight ribbon or in (x, y) of a curved one.
    void CrossSection(uint32_t j, float baseAngle, bool curved, Vector3& inner, Vector3& outer) const;
    void BuildStraight(const Vector3& toEnd);
    void BuildCurved(const Vector3& toEnd);

    float startAngle = 0.0f;
    bool faceCamera = false;
    float rotSpeed = 0.0f;
    float twist = 0.0f;
    uint32_t pieceCount = 1;
    uint32_t segCount = 0;
    float torqueAmount = 0.0f;
    float torqueInterval = 0.0f;
    float uvSpeed = 0.0f;
    float width = 1.0f;
    int32_t blendMode = 0;
    uint32_t texStyle = 0;
    uint32_t textureRotation = 0;
    float sprSpeed = 1.0f;
    math3d::ColorCurve color;
    math3d::Curve lenUvScale;
    float rotation = 0.0f;
    std::vector<float> torque;
    float scroll = 0.0f;
    float torqueTime = 0.0f;
    float length = 0.0f;
    std::vector<Vector3> points;
    std::vector<Vector3> ribbon;
};

}  // namespace zubo::world
