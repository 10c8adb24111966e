// world.scene: the loading callback that streaming's changes call back, and the stand-alone render call.
#include <Python.h>

#include "engine/game/event_base.h"
#include "engine/game/i_game.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/interface/i_world.h"
#include "engine/world/scene/i_scene_base.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {

// Stays queued for the handle's life: a streaming change only marks it, and the next pass of the game's
// queue calls the callable once with the handle, however many changes came since the last pass.
class PySceneLoadingListener final : public ISceneBase::IListener, public common::EventBase {
public:
    PySceneLoadingListener(PyObject* handle, PyObject* callable) : handle(handle), callable(callable) {
        Py_INCREF(callable);
    }

    void OnStreamedContentAdded() override { pending = true; }
    void OnStreamedContentRemoved() override { pending = true; }

    const char* GetName() override { return "SceneLoadingCallback"; }
    bool IsReady() override { return pending; }
    void Execute() override {
        pending = false;
        if (handle == nullptr || callable == nullptr)
            return;
        const PyGILState_STATE state = PyGILState_Ensure();
        // The call may replace the callable or drop the handle's last other reference.
        PyObject* held = callable;
        PyObject* scene = handle;
        Py_INCREF(held);
        Py_INCREF(scene);
        PyObject* result = PyObject_CallFunctionObjArgs(held, scene, nullptr);
        if (result == nullptr)
            PyErr_Print();
        Py_XDECREF(result);
        Py_DECREF(held);
        Py_DECREF(scene);
        PyGILState_Release(state);
    }
    bool IsRunOnce() override { return false; }
    bool IsScript() override { return true; }
    bool Matches(const void* key) override { return key == callable; }
    // The game dropped the event, or the handle asked it to go: only the listener field of a handle that
    // still has it is cleared.
    void Destroy() override {
        Detach();
        if (callable != nullptr && Py_IsInitialized()) {
            const PyGILState_STATE state = PyGILState_Ensure();
            Py_CLEAR(callable);
            PyGILState_Release(state);
        }
        delete this;
    }

    // Forgets the handle and the scene forgets the listener; the queue still holds the event.
    void Detach() {
        if (handle == nullptr)
            return;
        SceneLoadingListenerField(handle) = nullptr;
        if (Scene* scene = SceneOfScript(handle))
            scene->SetLoadingListener(nullptr);
        handle = nullptr;
    }

    PyObject* GetCallable() const { return callable; }
    void Replace(PyObject* replacement) {
        Py_INCREF(replacement);
        Py_XSETREF(callable, replacement);
    }

private:
    PyObject* handle;
    PyObject* callable;
    bool pending = false;
};

void DropSceneLoadingListener(PyObject* handle) {
    PySceneLoadingListener* listener = SceneLoadingListenerField(handle);
    if (listener == nullptr)
        return;
    listener->Detach();
    if (game::IGame* game = GetWorldServices().game)
        game->RemoveEvent(listener);
    else
        listener->Destroy();
}

namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

PyObject* GetLoadingCallback(PyObject& handle) {
    PySceneLoadingListener* listener = SceneLoadingListenerField(&handle);
    PyObject* callable = listener != nullptr ? listener->GetCallable() : Py_None;
    Py_INCREF(callable);
    return callable;
}

bool SetLoadingCallback(PyObject& handle, PyObject* value) {
    if (value == Py_None) {
        DropSceneLoadingListener(&handle);
        return true;
    }
    if (PyCallable_Check(value) == 0) {
        PyErr_SetString(PyExc_TypeError, "use callable function please!");
        return false;
    }
    PySceneLoadingListener*& field = SceneLoadingListenerField(&handle);
    if (field != nullptr) {
        field->Replace(value);
        return true;
    }
    Scene* scene = SceneOfScript(&handle);
    game::IGame* game = GetWorldServices().game;
    if (game == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the game has no event queue for the loading callback!");
        return false;
    }
    auto* listener = new PySceneLoadingListener(&handle, value);
    if (!scene->SetLoadingListener(listener)) {
        listener->Detach();
        listener->Destroy();
        PyErr_SetString(PyExc_RuntimeError, "You can have one listener in a scene only!");
        return false;
    }
    field = listener;
    game->PostEvent(listener);
    return true;
}

void Update(Scene& scene) { scene.Update(); }

// A viewport is (x, y, width, height, min_z, max_z); a flag with one asks for the shadow pass as well.
PyObject* Render(Scene& scene, unsigned int target, PyObject* viewport, PyObject* shadow) {
    const int shadowFlag = PyObject_IsTrue(shadow);
    if (shadowFlag < 0)
        return nullptr;
    if (viewport == Py_None) {
        scene.Render(static_cast<int32_t>(target), 0, shadowFlag, 1.0f);
        Py_RETURN_NONE;
    }
    SceneViewport rectangle;
    if (!PyTuple_Check(viewport) || PyTuple_GET_SIZE(viewport) != 6 ||
        !PyArg_ParseTuple(viewport, "iiiiff", &rectangle.x, &rectangle.y, &rectangle.width, &rectangle.height,
                          &rectangle.minDepth, &rectangle.maxDepth)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "a (x, y, width, height, min_z, max_z) tuple is required!");
        return nullptr;
    }
    // Its viewport alone is cleared, depth to the far plane, as the UI's layers draw.
    scene.RenderCustomStep(static_cast<uint8_t>(target), rectangle, 1, 1.0f);
    Py_RETURN_NONE;
}

const PyMethodDef kLoadingMethods[] = {
    TargetFunction<"update", "", SceneOwner, &Update>("One logic step of this scene."),
    TargetFunction<"render", "|IOO", SceneOwner, &Render, 0u, Py_None, Py_None>(
        "render(rt_id=0, viewport=None, shadow=False): draws the scene into the target, within the viewport "
        "(x, y, width, height, min_z, max_z) when one is given."),
    kEndOfTable,
};

PyGetSetDef kLoadingProperties[] = {
    TargetProperty<"loading_callback", SceneHandleOwner, &GetLoadingCallback, &SetLoadingCallback>(
        "loading_callback (callable or None): called with the scene whenever streaming adds or removes "
        "scene-file content."),
    kEndOfProperties,
};

}  // namespace

const PyMethodDef* SceneLoadingMethods() { return kLoadingMethods; }

const PyGetSetDef* SceneLoadingProperties() { return kLoadingProperties; }

}  // namespace zubo::world
