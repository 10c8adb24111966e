#pragma once

#include <map>
#include <memory>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/render/water/water_plane_pool.h"
#include "engine/render/water/water_scene.h"

namespace zubo::render {

class IMirrorServices;
class SceneContext;

// What a water item's material receives: its world matrix brought down to the plane, times the
// reflection's and the refraction's texture matrices, and the camera seen from the item with the
// plane's height.
struct WaterItemValues {
    Matrix reflection;
    Matrix refraction;
    float cameraAndWater[4] = {};
};

// The item's height is the y of its world matrix's translation.
WaterItemValues ComputeWaterItemValues(const Matrix& world, float height, const Matrix& mirrorTexture,
                                       const Matrix& planeTexture, const Vector3& cameraPosition);

// The water planes of every view: per view a record of its planes by height, whose entries come from
// a pool rewound each frame.
class WaterPlanes {
public:
    explicit WaterPlanes(IMirrorServices& services) : services(services), pool(services) {}

    // The view's record, made on first use; key is the view's scene context.
    WaterScene& GetScene(SceneContext& key);
    // Null for a view without a record.
    WaterScene* FindScene(const SceneContext& key);
    // Each plane costs a mirror target and a refraction image, and heights come from the world's
    // data: past this many in a view, new heights share the nearest plane.
    static constexpr size_t kMaxPlanesPerView = 8;

    // The plane of the height, taken from the pool when the height is new to the view this frame,
    // and brought up to date with the view's camera. Null when the view has no camera.
    WaterReflectionEntry* PlaneFor(WaterScene& scene, float height);
    // Rewinds the pool: every view starts the frame without planes or items.
    void BeginFrame();
    // Draws the view's reflections and, when asked, its refraction images.
    void Render(const SceneContext& key, bool refraction);
    void Clear();
    const WaterPlanePool& GetPool() const { return pool; }

private:
    IMirrorServices& services;
    WaterPlanePool pool;
    std::map<const SceneContext*, std::unique_ptr<WaterScene>> scenes;
};

}  // namespace zubo::render
