#pragma once

#include "engine/world/interface/i_world_units.h"

namespace zubo::render {
class IMaterial;
class RenderOverrides;
}  // namespace zubo::render

namespace zubo::world {

// What every line object shares: the renderer's built-in line materials with and without per-vertex
// colour, and one texture list that binds the world's line texture. Made when the world starts,
// released when it shuts down. Main thread.
class SpaceLinesUnit final : public IWorldUnit {
public:
    static SpaceLinesUnit& Instance();

    bool Start() override;
    void Shutdown() override;

    // Null before Start or without a renderer.
    render::IMaterial* GetColoredMaterial() const { return coloredMaterial; }
    render::IMaterial* GetPlainMaterial() const { return plainMaterial; }
    render::RenderOverrides* GetTextureList() const { return textureList; }

private:
    SpaceLinesUnit() = default;

    render::IMaterial* coloredMaterial = nullptr;
    render::IMaterial* plainMaterial = nullptr;
    render::RenderOverrides* textureList = nullptr;
};

}  // namespace zubo::world
