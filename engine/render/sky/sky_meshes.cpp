/*
 * Builds the sky's meshes, recolours the dome and draws a mesh immediately. Make creates all three
 * or none, and keeps a copy of the dome's positions that WriteDomeColors later uses as its vertex
 * count. The meshes are raw pointers with no destructor to free them, so the owner must call
 * Release with the renderer.
 */
#include "engine/render/sky/sky_meshes.h"

#include <cmath>

#include "engine/render/interface/i_renderer.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/render_method.h"

namespace zubo::render {
namespace {

constexpr int32_t kProfilePoints = 11;
// Heights and radii pair up by index, from the top of the dome down. The radius is 0 at both ends,
// so the turned surface closes on the axis.
constexpr float kProfileHeights[kProfilePoints] = {0.292893f,   0.270271f,   0.247649f,  0.193397f,
                                                   0.139145f,   0.0848932f,  0.0393442f, 0.00258923f,
                                                   -0.0196068f, -0.0418028f, -1.70711f};
constexpr float kProfileRadii[kProfilePoints] = {0.0f,      0.135f,    0.27f,   0.4f,      0.5f, 0.568f,
                                                 0.622999f, 0.664704f, 0.6875f, 0.678457f, 0.0f};
constexpr int32_t kDomeSegments = 24;
constexpr uint32_t kPositionColor = kLayoutPosition | kLayoutDiffuse;
// One texture-coordinate pair.
constexpr uint32_t kPositionColorUv = kPositionColor | 0x100;
// The star cap ends at 49.5 degrees from the zenith.
constexpr float kCapAngle = 0.8639f;

void Upload(IPrimitives& mesh) {
    mesh.UploadStream(0);
    mesh.UploadIndices();
}

}  // namespace

void DrawSkyMesh(IPrimitives& mesh) {
    RenderMethodEffect* method = RenderMethodEffect::GetEffect();
    auto* primitives = dynamic_cast<Primitives*>(&mesh);
    // Only the concrete Primitives offers PrepareDraw; another kind of mesh, a missing effect
    // method or a null render context draws nothing.
    if (method == nullptr || primitives == nullptr) {
        return;
    }
    if (RenderContext* item = primitives->PrepareDraw(-1, -1)) {
        method->Draw(*item);
    }
}

bool SkyMeshes::Make(IRenderer& renderer) {
    // Building again would overwrite the three pointers and lose the meshes they hold.
    if (IsMade()) {
        return true;
    }
    dome = renderer.CreatePrimitives(kPrimitiveTriangleList, kPositionColor, 0);
    capSphere = renderer.CreatePrimitives(kPrimitiveTriangleList, kPositionColor, 0);
    wideSphere = renderer.CreatePrimitives(kPrimitiveTriangleList, kPositionColorUv, 0);
    // A cast of a null dome gives null as well, so the one test of lathe below covers both a dome
    // that was not created and one of another type.
    auto* lathe = dynamic_cast<Primitives*>(dome);
    const bool built = lathe != nullptr && capSphere != nullptr && wideSphere != nullptr &&
                       lathe->BuildLathe(kProfileHeights, kProfileRadii, kProfilePoints, kDomeSegments) &&
                       capSphere->BuildSphere(1.0f, 40, 16, 29, true, std::cos(kCapAngle), true) &&
                       wideSphere->BuildSphere(2.0f, 80, 30, 40, false, 0.0f, true);
    if (!built) {
        // Release skips null pointers, so it can undo a half-made set. It also resets the dome,
        // which is all IsMade looks at, so a later Make starts afresh.
        Release(renderer);
        return false;
    }
    // The lathe leaves each vertex's values for us: position, then the colour word as a float.
    const std::vector<float>& values = lathe->GetLatheValues();
    domePositions.clear();
    // An incomplete group at the end is ignored: 10 values give two positions.
    for (size_t at = 0; at + 4 <= values.size(); at += 4) {
        domePositions.push_back({values[at], values[at + 1], values[at + 2]});
    }
    // Replaces the lathe's own values in the vertices; the colour stays 0 until WriteDomeColors.
    for (uint32_t v = 0; v < domePositions.size(); ++v) {
        const auto& p = domePositions[v];
        lathe->SetVertexXYZColor(v, p[0], p[1], p[2], 0);
    }
    Upload(*dome);
    Upload(*capSphere);
    Upload(*wideSphere);
    return true;
}

void SkyMeshes::Release(IRenderer& renderer) {
    // Goes through the members' addresses so that each is nulled once destroyed, which makes a
    // second Release harmless.
    for (IPrimitives** mesh : {&dome, &capSphere, &wideSphere}) {
        if (*mesh != nullptr) {
            renderer.DestroyPrimitives(*mesh);
            *mesh = nullptr;
        }
    }
    domePositions.clear();
}

void SkyMeshes::WriteDomeColors(const std::vector<uint32_t>& colors) {
    if (dome == nullptr) {
        return;
    }
    // The shorter list sets the limit: surplus colours are dropped, and vertices without one keep
    // their old colour.
    for (uint32_t v = 0; v < colors.size() && v < domePositions.size(); ++v) {
        dome->SetColor(v, colors[v]);
    }
    dome->UploadStream(0);
}

}  // namespace zubo::render
