#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zubo::render {

class IPrimitives;
class IRenderer;

// Draws the mesh at once through the effect render method. The sky draws in the middle of the scene's
// step, and one mesh serves several layers in a frame, each with its own material: queued, only the
// last would be seen.
void DrawSkyMesh(IPrimitives& mesh);

// The sky's meshes, made through the renderer: the dome turned from its profile, whose vertex colours
// carry the scattered light, and the two spheres the sky layers share (the star cap and the wide one).
class SkyMeshes {
public:
    SkyMeshes() = default;
    SkyMeshes(const SkyMeshes&) = delete;
    SkyMeshes& operator=(const SkyMeshes&) = delete;

    // False, keeping nothing, when the renderer makes no mesh or a builder refuses.
    bool Make(IRenderer& renderer);
    void Release(IRenderer& renderer);
    bool IsMade() const { return dome != nullptr; }

    IPrimitives* GetDome() const { return dome; }
    // Layer 0 (the stars) uses the capped sphere, the others the wide one.
    IPrimitives* GetLayerMesh(uint32_t layer) const { return layer == 0 ? capSphere : wideSphere; }
    // The dome's vertex positions, each also the view direction of its colour.
    const std::vector<std::array<float, 3>>& GetDomePositions() const { return domePositions; }
    // Colours 0xAARRGGBB, one per dome vertex; stored in the device's order and uploaded.
    void WriteDomeColors(const std::vector<uint32_t>& colors);

private:
    IPrimitives* dome = nullptr;
    IPrimitives* capSphere = nullptr;
    IPrimitives* wideSphere = nullptr;
    std::vector<std::array<float, 3>> domePositions;
};

}  // namespace zubo::render
