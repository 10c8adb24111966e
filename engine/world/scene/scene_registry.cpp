/*
 * Keeps the set of live scenes and pairs the current one with a counted reference on its Python
 * handle. Create puts a scene into the set, and the scene's own end takes it out through Remove.
 * SetCurrentScene lets the old scene go through LeaveCurrent, which may destroy it, before it
 * activates the next.
 */
#include "engine/world/scene/scene_registry.h"

#include <Python.h>

#include <bit>

#include "engine/python/python.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/manager_summary.h"
#include "engine/world/lighting/render_view_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/interface/i_render_dependency.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/space/i_world_host.h"
#include "engine/world/space/space_node.h"
#include "engine/world/effects/world_controller.h"

namespace zubo::world {

SceneRegistry& SceneRegistry::Instance() {
    static SceneRegistry registry;
    return registry;
}

// What a scene gives back as it goes is made before the registry, so that it is still there when a
// process ends without the world's shut-down and the registry's end frees the scenes left.
SceneRegistry::SceneRegistry() {
    SpaceNode::GetPool();
    RenderViewMgr::Instance();
}

SceneRegistry::~SceneRegistry() { Clear(); }

Scene* SceneRegistry::Create(float x, float y, float z) {
    // bit_cast keeps the pattern and does not convert the number: 1.0f becomes 0x3F800000, not 1.
    auto* scene = new Scene(std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y), std::bit_cast<uint32_t>(z));
    scenes.insert(scene);
    return scene;
}

IWorldScene* SceneRegistry::CreateScene(float x, float y, float z, int32_t) { return Create(x, y, z); }

IWorldScene* SceneRegistry::GetCurrentScene() { return current; }

IWorldScene* SceneRegistry::Find(IScene* handle) {
    for (Scene* scene : scenes) {
        // Each live scene is cast to the interface and compared by address; the handle itself is
        // never dereferenced, so a stale one simply finds nothing.
        if (static_cast<IScene*>(scene) == handle)
            return scene;
    }
    return nullptr;
}

IWorldController* SceneRegistry::GetWorldController() { return &WorldController::Instance(); }

bool SceneRegistry::SetCurrentScene(IWorldScene* next) {
    if (next == current)
        return true;
    Scene* scene = nullptr;
    if (next != nullptr) {
        // Only live scenes are converted: `next` may name one that is gone.
        for (Scene* held : scenes) {
            if (static_cast<IWorldScene*>(held) == next)
                scene = held;
        }
        // An unknown scene is refused before anything is let go, so the current one stays current.
        if (scene == nullptr)
            return false;
    }
    if (current != nullptr)
        LeaveCurrent();
    current = scene;
    if (scene != nullptr) {
        scene->SetActive(true);
        if (IRenderViewMgr* views = GetWorldHost().GetUnits().renderViews) {
            for (IRenderDependency* view : views->GetRenderViews()) {
                // Only global views are attached on a switch, and LeaveCurrent detaches them
                // again.
                if (view->IsGlobal())
                    scene->AddRenderDependency(view);
            }
        }
        // A scene without a script handle leaves heldHandle null; HoldCurrentHandle can fill it
        // later.
        if (auto* handle = static_cast<PyObject*>(scene->GetScriptObject())) {
            python::Python& host = python::Python::Instance();
            const int32_t state = host.EnsureGIL();
            Py_INCREF(handle);
            heldHandle = handle;
            host.ReleaseGIL(state);
        }
    }
    return true;
}

// Needs a current scene. Both members are cleared first, so that when Destroy leads to Remove, the
// scene is no longer current and its handle is not released twice.
bool SceneRegistry::LeaveCurrent() {
    Scene* old = current;
    PyObject* handle = heldHandle;
    current = nullptr;
    heldHandle = nullptr;
    old->DetachGlobalRenderDependencies();
    // With no handle held there is no count to judge by, so the scene is only deactivated and
    // stays in the set.
    if (handle == nullptr) {
        old->SetActive(false);
        return false;
    }
    python::Python& host = python::Python::Instance();
    const int32_t state = host.EnsureGIL();
    // Read before the reference is dropped, because the handle may be gone afterwards. A count of
    // 1 means only the registry still held it; with 3, two other holders remain and the scene
    // lives on, inactive.
    const bool last = Py_REFCNT(handle) == 1;
    if (last && old->GetScriptObject() == handle) {
        // The handle goes with the registry's reference: it must not release the scene a second time.
        old->SetScriptObject(nullptr);
        InvalidateSceneScript(handle);
    }
    Py_DECREF(handle);
    host.ReleaseGIL(state);
    if (last) {
        old->Destroy();
        return true;
    }
    old->SetActive(false);
    return false;
}

void SceneRegistry::Remove(Scene* scene) {
    if (scene == current) {
        current = nullptr;
        if (PyObject* handle = heldHandle) {
            // Cleared before the release, since freeing a Python object can run code that comes
            // back to the registry.
            heldHandle = nullptr;
            python::Python& host = python::Python::Instance();
            const int32_t state = host.EnsureGIL();
            Py_DECREF(handle);
            host.ReleaseGIL(state);
        }
    }
    scenes.erase(scene);
}

// The caller must hold Python's lock, as it is not taken here. A second handle for the same scene
// is ignored, so at most one reference is ever held.
void SceneRegistry::HoldCurrentHandle(Scene* scene, PyObject* handle) {
    if (scene != current || heldHandle != nullptr || handle == nullptr)
        return;
    Py_INCREF(handle);
    heldHandle = handle;
}

void SceneRegistry::Clear() {
    // Letting the current scene go first drops the held reference in the normal way. The error
    // then counts only what is left: of three scenes, it reports two if the switch destroyed the
    // current one.
    SetCurrentScene(nullptr);
    if (!scenes.empty())
        common::LogError("There're %d scene/scenes in the factory", static_cast<int32_t>(scenes.size()));
    // A scene takes itself out of the set when it is destroyed.
    while (!scenes.empty())
        (*scenes.begin())->Destroy();
}

void SceneRegistry::DumpSceneFileStatistics(const char* path, utils::IXmlDoc& document) {
    constexpr float kStatisticsExtent = 10000.0f;
    // The temporary scene joins the set like any other but never becomes current, and it is
    // destroyed below even when the file fails to load.
    Scene* scene = Create(kStatisticsExtent, kStatisticsExtent, kStatisticsExtent);
    if (scene->LoadFromFile(path, nullptr, nullptr) != nullptr)
        scene->DumpCollisionStatistics(document);
    scene->Destroy();
}

void SceneRegistry::DumpMemory(utils::IXmlDoc& world) {
    size_t total = 0;
    for (const Scene* scene : scenes)
        total += scene->GetMemorySize();
    WriteManagerSummary(world, "SceneMgr", total);
}

}  // namespace zubo::world
