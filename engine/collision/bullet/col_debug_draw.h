#pragma once

#include <LinearMath/btIDebugDraw.h>

#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::render {
class IPrimitives;
class IRenderer;
}  // namespace zubo::render

namespace zubo::collision {

// The debug lines of one scene world: the library describes its bodies and constraints as segments, the
// drawer keeps those that pass within the radius of the centre, and hands them to one renderer line mesh
// a drawing call. Main thread.
class ColDebugDraw final : public btIDebugDraw {
public:
    // Room for this many line vertices, reserved once.
    static constexpr uint32_t kMaxVertices = 800000;
    // Wireframe, constraints and constraint limits.
    static constexpr int kDefaultMode = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;

    // 16 bytes: engine coordinates and 0xAARRGGBB.
    struct LineVertex {
        float x, y, z;
        uint32_t colour;
    };

    // Without a renderer the drawer gathers lines but draws none.
    explicit ColDebugDraw(render::IRenderer* renderer);
    ~ColDebugDraw() override;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override;
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override;
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }

    void SetCentre(const Vector3& point) { centre = point; }
    void SetRadius(float value) { radius = value; }
    Vector3 GetCentre() const { return centre; }
    float GetRadius() const { return radius; }

    // Empties the gathered lines.
    void Begin();
    // Hands the gathered lines to the line mesh and draws it.
    void Flush();
    const std::vector<LineVertex>& GetVertices() const { return vertices; }

    // The library's colour (0..1 a channel) with alpha 255, each channel truncated from channel x 255.
    static uint32_t PackColour(const btVector3& colour);

private:
    int debugMode = kDefaultMode;
    render::IRenderer* renderer;
    render::IPrimitives* geometry = nullptr;
    std::vector<LineVertex> vertices;
    Vector3 centre;
    float radius = 200.0f;
};

}  // namespace zubo::collision
