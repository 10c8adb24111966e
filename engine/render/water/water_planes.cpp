/*
 * Assigns water items to horizontal mirror planes for each view and draws those planes' images.
 * BeginFrame empties the records, PlaneFor then gives an item a plane by its height and aims it at
 * the view's camera, and Render draws the planes the view collected. The pool owns the entries; a
 * view's record only borrows them until the next rewind. ComputeWaterItemValues stands apart and
 * turns a plane's matrices into one item's values.
 */
#include "engine/render/water/water_planes.h"

#include <iterator>

#include "engine/render/i_camera_base.h"
#include "engine/render/mirror/mirror_matrices.h"
#include "engine/render/mirror/mirror_services.h"
#include "engine/render/mirror/planar_mirror.h"
#include "engine/render/render_target.h"

namespace zubo::render {

WaterItemValues ComputeWaterItemValues(const Matrix& world, float height, const Matrix& mirrorTexture,
                                       const Matrix& planeTexture, const Vector3& cameraPosition) {
    Matrix onPlane = world;
    // Vectors are rows here, so row 3 holds the translation: an item at y 12 with height 12 ends
    // at y 0.
    onPlane(3, 1) -= height;
    WaterItemValues values;
    values.reflection = onPlane * mirrorTexture;
    values.refraction = onPlane * planeTexture;
    Matrix inverse = onPlane;
    inverse.Inverse();
    const Vector3 camera = cameraPosition * inverse;
    values.cameraAndWater[0] = camera.x;
    values.cameraAndWater[1] = camera.y;
    values.cameraAndWater[2] = camera.z;
    values.cameraAndWater[3] = height;
    return values;
}

WaterScene& WaterPlanes::GetScene(SceneContext& key) {
    // The view's address is the map key and the record keeps a reference to the view, so the view
    // must outlive its record.
    std::unique_ptr<WaterScene>& scene = scenes[&key];
    if (!scene) {
        scene = std::make_unique<WaterScene>(services, key);
    }
    // The view may have been given another camera since.
    scene->context.SetCamera(key.GetCamera());
    return *scene;
}

WaterScene* WaterPlanes::FindScene(const SceneContext& key) {
    const auto found = scenes.find(&key);
    return found != scenes.end() ? found->second.get() : nullptr;
}

namespace {

// The plane of the nearest height; the view has planes.
WaterReflectionEntry* NearestPlane(const WaterScene& scene, float height) {
    // With planes at 2 and 10, a height of 5 takes 2 (3 away against 5), and a tie at 6 also takes
    // the lower; beyond either end the outermost plane is used.
    auto above = scene.planes.lower_bound(height);
    if (above == scene.planes.end()) {
        return std::prev(above)->second;
    }
    if (above == scene.planes.begin()) {
        return above->second;
    }
    auto below = std::prev(above);
    return height - below->first <= above->first - height ? below->second : above->second;
}

}  // namespace

WaterReflectionEntry* WaterPlanes::PlaneFor(WaterScene& scene, float height) {
    ICameraBase* camera = scene.key.GetCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    // Each height has a plane of its own: items at another height must not reflect in this one.
    WaterReflectionEntry* entry = nullptr;
    // An exact float match: 5.0 and 5.01 take two planes.
    if (auto found = scene.planes.find(height); found != scene.planes.end()) {
        entry = found->second;
    } else if (scene.planes.size() < kMaxPlanesPerView) {
        entry = pool.Take();
        entry->height = height;
        scene.planes.emplace(height, entry);
    } else {
        entry = NearestPlane(scene, height);
    }
    // The entry's own height, since a shared plane may lie elsewhere than the height asked for.
    const float plane[4] = {0.0f, 1.0f, 0.0f, entry->height};
    const Matrix& view = camera->GetViewMatrix();
    const Matrix& projection = camera->GetProjection(false);
    entry->GetMirror()->Update(plane, view, projection);
    entry->textureMatrix = view * projection * TextureBiasMatrix();
    return entry;
}

void WaterPlanes::BeginFrame() {
    pool.Rewind();
    for (auto& [key, scene] : scenes) {
        scene->itemCount = 0;
        // The pool hands this frame's entries out afresh, so last frame's heights name none of them.
        scene->planes.clear();
    }
}

void WaterPlanes::Render(const SceneContext& key, bool refraction) {
    WaterScene* scene = FindScene(key);
    if (scene == nullptr) {
        return;
    }
    // One step serves all the view's planes, so its mirror is switched before each Begin.
    for (auto& [height, entry] : scene->planes) {
        scene->reflection.SetMirror(entry->GetMirror());
        scene->reflection.Begin(true);
    }
    if (!refraction) {
        return;
    }
    for (auto& [height, entry] : scene->planes) {
        RenderTarget* target = services.GetTarget(entry->GetTargetId());
        if (target == nullptr) {
            continue;
        }
        target->Apply();
        target->Clear(true, nullptr, 0);
        scene->refraction.target = target;
        scene->refraction.Draw();
        target->EndRender();
    }
}

void WaterPlanes::Clear() {
    // The records go first, so none is left pointing at a freed entry.
    scenes.clear();
    pool.Clear();
}

}  // namespace zubo::render
