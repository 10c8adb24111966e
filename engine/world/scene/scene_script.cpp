/*
 * Turns a scene into the Python object scripts hold, reusing the scene's script object or asking
 * the installed maker, and passes the end of a scene on to its handle.
 */
#include <Python.h>

#include <utility>

#include "engine/world/interface/i_world_scene.h"
#include "engine/world/scene/scene_script.h"

namespace zubo::world {
namespace {

SceneScriptMaker g_maker = nullptr;

}  // namespace

SceneScriptMaker SetSceneScriptMaker(SceneScriptMaker maker) { return std::exchange(g_maker, maker); }

PyObject* SceneToScript(IWorldScene* scene) {
    if (scene == nullptr || (scene->GetScriptObject() == nullptr && g_maker == nullptr))
        Py_RETURN_NONE;
    if (auto* object = static_cast<PyObject*>(scene->GetScriptObject())) {
        Py_INCREF(object);
        return object;
    }
    // The first test already returned when both were null, so g_maker is set here.
    return g_maker(*scene);
}

void InvalidateSceneScript(PyObject* handle) {
    auto* head = reinterpret_cast<SceneScriptHead*>(handle);
    if (head != nullptr && head->invalidate != nullptr)
        head->invalidate(handle);
}

}  // namespace zubo::world
