#include "engine/python/binding/binding_module.h"

#include <Python.h>
#include <structmember.h>

#include <vector>

#include "engine/python/binding/binding_natives.h"
#include "engine/python/script_module_table.h"
#include "engine/python/type_object_init.h"

namespace zubo::python {
namespace {

using binding::Component;
using binding::GameObject;
using binding::SceneBox;

using ReleaseHook = void (*)(PyObject*);

struct ScriptGameObject {
    PyObject_HEAD PyObject* weakrefs;
    ReleaseHook release;
    GameObject* native;
    PyObject* dict;
};

struct ScriptComponent {
    PyObject_HEAD PyObject* weakrefs;
    ReleaseHook release;
    Component* native;
};

struct ScriptScene {
    PyObject_HEAD PyObject* weakrefs;
    ReleaseHook release;
    SceneBox* native;
};

PyTypeObject g_gameObjectType;
PyTypeObject g_componentType;
PyTypeObject g_sceneType;

ScriptGameObject* AsGameObject(PyObject* self) { return reinterpret_cast<ScriptGameObject*>(self); }
ScriptComponent* AsComponent(PyObject* self) { return reinterpret_cast<ScriptComponent*>(self); }
ScriptScene* AsScene(PyObject* self) { return reinterpret_cast<ScriptScene*>(self); }

void DetachGameObject(PyObject* self);
void DetachComponent(PyObject* self);
void DetachScene(PyObject* self);

// Attaching: the script object takes the native one, and the native object it held before
// forgets it. Detaching is attaching null.
void AttachGameObject(PyObject* self, GameObject* native) {
    ScriptGameObject* box = AsGameObject(self);
    if (box->native == native) {
        return;
    }
    GameObject* old = box->native;
    box->native = native;
    if (native != nullptr) {
        native->script = self;
    }
    if (old != nullptr && old->script == self) {
        old->script = nullptr;
    }
    box->release = DetachGameObject;
}

void AttachComponent(PyObject* self, Component* native) {
    ScriptComponent* box = AsComponent(self);
    if (box->native == native) {
        return;
    }
    Component* old = box->native;
    box->native = native;
    box->release = DetachComponent;
    // Kept alive across the swap: dropping the old native's reference may be the last but one.
    Py_INCREF(self);
    if (native != nullptr) {
        native->SetBoxed(self);
    }
    if (old != nullptr && old->GetBoxed() == self) {
        old->SetBoxed(nullptr);
    }
    Py_DECREF(self);
}

void AttachScene(PyObject* self, SceneBox* native) {
    ScriptScene* box = AsScene(self);
    if (box->native == native) {
        return;
    }
    SceneBox* old = box->native;
    box->native = native;
    if (native != nullptr) {
        native->script = self;
    }
    if (old != nullptr && old->script == self) {
        old->script = nullptr;
    }
    box->release = DetachScene;
}

void DetachGameObject(PyObject* self) { AttachGameObject(self, nullptr); }
void DetachComponent(PyObject* self) { AttachComponent(self, nullptr); }
void DetachScene(PyObject* self) { AttachScene(self, nullptr); }

// Deleting a component detaches its script object (whose reference it then drops) and takes it
// out of its game object's list.
void DeleteComponent(Component* component) {
    if (PyObject* script = component->GetBoxed()) {
        if (AsComponent(script)->native == component) {
            AsComponent(script)->native = nullptr;
        }
    }
    delete component;
}

void DeleteGameObject(GameObject* native) {
    while (native->Count() > 0) {
        Component* component = native->At(native->Count() - 1);
        native->Forget(component);
        component->owner = nullptr;
        DeleteComponent(component);
    }
    if (native->script != nullptr) {
        DetachGameObject(native->script);
    }
    delete native;
}

GameObject* SelfGameObject(PyObject* self, const char* message = "Invalid self!") {
    GameObject* native = AsGameObject(self)->native;
    if (native == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, message);
    }
    return native;
}

Component* SelfComponent(PyObject* self, const char* message = "Invalid self!") {
    Component* native = AsComponent(self)->native;
    if (native == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, message);
    }
    return native;
}

int GameObjectInit(PyObject* self, PyObject*, PyObject*) {
    AttachGameObject(self, new GameObject());
    return 0;
}

PyObject* AddComponent(PyObject* self, PyObject* args) {
    GameObject* native = SelfGameObject(self);
    if (native == nullptr) {
        return nullptr;
    }
    native->Reserve();
    PyObject* kind = PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : Py_None;
    if (kind == Py_None || !PyType_Check(kind) ||
        !PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(kind), &g_componentType)) {
        Py_RETURN_NONE;
    }
    PyObject* made = PyObject_CallObject(kind, nullptr);
    if (made == nullptr) {
        return nullptr;
    }
    // The constructor ran script code: it may have destroyed this game object.
    native = SelfGameObject(self);
    Component* component = PyObject_TypeCheck(made, &g_componentType) ? AsComponent(made)->native : nullptr;
    if (native == nullptr || component == nullptr || component->owner != nullptr) {
        if (native != nullptr) {
            PyErr_SetString(PyExc_RuntimeError, "Failed to add component: component is not created.");
        }
        Py_DECREF(made);
        return nullptr;
    }
    component->owner = native;
    native->Append(component);
    return made;
}

// The script object of the component at index, with a new reference; null when it has none.
PyObject* ComponentScript(GameObject* native, size_t index) {
    PyObject* script = native->At(index)->GetBoxed();
    Py_XINCREF(script);
    return script;
}

// New references to the script objects of the list as it is now. Script code run while they are
// visited may change the list; IsStillListed tells whether one still belongs there.
class ListSnapshot {
public:
    explicit ListSnapshot(GameObject* native) {
        for (size_t i = 0; i < native->Count(); ++i) {
            if (PyObject* script = ComponentScript(native, i)) {
                scripts.push_back(script);
            }
        }
    }
    ~ListSnapshot() {
        for (PyObject* script : scripts) {
            Py_DECREF(script);
        }
    }
    ListSnapshot(const ListSnapshot&) = delete;
    ListSnapshot& operator=(const ListSnapshot&) = delete;

    const std::vector<PyObject*>& Scripts() const { return scripts; }

    static bool IsStillListed(PyObject* self, PyObject* script) {
        GameObject* native = AsGameObject(self)->native;
        Component* component = AsComponent(script)->native;
        return native != nullptr && component != nullptr && component->owner == native &&
               component->GetBoxed() == script;
    }

private:
    std::vector<PyObject*> scripts;
};

PyObject* GetObjectComponent(PyObject* self, PyObject* args) {
    GameObject* native = SelfGameObject(self);
    PyObject* key = nullptr;
    if (native == nullptr || !PyArg_ParseTuple(args, "O", &key)) {
        return nullptr;
    }
    if (PyType_Check(key) || PyClass_Check(key)) {
        ListSnapshot snapshot(native);
        for (PyObject* script : snapshot.Scripts()) {
            if (!ListSnapshot::IsStillListed(self, script)) {
                continue;
            }
            const int is = PyObject_IsInstance(script, key);
            if (is < 0) {
                return nullptr;
            }
            if (is > 0) {
                Py_INCREF(script);
                return script;
            }
        }
        Py_RETURN_NONE;
    }
    if (!PyIndex_Check(key)) {
        PyErr_BadArgument();
        return nullptr;
    }
    const Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
    if (index == -1 && PyErr_Occurred()) {
        return nullptr;
    }
    native = AsGameObject(self)->native;
    PyObject* script = native != nullptr && index >= 0 && static_cast<size_t>(index) < native->Count()
                           ? ComponentScript(native, static_cast<size_t>(index))
                           : nullptr;
    if (script == nullptr) {
        Py_RETURN_NONE;
    }
    return script;
}

PyObject* SendMessage(PyObject* self, PyObject* args) {
    GameObject* native = SelfGameObject(self);
    if (native == nullptr) {
        return nullptr;
    }
    PyObject* name = PyTuple_GET_SIZE(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr;
    if (name == nullptr || !PyString_Check(name)) {
        PyErr_SetString(PyExc_TypeError, "send_message: the message name must be a str");
        return nullptr;
    }
    // Handlers may add or destroy components: each one is checked before its turn.
    ListSnapshot snapshot(native);
    for (PyObject* script : snapshot.Scripts()) {
        if (!ListSnapshot::IsStillListed(self, script) || !PyObject_HasAttr(script, name)) {
            continue;
        }
        PyObject* result = PyObject_CallMethodObjArgs(script, name, nullptr);
        if (result == nullptr) {
            return nullptr;
        }
        Py_DECREF(result);
    }
    Py_RETURN_NONE;
}

PyObject* DestroyGameObject(PyObject* self, PyObject*) {
    GameObject* native = SelfGameObject(self);
    if (native == nullptr) {
        return nullptr;
    }
    Py_INCREF(self);
    DeleteGameObject(native);
    Py_DECREF(self);
    Py_RETURN_NONE;
}

PyObject* ComponentCount(PyObject* self, void*) {
    GameObject* native = SelfGameObject(self, "Invalid self object!");
    return native != nullptr ? PyInt_FromSsize_t(static_cast<Py_ssize_t>(native->Count())) : nullptr;
}

int ComponentInit(PyObject* self, PyObject* args, PyObject* keywords) {
    if (!PyArg_ParseTuple(args, ":__init__") || (keywords != nullptr && PyDict_Size(keywords) > 0)) {
        if (!PyErr_Occurred()) {
            PyErr_SetString(PyExc_TypeError, "__init__() takes no keyword arguments");
        }
        return -1;
    }
    AttachComponent(self, new Component());
    return 0;
}

PyObject* DestroyComponent(PyObject* self, PyObject*) {
    Component* native = SelfComponent(self);
    if (native == nullptr) {
        return nullptr;
    }
    Py_INCREF(self);
    DeleteComponent(native);
    Py_DECREF(self);
    Py_RETURN_NONE;
}

PyObject* OwnerGameObject(PyObject* self, void*) {
    Component* native = SelfComponent(self, "Invalid self object!");
    if (native == nullptr) {
        return nullptr;
    }
    PyObject* owner = native->owner != nullptr ? native->owner->script : nullptr;
    if (owner == nullptr) {
        Py_RETURN_NONE;
    }
    Py_INCREF(owner);
    return owner;
}

int SceneInit(PyObject* self, PyObject*, PyObject*) {
    AttachScene(self, new SceneBox());
    return 0;
}

template <typename Box>
void Deallocate(PyObject* self) {
    Box* box = reinterpret_cast<Box*>(self);
    if (box->release != nullptr) {
        box->release(self);
    }
    if (box->weakrefs != nullptr) {
        PyObject_ClearWeakRefs(self);
    }
    Py_TYPE(self)->tp_free(self);
}

void DeallocateGameObject(PyObject* self) {
    Py_CLEAR(AsGameObject(self)->dict);
    Deallocate<ScriptGameObject>(self);
}

PyMethodDef g_gameObjectMethods[] = {
    {"add_component", AddComponent, METH_VARARGS, nullptr},
    {"get_component", GetObjectComponent, METH_VARARGS, nullptr},
    {"send_message", SendMessage, METH_VARARGS, nullptr},
    {"destroy", DestroyGameObject, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_gameObjectAttributes[] = {
    {const_cast<char*>("component_count"), ComponentCount, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef g_componentMethods[] = {
    {"destroy", DestroyComponent, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_componentAttributes[] = {
    {const_cast<char*>("gameobject"), OwnerGameObject, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

template <typename Box>
void InitType(PyTypeObject& type, const char* name, bool subclassable) {
    InitTypeObject(type, name, sizeof(Box));
    type.tp_flags = Py_TPFLAGS_DEFAULT | (subclassable ? Py_TPFLAGS_BASETYPE : 0);
    type.tp_new = PyType_GenericNew;
    type.tp_weaklistoffset = offsetof(Box, weakrefs);
    type.tp_dealloc = Deallocate<Box>;
}

PyMethodDef g_noFunctions[] = {{nullptr, nullptr, 0, nullptr}};

[[maybe_unused]] const bool g_bindingInTable = RegisterScriptModule("binding", InitBindingModule);

}  // namespace

void InitBindingModule() {
    if (g_componentType.tp_name == nullptr) {
        InitType<ScriptComponent>(g_componentType, "binding.Component", true);
        g_componentType.tp_init = ComponentInit;
        g_componentType.tp_methods = g_componentMethods;
        g_componentType.tp_getset = g_componentAttributes;

        InitType<ScriptGameObject>(g_gameObjectType, "binding.GameObject", true);
        g_gameObjectType.tp_init = GameObjectInit;
        g_gameObjectType.tp_dealloc = DeallocateGameObject;
        g_gameObjectType.tp_dictoffset = offsetof(ScriptGameObject, dict);
        g_gameObjectType.tp_methods = g_gameObjectMethods;
        g_gameObjectType.tp_getset = g_gameObjectAttributes;

        InitType<ScriptScene>(g_sceneType, "binding.Scene", false);
        g_sceneType.tp_init = SceneInit;
    }
    PyObject* module = Py_InitModule4("binding", g_noFunctions, nullptr, nullptr, PYTHON_API_VERSION);
    if (module == nullptr || !AddTypeToModule(module, "Component", &g_componentType) ||
        !AddTypeToModule(module, "GameObject", &g_gameObjectType)) {
        return;
    }
    AddTypeToModule(module, "Scene", &g_sceneType);
}

}  // namespace zubo::python
