// world.model: the objects fixed to sockets, binding objects to sockets and bones and unbinding them,
// socket matrices, reloading the sockets, and the model's own stencil state.
#include <Python.h>

#include <algorithm>
#include <cstdint>

#include "engine/python/binding/script_matrix.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/python/model_arguments.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_space_object.h"

namespace zubo::world {
namespace {

// Every object of the socket's entry, not one entry in particular.
constexpr int16_t kAnyEntry = -1;

// A socket by name or index without checks; any other object gives socket 0. An index beyond 32 bits
// gives -1 rather than wrapping onto a real socket.
int32_t SocketKey(Model& model, PyObject* key) {
    // The result of the name lookup is returned as it is, so callers must still hold it against
    // the socket count.
    if (PyString_Check(key))
        return model.FindSocket(PyString_AsString(key));
    if (PyInt_Check(key) || PyLong_Check(key)) {
        const long index = PyInt_AsLong(key);
        // A Python long too big for a C long gives -1 with an OverflowError pending. The error is
        // cleared here so that the caller can go on to raise its own range error for the -1.
        if (index == -1 && PyErr_Occurred() != nullptr)
            PyErr_Clear();
        // Where long has 64 bits, 4294967296 would be cut down to 0 and hit the first socket; this
        // test turns it into -1.
        return index >= 0 && index <= INT32_MAX ? static_cast<int32_t>(index) : -1;
    }
    return 0;
}

// Returns null as a PyObject*, so a caller can raise and leave in one return statement.
PyObject* RaiseSocketRange() {
    PyErr_SetString(PyExc_ValueError, "Socket index is out of range");
    return nullptr;
}

// An entry index that a socket's 16-bit entries can hold; a wider one names no entry.
bool IsEntryIndex(int entry) { return entry >= 0 && entry <= UINT16_MAX; }

PyObject* GetSocketObjCount(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* socket = nullptr;
    if (model == nullptr || !PyArg_ParseTuple(args, "O", &socket))
        return nullptr;
    const int32_t index = ResolveSocketArg(*model, socket);
    // A negative index answers 0 here, where get_socket_obj_file and get_socket_obj raise a
    // ValueError for a socket out of range.
    return PyInt_FromLong(index < 0 ? 0 : static_cast<uint16_t>(model->GetSocketObjCount(index)));
}

PyObject* GetSocketObjFile(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* key = nullptr;
    // Keeps its 0 when the script leaves obj_idx out, so the first entry is the default.
    int entry = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "O|i", &key, &entry))
        return nullptr;
    const int32_t socket = SocketKey(*model, key);
    // The sign is ruled out before the cast to unsigned, so the comparison works on real indexes.
    // With three sockets, 0 to 2 pass.
    if (socket < 0 || static_cast<uint32_t>(socket) >= model->GetSocketCount()) {
        PyErr_SetString(PyExc_ValueError, "Socket index is out of range");
        return nullptr;
    }
    // The entry is checked before it is narrowed: 65536 would otherwise become entry 0 and return
    // the wrong file. An entry that is out of range gives None, while a socket out of range
    // raises.
    const char* file = IsEntryIndex(entry) ? model->GetSocketObjFile(socket, static_cast<uint16_t>(entry)) : nullptr;
    if (file == nullptr)
        Py_RETURN_NONE;
    return PyString_FromString(file);
}

// A model's own handle; another object's script object when it has one; else None.
PyObject* ScriptObjectOf(ISpaceObject* object) {
    if (object == nullptr)
        Py_RETURN_NONE;
    if (object->GetType() == kModelObject) {
        // The type tag picks the candidates and the cast confirms them. If the cast fails, control
        // falls through to the object's script object below.
        if (auto* model = dynamic_cast<Model*>(object))
            return WrapModel(*model);
    }
    auto* script = reinterpret_cast<PyObject*>(object->GetScriptObject());
    if (script == nullptr)
        Py_RETURN_NONE;
    // The caller receives a reference of its own and must release it, as ObjectsOnSockets does, so
    // the borrowed pointer is counted up first.
    Py_INCREF(script);
    return script;
}

PyObject* GetSocketObj(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* key = nullptr;
    int entry = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "O|i", &key, &entry))
        return nullptr;
    const int32_t socket = SocketKey(*model, key);
    if (socket < 0 || static_cast<uint32_t>(socket) >= model->GetSocketCount())
        return RaiseSocketRange();
    // A bad entry is answered with None and a bad socket with an error, so a script can probe
    // entries without catching exceptions.
    if (!IsEntryIndex(entry))
        Py_RETURN_NONE;
    // ScriptObjectOf turns a null object into None, so the result needs no test here.
    return ScriptObjectOf(
        model->GetSocketObj(static_cast<uint16_t>(socket), static_cast<uint16_t>(entry), true, nullptr));
}

// The space object of a script argument; null with `missing` or "Invalid space object!" raised.
ISpaceObject* SpaceObjectArgument(PyObject* argument, const char* missing) {
    // Two separate failures: an argument of the wrong type raises TypeError, and a script object
    // with no space object behind it raises RuntimeError.
    if (!IsSpaceObjectScript(argument)) {
        PyErr_SetString(PyExc_TypeError, missing);
        return nullptr;
    }
    ISpaceObject* object = SpaceObjectOf(argument);
    if (object == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "Invalid space object!");
    return object;
}

PyObject* Bind(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* socket = nullptr;
    PyObject* argument = nullptr;
    // Stays 0 when omitted. The "B" format does no overflow check, so 256 would also arrive as 0.
    unsigned char bindType = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "OO|B", &socket, &argument, &bindType))
        return nullptr;
    const int32_t index = ResolveSocketArg(*model, socket);
    // The socket is resolved before the object is checked, so this False comes back even when the
    // second argument is no space object. Past this line the index is not negative, as the cast
    // below needs.
    if (index < 0)
        Py_RETURN_FALSE;
    ISpaceObject* object = SpaceObjectArgument(argument, "a spaceobject is required!");
    if (object == nullptr)
        return nullptr;
    return PyBool_FromLong(model->AttachToSocket(object, static_cast<uint16_t>(index), kAnyEntry, bindType));
}

// A skinned model that cuts its bones by what hangs on them cuts them again.
void RecutBones(Model& model) {
    // Walks from model to skinned model to animation with a null test at each step, so a static
    // model or one without an animation is left alone.
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    AnimationComponent* animation = skinned != nullptr ? skinned->GetAnimation() : nullptr;
    // The flag is already true when it is set again; the call is made for the new cut and not to
    // change the setting. A model with automatic cutting off is not touched, so its setting
    // survives a bind or unbind.
    if (animation != nullptr && animation->IsAutoCutBones())
        animation->SetAutoCutBones(true);
}

// Takes the bound object off its parent, whichever model it hangs on: True, False when it has no node;
// an index is refused with the message.
PyObject* Detach(PyObject* argument, const char* byIndex) {
    // Numbers are caught before the general type check so that callers of the old index form get
    // the message the caller supplied and not just "Invalid parameter!".
    if (PyInt_Check(argument) || PyLong_Check(argument)) {
        PyErr_SetString(PyExc_TypeError, byIndex);
        return nullptr;
    }
    if (!IsSpaceObjectScript(argument)) {
        PyErr_SetString(PyExc_TypeError, "Invalid parameter!");
        return nullptr;
    }
    ISpaceObject* object = SpaceObjectOf(argument);
    if (object == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "unbinding invalid space object!");
        return nullptr;
    }
    ISpaceNode* node = object->GetSpaceNode();
    // Without a node the object hangs on nothing, so there is nothing to undo; the script gets
    // False and no exception.
    if (node == nullptr)
        Py_RETURN_FALSE;
    return PyBool_FromLong(node->RemoveFromParent());
}

PyObject* Unbind(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* argument = nullptr;
    if (model == nullptr || !PyArg_ParseTuple(args, "O", &argument))
        return nullptr;
    // This check belongs to unbind alone; unbind_bone goes straight to Detach, which works from
    // the object's node and not the model's.
    if (model->GetSpaceNode() == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "model has no space node!");
        return nullptr;
    }
    PyObject* result =
        Detach(argument, "We don't support remove socket object by index anymore, please contact zubo group");
    // A null result means an exception is pending, and the model is then left alone. Both True and
    // False are real results, so the bones are cut again even when Detach removed nothing.
    if (result != nullptr)
        RecutBones(*model);
    return result;
}

PyObject* BindBone(PyObject* self, PyObject* args, PyObject* keywords) {
    // The names follow the order of the "OO|OB" format and of the pointers passed after them, and
    // the null ends the list. Python 2 declares the parameter as char**, hence the const_cast.
    static const char* names[] = {"bone_name", "space_obj", "mat", "bind_type", nullptr};
    Model* model = GuardedModel(self);
    PyObject* bone = nullptr;
    PyObject* argument = nullptr;
    PyObject* matrix = nullptr;
    unsigned char bindType = ModelSkeletal::kBindAll;
    if (model == nullptr || !PyArg_ParseTupleAndKeywords(args, keywords, "OO|OB", const_cast<char**>(names), &bone,
                                                         &argument, &matrix, &bindType))
        return nullptr;
    // The matrix is accepted but never applied: a real one logs the warning below, None is ignored
    // and another type raises.
    if (matrix != nullptr && matrix != Py_None) {
        if (!python::math3d_matrix_Check(matrix)) {
            PyErr_SetString(PyExc_TypeError, "a math3d.matrix is required!");
            return nullptr;
        }
        common::LogWarning(
            "bind bone do not support matrix offset any more! use obj.transformation = mat after binding");
    }
    const int32_t index = CheckedBoneIndex(*model, bone);
    if (index < 0) {
        // Keeps an error that the bone lookup has already raised. Otherwise one is set here,
        // because returning null with no exception makes Python raise a SystemError of its own.
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_TypeError, "Invalid bone !");
        return nullptr;
    }
    ISpaceObject* object = SpaceObjectArgument(argument, "a space object is required!");
    if (object == nullptr)
        return nullptr;
    // Only a skinned model has bones to get this far.
    if (auto* skinned = dynamic_cast<ModelSkeletal*>(model)) {
        // The index is known to be at least 0 here, and the object is not null. Attaching comes
        // before the new cut so that the cut can take the new object into account.
        skinned->AttachToBone(object, static_cast<uint16_t>(index), bindType);
        RecutBones(*model);
    }
    Py_RETURN_NONE;
}

PyObject* UnbindBone(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* argument = nullptr;
    if (model == nullptr || !PyArg_ParseTuple(args, "O", &argument))
        return nullptr;
    // Same path as unbind, with its own message for a script that passes a number.
    PyObject* result = Detach(argument, "We don't support remove all bone objects anymore, please contact zubo group");
    if (result != nullptr)
        RecutBones(*model);
    return result;
}

PyObject* GetSocketMatrix(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* socket = nullptr;
    int space = Model::kParentSpace;
    if (model == nullptr || !PyArg_ParseTuple(args, "O|i", &socket, &space))
        return nullptr;
    const int32_t index = ResolveSocketArg(*model, socket);
    // An unresolved socket is answered with None before the index is cast; -1 would become 65535.
    if (index < 0)
        Py_RETURN_NONE;
    // GetSocketMatrix writes into this by reference, so it starts as a defined matrix.
    Matrix matrix = Matrix::Identity();
    model->GetSocketMatrix(static_cast<uint16_t>(index), matrix, space);
    return python::NewScriptMatrix(matrix);
}

// METH_NOARGS passes null as the second argument, so it is left unnamed and must not be read.
PyObject* ReloadSockets(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    model->ReloadSockets();
    Py_RETURN_NONE;
}

PyObject* GetSocketCount(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyInt_FromLong(static_cast<long>(model->GetSocketCount())) : nullptr;
}

PyObject* GetSocketIndex(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    const char* name = nullptr;
    // Tested apart from the parsing, because the branch below clears the pending error; joined
    // together, it would replace GuardedModel's error with the one about the string.
    if (model == nullptr)
        return nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        // Whatever the parser complained about, a wrong type or a wrong number of arguments, the
        // script sees the one TypeError set next.
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "invalid parameters, must be string type!!!");
        return nullptr;
    }
    // The cast to 16 signed bits makes 0xFFFF read as -1, the same number that a result of -1
    // gives.
    return PyInt_FromLong(static_cast<int16_t>(model->FindSocket(name)));
}

PyObject* GetSocketName(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    int index = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "i", &index))
        return nullptr;
    // The range is tested before the name is asked for. An index out of range and a null name both
    // end in the range error below.
    const char* name = index >= 0 && static_cast<uint32_t>(index) < model->GetSocketCount()
                           ? model->GetSocketName(static_cast<uint32_t>(index))
                           : nullptr;
    if (name == nullptr)
        return RaiseSocketRange();
    return PyString_FromString(name);
}

// The objects the model's node holds on its sockets (one socket, or any with -1), in child order.
PyObject* ObjectsOnSockets(Model& model, int32_t socket) {
    PyObject* list = PyList_New(0);
    ISpaceNode* node = model.GetSpaceNode();
    // Covers two cases with one return: a null list, with the memory error pending, and an empty
    // list for a model without a node or sockets.
    if (list == nullptr || node == nullptr || model.GetSocketCount() == 0)
        return list;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        ISpaceNode* child = node->GetChild(i);
        ISpaceObject* object = child != nullptr ? child->GetObject() : nullptr;
        if (object == nullptr)
            continue;
        // 0xFFFF stands for no socket. It is set before GetBindInfo so that a child for which no
        // index is written is skipped.
        uint16_t index = 0xFFFF;
        IModel* owner = nullptr;
        uint32_t bindType = 0;
        child->GetBindInfo(&index, nullptr, &owner, &bindType);
        // Skips children without a socket, those bound in another way, and those on a different
        // socket. For socket 2 a child with index 3 is passed over; for -1 the last test is off
        // and every socket counts.
        if (index == 0xFFFF || bindType != SocketObjectMgr::kBindToSocket || (socket >= 0 && index != socket))
            continue;
        PyObject* script = ScriptObjectOf(object);
        // An exception is pending here, so the half-filled list is released and the script gets
        // the error, not a partial answer.
        if (script == nullptr) {
            Py_DECREF(list);
            return nullptr;
        }
        // Objects with no script object come back as None and are left out, so the list may be
        // shorter than the number of bound children.
        if (script != Py_None && PyList_Append(list, script) < 0) {
            Py_DECREF(script);
            Py_DECREF(list);
            return nullptr;
        }
        // PyList_Append takes its own reference, so the one from ScriptObjectOf is released on
        // every pass, for a skipped None as well.
        Py_DECREF(script);
    }
    return list;
}

PyObject* GetSocketObjects(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    PyObject* key = nullptr;
    if (model == nullptr || !PyArg_ParseTuple(args, "O", &key))
        return nullptr;
    // Comes before the key is read, so on a model without a node or sockets even a bad key gives
    // an empty list and no error.
    if (model->GetSpaceNode() == nullptr || model->GetSocketCount() == 0)
        return PyList_New(0);
    const int32_t socket = SocketKey(*model, key);
    // After this the index is at least 0, so it cannot be mistaken for the -1 by which
    // ObjectsOnSockets means every socket.
    if (socket < 0 || static_cast<uint32_t>(socket) >= model->GetSocketCount())
        return RaiseSocketRange();
    return ObjectsOnSockets(*model, socket);
}

PyObject* GetAllObjectsOnSockets(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? ObjectsOnSockets(*model, -1) : nullptr;
}

PyObject* SetForceSocketUpdate(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    unsigned char on = 0;
    // "b" raises an OverflowError outside 0 to 255; within that range, every value but 0 counts as
    // on.
    if (model == nullptr || !PyArg_ParseTuple(args, "b", &on))
        return nullptr;
    model->SetForceSocketUpdate(on != 0);
    Py_RETURN_TRUE;
}

// The flags must fit the function's signature. BindBone takes a third argument for keywords, so it
// needs METH_KEYWORDS and a cast to PyCFunction; the METH_NOARGS rows ignore their second
// argument. The null row must stay last.
const PyMethodDef kModelSocketMethods[] = {
    {"get_socket_obj_count", GetSocketObjCount, METH_VARARGS,
     "get_socket_obj_count(socket): the objects the model file fixes to the socket, 0."},
    {"get_socket_obj_file", GetSocketObjFile, METH_VARARGS,
     "get_socket_obj_file(socket, obj_idx=0): the file of an object fixed to the socket."},
    {"get_socket_obj", GetSocketObj, METH_VARARGS,
     "get_socket_obj(socket, obj_idx=0): the object fixed to the socket, made when it is missing; None."},
    {"bind", Bind, METH_VARARGS, "bind(socket, space_obj, bind_type=0): attaches the object to the socket."},
    {"unbind", Unbind, METH_VARARGS, "unbind(space_obj): takes the bound object off its parent."},
    {"bind_bone", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(BindBone)), METH_VARARGS | METH_KEYWORDS,
     "bind_bone(bone_name, space_obj, mat=None, bind_type=7): attaches the object to the bone (by index or name)."},
    {"unbind_bone", UnbindBone, METH_VARARGS, "unbind_bone(space_obj): takes the bone's object off its parent."},
    {"get_socket_matrix", GetSocketMatrix, METH_VARARGS,
     "get_socket_matrix(socket, space_type=0): the socket's matrix in the parent's (0), the world's (1) or the "
     "model's (2) space; None for a socket the model lacks."},
    {"reload_sockets", ReloadSockets, METH_NOARGS, "reload_sockets(): makes the sockets' objects again."},
    {"get_socket_count", GetSocketCount, METH_NOARGS, "get_socket_count(): the sockets of all meshes."},
    {"get_socket_index", GetSocketIndex, METH_VARARGS, "get_socket_index(socket_name): the socket, -1."},
    {"get_socket_name", GetSocketName, METH_VARARGS, "get_socket_name(socket_id): the socket's name."},
    {"get_socket_objects", GetSocketObjects, METH_VARARGS,
     "get_socket_objects(socket): the objects bound to the socket, in child order."},
    {"get_all_objects_on_sockets", GetAllObjectsOnSockets, METH_NOARGS,
     "get_all_objects_on_sockets(): the objects bound to any socket."},
    {"set_forcesocket_update", SetForceSocketUpdate, METH_VARARGS,
     "set_forcesocket_update(need_update): the model updates every frame while objects hang on it."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Returns the static table itself, which stays valid for the whole run; the reader stops at its
// null row.
const PyMethodDef* ModelSocketMethods() { return kModelSocketMethods; }

}  // namespace zubo::world
