/*
 * Draws the sun's disc or a planet as a quad on the unit sphere around the eye. CreateGeometry
 * fills the quad once, Draw places it anew through PlanetWorld, and ReleaseGeometry returns it to
 * the renderer. The world matrix holds no eye position, so the view-projection handed to Draw must
 * have no translation.
 */
#include "engine/render/sky/planet.h"

#include <cmath>

#include "engine/math3d/vector3.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/sky/sky_meshes.h"
#include "engine/render/sky/weather_state.h"

namespace zubo::render {
namespace {

// Position and one texture-coordinate pair.
constexpr uint32_t kQuadLayout = kLayoutPosition | 0x100;

}  // namespace

bool Planet::CreateGeometry(IRenderer& renderer) {
    // A repeated call keeps the existing quad, which would otherwise leak.
    if (quad != nullptr) {
        return true;
    }
    quad = renderer.CreatePrimitives(kPrimitiveQuadList, kQuadLayout, 0);
    if (quad == nullptr) {
        return false;
    }
    quad->Create(1, -1, 0, true);
    constexpr float h = kHalfSize;
    // Top-left, top-right, bottom-right, bottom-left.
    const float corners[4][4] = {{-h, h, 0.0f, 0.0f}, {h, h, 1.0f, 0.0f}, {h, -h, 1.0f, 1.0f}, {-h, -h, 0.0f, 1.0f}};
    for (uint32_t v = 0; v < 4; ++v) {
        quad->SetVertexPosUV(v, corners[v][0], corners[v][1], 0.0f, corners[v][2], corners[v][3], 0xFFFFFFFF);
    }
    quad->UploadStream(0);
    return true;
}

void Planet::ReleaseGeometry(IRenderer& renderer) {
    if (quad != nullptr) {
        renderer.DestroyPrimitives(quad);
        // The null lets Draw skip the planet and CreateGeometry build a new quad later.
        quad = nullptr;
    }
}

const std::array<float, 3>& Planet::Direction(const WeatherState& state) const {
    return followsSun ? state.sunDirection : state.planetDirection;
}

void Planet::Draw(const Matrix& viewProjection, const WeatherState& state) {
    IMaterial* material = GetMaterial();
    if (!IsEnabled() || material == nullptr || quad == nullptr) {
        return;
    }
    // Vectors are rows here, so the world matrix stands on the left and is applied first.
    const Matrix wvp = PlanetWorld(Direction(state)) * viewProjection;
    SetMaterialFloats(*material, "planet_color", state.planetColor.data(), 4);
    SetMaterialFloats(*material, "wvp", wvp.Data(), 16);
    quad->SetMaterial(material);
    DrawSkyMesh(*quad);
}

Matrix PlanetWorld(const std::array<float, 3>& direction) {
    const Vector3 normal = Vector3(direction[0], direction[1], direction[2]).Normalized();
    // Any up will do but one along the direction; near the zenith the planet's up is the z axis.
    const Vector3 reference = std::fabs(normal.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    // For the direction (0, 0, 1) right becomes (1, 0, 0) and up (0, 1, 0): the quad keeps its
    // axes and only moves one unit along z.
    const Vector3 right = reference.Cross(normal).Normalized();
    // Both factors are perpendicular unit vectors, so the product needs no normalising.
    const Vector3 up = normal.Cross(right);
    // Rows: the quad's x, y and z axes, then its place.
    return Matrix(right.x, right.y, right.z, 0.0f, up.x, up.y, up.z, 0.0f, normal.x, normal.y, normal.z, 0.0f, normal.x,
                  normal.y, normal.z, 1.0f);
}

}  // namespace zubo::render
