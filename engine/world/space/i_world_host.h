#pragma once

#include <cstdint>

#include "engine/world/space/world_units.h"

namespace zubo::math3d {
struct BoundingBox;
}

namespace zubo::render {
class IMaterial;
class IPrimitives;
class ITexture;
}  // namespace zubo::render

namespace zubo::world {

class ISceneListener;
class ISfxBase;

// What the world's own libraries ask of the world service above them: its units, its switches and the
// renderer's objects it keeps. The service installs itself when it is linked in (before main); each of
// its calls reaches the world as the call names it, the world being made on the first call that needs
// it. Without the service the defaults answer: no units, no listener, no objects, effects drawn. Main
// thread.
class IWorldHost {
public:
    virtual const WorldUnits& GetUnits() = 0;
    // Told of every node an automatic mover moved; null without one.
    virtual ISceneListener* GetSceneListener() = 0;
    virtual bool GetShowSceneDetail() = 0;
    // Render views draw the effects they see while it is on.
    virtual bool IsSfxRenderEnabled() = 0;
    virtual ISfxBase* CreateSfx(const char* path, uint32_t flags) = 0;
    // The material of the scenes' background quads and the texture of lines that name none.
    virtual render::IMaterial* GetBackgroundMaterial() = 0;
    virtual render::ITexture* GetDefaultLineTexture() = 0;
    // A mesh for twelve debug lines, and the box's edges written into one.
    virtual render::IPrimitives* CreateBoxLines() = 0;
    virtual void DrawBoxLines(const math3d::BoundingBox& box, render::IPrimitives& lines) = 0;

protected:
    ~IWorldHost() = default;
};

// Null goes back to the defaults; the answer is what was installed before (null for the defaults).
IWorldHost* SetWorldHost(IWorldHost* host);
// The installed host, or the defaults.
IWorldHost& GetWorldHost();

}  // namespace zubo::world
