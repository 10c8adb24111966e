/*
 * Holds the one installed world host and falls back to a built-in one while none is set, so
 * GetWorldHost can return a reference without a null case. The fallback creates nothing: its
 * textures, materials and effects are null, which callers must expect.
 */
#include "engine/world/space/i_world_host.h"

namespace zubo::world {
namespace {

// The world's libraries without the world service.
class NoWorldHost final : public IWorldHost {
public:
    const WorldUnits& GetUnits() override {
        static const WorldUnits none;
        return none;
    }
    ISceneListener* GetSceneListener() override { return nullptr; }
    bool GetShowSceneDetail() override { return false; }
    bool IsSfxRenderEnabled() override { return true; }
    ISfxBase* CreateSfx(const char*, uint32_t) override { return nullptr; }
    render::IMaterial* GetBackgroundMaterial() override { return nullptr; }
    render::ITexture* GetDefaultLineTexture() override { return nullptr; }
    render::IPrimitives* CreateBoxLines() override { return nullptr; }
    void DrawBoxLines(const math3d::BoundingBox&, render::IPrimitives&) override {}
};

NoWorldHost g_noWorld;
IWorldHost* g_installed = nullptr;

}  // namespace

// Returning the previous host lets a caller restore it later, and passing null brings the fallback
// back. Only the pointer is kept, so a host must outlive its time here.
IWorldHost* SetWorldHost(IWorldHost* host) {
    IWorldHost* previous = g_installed;
    g_installed = host;
    return previous;
}

IWorldHost& GetWorldHost() { return g_installed != nullptr ? *g_installed : g_noWorld; }

}  // namespace zubo::world
