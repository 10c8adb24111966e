// world.model: the animation files of a skinned model: its main files and the action files whose
// animations join its main data.
#include <Python.h>

#include "engine/python/shared_object_type.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/python/py_model.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/gis_data.h"

namespace zubo::world {
namespace {

// The component of a skinned model, its posted update finished; null for any other model.
AnimationComponent* FileTarget(Model& model) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    if (skinned == nullptr)
        return nullptr;
    // The posted update reads the data sets the file changes.
    skinned->FinishPostedUpdate();
    return skinned->GetAnimation();
}

GisData* SharedData(PyObject* source) { return dynamic_cast<GisData*>(python::GetSharedObjectResource(source)); }

// A path or a game3d.shared_object holding skeletal data; false with TypeError raised for anything else,
// an empty shared object or one holding another resource included.
bool IsAnimSource(PyObject* source) {
    if (PyString_Check(source) || (python::IsSharedObject(source) && SharedData(source) != nullptr))
        return true;
    PyErr_SetString(PyExc_TypeError, "a path or a skeletal_data is required!");
    return false;
}

// The one argument, a path or skeletal data, and the model; false with the error raised.
bool ParseSource(PyObject* self, PyObject* args, PyObject*& source, Model*& model) {
    if (!PyArg_ParseTuple(args, "O", &source) || !IsAnimSource(source))
        return false;
    model = GuardedModel(self);
    return model != nullptr;
}

PyObject* LoadAction(PyObject* self, PyObject* args) {
    PyObject* source = nullptr;
    Model* model = nullptr;
    if (!ParseSource(self, args, source, model))
        return nullptr;
    if (AnimationComponent* animation = FileTarget(*model)) {
        if (PyString_Check(source))
            animation->MergeActionByName(PyString_AsString(source));
        else
            animation->MergeAction(SharedData(source));
    }
    Py_RETURN_NONE;
}

PyObject* LoadMainGis(PyObject* self, PyObject* args) {
    PyObject* source = nullptr;
    Model* model = nullptr;
    if (!ParseSource(self, args, source, model))
        return nullptr;
    int32_t result = -1;
    if (AnimationComponent* animation = FileTarget(*model)) {
        const uint32_t version = animation->GetMainSkeletonVersion();
        result = PyString_Check(source) ? animation->AddSkelAnimsDataByName(PyString_AsString(source), version)
                                        : animation->AddSkelAnimsData(SharedData(source), version);
    }
    if (result < 0) {
        PyErr_SetString(PyExc_RuntimeError, "load gis failed!");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* RemoveAction(PyObject* self, PyObject* args) {
    const char* fileName = nullptr;
    if (!PyArg_ParseTuple(args, "s", &fileName))
        return nullptr;
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    if (AnimationComponent* animation = FileTarget(*model))
        animation->RemoveSkelAnimsData(fileName);
    Py_RETURN_NONE;
}

const PyMethodDef kModelAnimFileMethods[] = {
    {"load_action", LoadAction, METH_VARARGS,
     "load_action(source): the animations of the file (a path or a loaded skeletal_data) join the main data."},
    {"load_main_gis", LoadMainGis, METH_VARARGS,
     "load_main_gis(source): adds the animation file (a path or a loaded skeletal_data) to the model; "
     "RuntimeError when it cannot."},
    {"remove_action", RemoveAction, METH_VARARGS, "remove_action(filename): the model lets the .gis file go."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* ModelAnimFileMethods() { return kModelAnimFileMethods; }

}  // namespace zubo::world
