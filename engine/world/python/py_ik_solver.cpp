/*
 * Lets scripts own a foot placement solver and drive it by hand. The abstract solver type holds an
 * ICustomIKSolver in the native slot of its script object, and footik derives from it and fills
 * that slot with a FootIK. A script picks a model with set_target, then calls update to measure
 * and solve to bend the legs. Other engine code gets the solver out of a script object through
 * SolverOfScript.
 */
#include "engine/world/python/py_ik_solver.h"

#include <Python.h>

#include "engine/python/bind/call.h"
#include "engine/python/bind/engine_instance.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/py_model.h"
#include "engine/world/anim/foot_ik.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/service/world.h"

namespace zubo::world {
namespace ik_solver_script {
namespace {

using python::bind::AsEngineInstance;
using python::bind::kEndOfTable;

PyTypeObject g_solverType;
PyTypeObject g_footType;

// A named array rather than a literal, because it is passed as a template argument to
// RefuseConstruction and a string literal cannot be one.
constexpr char kAbstract[] = "you can not use world.iksolver directly!";

PyObject* RepresentSolver(PyObject*) { return PyString_FromString("world.iksolver"); }
PyObject* RepresentFoot(PyObject*) { return PyString_FromString("world.footik"); }

// The solver's own reference goes with the object.
void ReleaseSolver(PyObject* self) {
    // The slot is emptied before the release, so a second call finds null and does not drop the
    // reference twice.
    if (auto* solver = static_cast<ICustomIKSolver*>(AsEngineInstance(self)->native)) {
        AsEngineInstance(self)->native = nullptr;
        solver->Release();
    }
}

// The cast down holds because InitFoot is what fills the slot of a footik. SolverOfScript reads
// the slot as ICustomIKSolver*, so InitFoot must store it as that type and not as a plain FootIK*.
FootIK* FootOf(PyObject* self) { return static_cast<FootIK*>(SolverOfScript(self)); }

int InitFoot(PyObject* self, PyObject* args, PyObject*) {
    if (!PyArg_ParseTuple(args, ""))
        return -1;
    // A second __init__ replaces the solver, so the earlier one is let go first. The arguments are
    // parsed before this, and a bad call keeps the old solver.
    ReleaseSolver(self);
    // The world answers the ground query from the current scene; without one the legs stand relaxed.
    AsEngineInstance(self)->native = static_cast<ICustomIKSolver*>(new FootIK(&World::Instance()));
    return 0;
}

// The solver of a footik whose construction never ran.
FootIK* GuardedFoot(PyObject* self) {
    FootIK* foot = FootOf(self);
    // This happens, for example, when a script subclass defines __init__ without calling the one
    // of footik.
    if (foot == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "the footik has no solver!");
    return foot;
}

PyObject* SetTarget(PyObject* self, PyObject* args) {
    FootIK* foot = GuardedFoot(self);
    PyObject* target = nullptr;
    if (foot == nullptr || !PyArg_ParseTuple(args, "O", &target))
        return nullptr;
    // The type is tested before GuardedModel, so a wrong object raises TypeError while a model
    // that is gone raises RuntimeError.
    if (!IsModelScript(target)) {
        PyErr_SetString(PyExc_TypeError, "a world.model is required!");
        return nullptr;
    }
    Model* model = GuardedModel(target);
    if (model == nullptr)
        return nullptr;
    // A model that is not skeletal is no error: the solver is attached to null and the script
    // still gets True.
    auto* skinned = dynamic_cast<ModelSkeletal*>(model);
    foot->Attach(skinned != nullptr ? &skinned->GetIKView() : nullptr);
    Py_RETURN_TRUE;
}

PyObject* Update(PyObject* self, PyObject*) {
    FootIK* foot = GuardedFoot(self);
    if (foot == nullptr)
        return nullptr;
    foot->Update();
    Py_RETURN_TRUE;
}

PyObject* Solve(PyObject* self, PyObject*) {
    FootIK* foot = GuardedFoot(self);
    if (foot == nullptr)
        return nullptr;
    foot->Solve();
    Py_RETURN_TRUE;
}

PyMethodDef g_footMethods[] = {
    {"set_target", SetTarget, METH_VARARGS, "set_target(model): the skinned model the feet are placed for."},
    {"update", Update, METH_VARARGS, "update(): measures the ground and the model's speed."},
    {"solve", Solve, METH_VARARGS, "solve(): bends the legs onto the ground."},
    kEndOfTable,
};

}  // namespace
}  // namespace ik_solver_script

bool AddIKSolverType(PyObject* module) {
    return python::bind::AddEngineType(module, ik_solver_script::g_solverType,
                                       {.name = "iksolver",
                                        .qualifiedName = "world.iksolver",
                                        .doc = "Zubo IKSolver",
                                        .repr = ik_solver_script::RepresentSolver,
                                        .init = python::bind::RefuseConstruction<ik_solver_script::kAbstract>,
                                        .dealloc = python::bind::EngineDealloc<ik_solver_script::ReleaseSolver>});
}

// AddIKSolverType has to run first, since this type takes g_solverType as its base and that call
// fills it in.
bool AddFootIKType(PyObject* module) {
    return python::bind::AddEngineType(module, ik_solver_script::g_footType,
                                       {.name = "footik",
                                        .qualifiedName = "world.footik",
                                        .doc = "Zubo FootIK",
                                        .base = &ik_solver_script::g_solverType,
                                        .methods = ik_solver_script::g_footMethods,
                                        .repr = ik_solver_script::RepresentFoot,
                                        .init = ik_solver_script::InitFoot});
}

bool IsIKSolverScript(PyObject* object) {
    // Until the type is readied no object can be an instance of it, so the flag is tested before
    // the type object is used for the check. Instances of footik pass too.
    return object != nullptr && (ik_solver_script::g_solverType.tp_flags & Py_TPFLAGS_READY) != 0 &&
           PyObject_TypeCheck(object, &ik_solver_script::g_solverType);
}

ICustomIKSolver* SolverOfScript(PyObject* object) {
    return IsIKSolverScript(object) ? static_cast<ICustomIKSolver*>(python::bind::AsEngineInstance(object)->native)
                                    : nullptr;
}

}  // namespace zubo::world
