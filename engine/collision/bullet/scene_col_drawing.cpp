// A scene world's debug lines: the drawer the library world describes itself to, and its area.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/collision/bullet/col_debug_draw.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::collision {

// Debug lines go through a drawer that SetDrawing makes when drawing is switched on and a renderer
// is registered. The world gets a bare pointer to it, and DebugDraw lets the world describe itself
// between Begin and Flush. Without a drawer, drawing and the area setters do nothing, and
// GetDrawingArea leaves both outputs as the caller had them.
void SceneCol::DebugDraw() {
    if (drawer == nullptr || !drawing)
        return;
    drawer->Begin();
    world->debugDrawWorld();
    drawer->Flush();
}

void SceneCol::SetDrawing(bool on) {
    drawing = on;
    if (!on) {
        RemoveDebugDrawer();
        return;
    }
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (drawer != nullptr || renderer == nullptr)
        return;
    drawer = std::make_unique<ColDebugDraw>(renderer);
    world->setDebugDrawer(drawer.get());
}

void SceneCol::RemoveDebugDrawer() {
    // The world does not own the drawer, so its pointer is cleared before the drawer is freed.
    world->setDebugDrawer(nullptr);
    drawer.reset();
}

void SceneCol::SetDrawingCenter(const Vector3& centre) {
    if (drawer != nullptr)
        drawer->SetCentre(centre);
}

void SceneCol::SetDrawingRadius(float radius) {
    if (drawer != nullptr)
        drawer->SetRadius(radius);
}

void SceneCol::GetDrawingArea(Vector3& centre, float& radius) const {
    if (drawer == nullptr)
        return;
    centre = drawer->GetCentre();
    radius = drawer->GetRadius();
}

}  // namespace zubo::collision
