/*
 * Lets scripts draw world scenes before or after the UI. An attach call checks the Python object
 * against the world's scene type, wraps it in a layer and passes the layer to the UI object, which
 * returns the step's number. The layer resolves the engine scene anew whenever it is asked, so it
 * keeps no pointer to a scene that may disappear. Attached steps belong to two groups with
 * separate detach calls.
 */
#include "engine/mirelui/render_step_script.h"

#include <Python.h>

#include <memory>

#include "engine/mirelui/mirel_ui.h"
#include "engine/mirelui/mirelui_module.h"
#include "engine/pymirel/pymirel_callback.h"
#include "engine/world/interface/i_py_world.h"

namespace zubo::mirelui {
namespace {

// The service is looked up on each use, so code here copes with a world that is absent or not yet
// found by Start.
world::IPyWorld* WorldScripts() { return static_cast<world::IPyWorld*>(WorldScriptService()); }

// A script's layer: it holds the script's scene object while attached (its release takes the
// interpreter lock) and reads the engine scene from it every frame, none once the scene is gone.
class ScriptLayerScene final : public ILayerScene {
public:
    explicit ScriptLayerScene(PyObject* object) : object(object) {}
    world::IScene* CurrentScene() override {
        world::IPyWorld* scripts = WorldScripts();
        return scripts != nullptr ? scripts->GetSceneOfScript(object.get()) : nullptr;
    }

private:
    // This reference is what lets the layer outlive the call: argument parsing with "O" only lends
    // the object to the function.
    pymirel::PyObjectRef object;
};

// The layer of a world.scene (or a subclass); null with TypeError "Invalid Scene!" for anything else.
std::shared_ptr<ILayerScene> ScriptLayerOf(PyObject* scene) {
    world::IPyWorld* scripts = WorldScripts();
    PyTypeObject* type = scripts != nullptr ? scripts->GetSceneType() : nullptr;
    // Without the world service there is no scene type to compare with, so any object is refused
    // with the same TypeError. The type test must come first, as PyObject_TypeCheck needs a real
    // type.
    if (type == nullptr || PyObject_TypeCheck(scene, type) == 0) {
        PyErr_SetString(PyExc_TypeError, "Invalid Scene!");
        return nullptr;
    }
    return std::make_shared<ScriptLayerScene>(scene);
}

PyObject* ScriptAttachRenderStep(PyObject*, PyObject* args) {
    PyObject* scene = nullptr;
    RelativeRect rect;
    // The rectangle is optional, and rect keeps its own defaults when it is left out. Arguments
    // are positional: attach_render_step(scene, (0, 0, 0.5, 1)) draws into the left half of the
    // screen.
    if (!PyArg_ParseTuple(args, "O|(ffff)", &scene, &rect.left, &rect.top, &rect.right, &rect.bottom)) {
        return nullptr;
    }
    std::shared_ptr<ILayerScene> layer = ScriptLayerOf(scene);
    if (layer == nullptr) {
        // The TypeError is already set, and returning null is what raises it in the script.
        return nullptr;
    }
    return PyInt_FromLong(MirelUI::Instance().AttachRenderStep(std::move(layer), rect));
}

PyObject* ScriptAttachRenderStep0(PyObject*, PyObject* args) {
    PyObject* scene = nullptr;
    if (!PyArg_ParseTuple(args, "O", &scene)) {
        return nullptr;
    }
    std::shared_ptr<ILayerScene> layer = ScriptLayerOf(scene);
    if (layer == nullptr) {
        return nullptr;
    }
    // There is no rectangle to parse, as this kind of step covers the full screen. Whatever number
    // the UI returns goes to the script as a plain integer, not as an exception.
    return PyInt_FromLong(MirelUI::Instance().AttachRenderStep0(std::move(layer)));
}

PyObject* ScriptDetachLastRenderStep(PyObject*, PyObject*) {
    MirelUI::Instance().DetachLastRenderStep();
    Py_RETURN_NONE;
}

PyObject* ScriptDetachAllRenderSteps(PyObject*, PyObject*) {
    MirelUI::Instance().DetachAllRenderSteps();
    Py_RETURN_NONE;
}

PyObject* ScriptDetachAllRenderSteps0(PyObject*, PyObject*) {
    MirelUI::Instance().DetachAllRenderSteps0();
    Py_RETURN_NONE;
}

// Functions marked METH_NOARGS are called with null as their second argument, which is why those
// handlers leave it unnamed. The null entry ends the table.
PyMethodDef g_renderStepFunctions[] = {
    {"attach_render_step", &ScriptAttachRenderStep, METH_VARARGS,
     "attach_render_step(scene, rel_rect=(0, 0, 1, 1))\n"
     "在 UI 之后绘制一个场景。\n"
     "scene: world.scene 对象\n"
     "rel_rect: 相对屏幕的矩形 (左, 上, 右, 下)，取值 0 到 1，默认整个屏幕\n"
     "返回: 新绘制步骤的序号，失败时为 -1"},
    {"detach_last_render_step", &ScriptDetachLastRenderStep, METH_NOARGS,
     "detach_last_render_step()\n移除最后一个由 attach_render_step 添加的绘制步骤。\n返回: None"},
    {"detach_all_render_steps", &ScriptDetachAllRenderSteps, METH_NOARGS,
     "detach_all_render_steps()\n移除所有由 attach_render_step 添加的绘制步骤。\n返回: None"},
    {"attach_render_step0", &ScriptAttachRenderStep0, METH_VARARGS,
     "attach_render_step0(scene)\n"
     "在 UI 之前绘制一个全屏场景。\n"
     "scene: world.scene 对象\n"
     "返回: 新绘制步骤的序号，失败时为 -1"},
    {"detach_all_render_steps0", &ScriptDetachAllRenderSteps0, METH_NOARGS,
     "detach_all_render_steps0()\n移除所有由 attach_render_step0 添加的绘制步骤。\n返回: None"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

void InitRenderStepScriptModule(PyObject* parent) {
    PyObject* module = Py_InitModule4("render_step", g_renderStepFunctions,
                                      "The module render_step offers attach_render_step and related functions, which "
                                      "draw world scenes together with the UI.",
                                      nullptr, PYTHON_API_VERSION);
    if (module == nullptr || parent == nullptr) {
        return;
    }
    // Py_InitModule4 returns a borrowed reference while PyModule_AddObject takes one over on
    // success. Without this increment the parent would own a reference that was never counted.
    Py_INCREF(module);
    PyModule_AddObject(parent, "render_step", module);
}

}  // namespace zubo::mirelui
