// The module functions of world that make resources, models and effects in the background, or change the
// render quality, and call a script function back on the main thread once they are done.
#include <Python.h>

#include <memory>
#include <utility>

#include "engine/game/async_event.h"
#include "engine/game/async_record_task.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_game.h"
#include "engine/game/res_task.h"
#include "engine/python/async_task_type.h"
#include "engine/python/interpreter_access.h"
#include "engine/python/py_callback.h"
#include "engine/python/shared_object_type.h"
#include "engine/world/python/py_world_async.h"
#include "engine/world/python/sfx_create_options.h"
#include "engine/world/python/script_creation_task.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/effects/sfx_async_event.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace async_creation {
namespace {

// What the delivery of one creation needs: the script's handle on the task, its callable and data. The
// last copy of the callback lets go of them; the handle reads as destroyed from then on.
struct CreationScript {
    PyObject* handle;
    PyObject* callable;
    PyObject* data;

    ~CreationScript() {
        python::InterpreterLockScope scope;
        if (!scope.IsLive())
            return;
        python::DetachAsyncTask(handle);
        Py_XDECREF(handle);
        Py_XDECREF(callable);
        Py_XDECREF(data);
    }
};

// Runs the script's callable with (object, data or None, handle) once the task is done, unless the
// script cancelled it; the handle is no longer valid inside the call.
class PySpaceObjectLoadingCallback {
public:
    static constexpr bool kIsScript = true;

    PySpaceObjectLoadingCallback(PyObject* handle, PyObject* callable, PyObject* data)
        : script(new CreationScript{handle, callable, data}) {
        Py_INCREF(handle);
        Py_INCREF(callable);
        Py_XINCREF(data);
    }

    void operator()(ScriptCreationTask* task) {
        python::DetachAsyncTask(script->handle);
        if (task == nullptr || task->IsCancelled())
            return;
        PyObject* object = task->GetScriptResult();
        PyObject* data = script->data != nullptr ? script->data : Py_None;
        PyObject* arguments = object != nullptr ? PyTuple_Pack(3, object, data, script->handle) : nullptr;
        Py_XDECREF(object);
        if (arguments == nullptr) {
            python::ReportScriptError();
            PyErr_Clear();
            return;
        }
        const python::PyCallback call(script->callable, arguments, nullptr);
        Py_DECREF(arguments);
        call.Call();
    }

private:
    std::shared_ptr<CreationScript> script;
};

using CreationEvent = common::AsyncEventForRefTask<PySpaceObjectLoadingCallback, ScriptCreationTask>;
using OptionsEvent = SfxAsyncEvent<PySpaceObjectLoadingCallback, ScriptCreationTask, SfxCreateOptions>;

// A quality change waits for its turn on the loader, so that what was queued before it loads at the old
// quality; its one piece of work is to be done.
class RenderQualityTask final : public common::AsyncRecordTask {
public:
    static constexpr int kLoaderPriority = 4;

    void Start() override {
        auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
        if (loader == nullptr)
            return;
        AddRef();
        loader->Submit(this, kLoaderPriority);
    }
    int32_t Load() override {
        Finish();
        return 0;
    }
};

// On the main thread, once the task is done: the quality for the current scene and the renderer, then
// the script's callable, when it gave one, with the quality.
class SetRenderQualityCallback {
public:
    static constexpr bool kIsScript = true;

    SetRenderQualityCallback(uint8_t quality, python::PyCallback call) : quality(quality), call(std::move(call)) {}

    void operator()() const {
        World::Instance().SetRenderQuality(quality);
        call.Call();
    }

private:
    uint8_t quality;
    python::PyCallback call;
};

constexpr unsigned int kHighestRenderQuality = 4;

PyObject* Raise(PyObject* type, const char* text) {
    PyErr_SetString(type, text);
    return nullptr;
}

// The creation of one model or effect: refused arguments raise before a task exists.
PyObject* StartCreation(uint32_t resourceType, const char* name, PyObject* callable, PyObject* data, int priority,
                        PyObject* params) {
    if (priority == 0)
        return Raise(PyExc_TypeError, "ASYNC_NONE is invalid!");
    if (PyCallable_Check(callable) == 0)
        return Raise(PyExc_TypeError, "Invalid callback!");
    std::unique_ptr<SfxCreateOptions> options;
    if (params != nullptr && params != Py_None) {
        if (!PyDict_Check(params))
            return Raise(PyExc_TypeError, "params must be a dict or None!");
        options = std::make_unique<SfxCreateOptions>();
        if (!options->Read(params))
            return nullptr;
    }
    auto* task = new ScriptCreationTask;
    task->Init(name, priority, resourceType);
    PyObject* handle = python::NewAsyncTask(task);
    if (handle == nullptr) {
        task->Release();
        return nullptr;
    }
    python::SetAsyncTaskName(handle, task->GetName());
    PySpaceObjectLoadingCallback callback(handle, callable, data != Py_None ? data : nullptr);
    if (game::IGame* game = GetWorldServices().game) {
        if (options != nullptr)
            game->PostEvent(new OptionsEvent(task, std::move(callback), false, std::move(options)));
        else
            game->PostEvent(new CreationEvent(task, std::move(callback), false));
    }
    task->Start();
    task->Release();
    return handle;
}

PyObject* CreateModelAsync(PyObject*, PyObject* args) {
    const char* name = nullptr;
    PyObject* callable = nullptr;
    PyObject* data = Py_None;
    int priority = 2;
    if (!PyArg_ParseTuple(args, "sO|Oi", &name, &callable, &data, &priority))
        return nullptr;
    return StartCreation(SpaceObjectCreationTask::kModelResource, name, callable, data, priority, nullptr);
}

PyObject* CreateSfxAsync(PyObject*, PyObject* args) {
    const char* name = nullptr;
    PyObject* callable = nullptr;
    PyObject* data = Py_None;
    int priority = 2;
    PyObject* params = Py_None;
    if (!PyArg_ParseTuple(args, "sO|OiO", &name, &callable, &data, &priority, &params))
        return nullptr;
    return StartCreation(SpaceObjectCreationTask::kEffectResource, name, callable, data, priority, params);
}

// The resource object of a file as a game3d.shared_object; with a priority and a callback the load goes on
// in the background and the callback gets (object[, data]) on the main thread once it is done.
PyObject* CreateResObject(PyObject*, PyObject* args) {
    const char* name = nullptr;
    unsigned char type = 0;
    unsigned char priority = 0;
    PyObject* callable = Py_None;
    PyObject* data = Py_None;
    if (!PyArg_ParseTuple(args, "s|bbOO", &name, &type, &priority, &callable, &data))
        return nullptr;
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    game::ResTask* task = nullptr;
    common::AsyncData* resource = loader != nullptr ? loader->LoadRes(name, type, priority, &task, false) : nullptr;
    if (resource == nullptr) {
        PyErr_Format(PyExc_ValueError, "resource [%s] create error!", name);
        return nullptr;
    }
    PyObject* object = python::NewSharedObject(resource);
    if (object == nullptr) {
        if (task != nullptr)
            task->Release();
        return nullptr;
    }
    game::IGame* game = GetWorldServices().game;
    if (task != nullptr && callable != Py_None && game != nullptr) {
        PyObject* arguments = data == Py_None ? PyTuple_Pack(1, object) : PyTuple_Pack(2, object, data);
        if (arguments == nullptr) {
            task->Release();
            Py_DECREF(object);
            return nullptr;
        }
        game->PostEvent(
            new common::AsyncEvent<python::PyCallback>(task, python::PyCallback(callable, arguments, object), true));
        Py_DECREF(arguments);
        task->Start();
    } else if (task != nullptr) {
        // Nobody waits for it: the load is not started and the task goes.
        task->Release();
    }
    return object;
}

PyObject* SetRenderQuality(PyObject*, PyObject* args) {
    unsigned int quality = 0;
    PyObject* callable = Py_None;
    if (!PyArg_ParseTuple(args, "I|O", &quality, &callable) ||
        (callable != Py_None && PyCallable_Check(callable) == 0)) {
        PyErr_Clear();
        return Raise(PyExc_TypeError, "invalid parameter!");
    }
    if (quality > kHighestRenderQuality)
        Py_RETURN_NONE;
    if (auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer))
        renderer->SetRenderQuality(static_cast<int32_t>(quality));
    python::PyCallback call;
    if (callable != Py_None) {
        PyObject* arguments = Py_BuildValue("(I)", quality);
        if (arguments == nullptr)
            return nullptr;
        call = python::PyCallback(callable, arguments, nullptr);
        Py_DECREF(arguments);
    }
    auto* task = new RenderQualityTask;
    if (game::IGame* game = GetWorldServices().game) {
        game->PostEvent(new common::AsyncEvent<SetRenderQualityCallback>(
            task, SetRenderQualityCallback(static_cast<uint8_t>(quality), std::move(call)), true));
        task->Start();
    } else {
        task->Start();
        task->Release();
    }
    Py_RETURN_NONE;
}

const PyMethodDef kFunctions[] = {
    {"create_res_object", CreateResObject, METH_VARARGS,
     "create_res_object(filename, res_type = 0, async_priority = 0, async_callback = None, async_data = None): the "
     "file's resource as a game3d.shared_object."},
    {"create_model_async", CreateModelAsync, METH_VARARGS,
     "create_model_async(filename, callback, user_data = None, priority = 2): makes the model in the background; "
     "callback(model or None, user_data, task) on the main thread; a game3d.async_task."},
    {"create_sfx_async", CreateSfxAsync, METH_VARARGS,
     "create_sfx_async(filename, callback, user_data = None, priority = 2, params = None): makes the effect in the "
     "background, with the params dictionary's settings; callback(sfx or None, user_data, task); a "
     "game3d.async_task."},
    {"set_render_quality", SetRenderQuality, METH_VARARGS,
     "set_render_quality(quality, callback = None): the renderer switches to the quality (0 to 4; higher is "
     "ignored) at once, the current scene on a later frame, then callback(quality)."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace
}  // namespace async_creation

const PyMethodDef* AsyncCreationFunctions() { return async_creation::kFunctions; }

}  // namespace zubo::world
