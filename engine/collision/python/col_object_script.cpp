/*
 * Defines the script type collision.col_object and ties its instances to native objects.
 * Construction from script parses the arguments, builds a shape from a vector or a mesh from a
 * model, gives up an object held before and binds the new one. WrapColObject goes the other way
 * and makes a script object for a native one that exists already. Both sides point at each other,
 * so a release clears both links before it drops the reference.
 */
#include "engine/collision/python/col_object_script.h"

#include <Python.h>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/python/script_wrapper.h"
#include "engine/python/binding/script_vector.h"
#include "engine/world/python/py_model.h"
#include "engine/utils/log_front.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::collision {
namespace {

// Zeroed until AddColObjectType fills it in, which has to happen before the first instance is
// made.
PyTypeObject g_colObjectType;

// The same numbers are exported to scripts as SPHERE to MESH by the collision module, so the two
// lists have to change together.
enum ObjectKind { kSphere = 0, kBox = 1, kCapsule = 2, kCylinder = 3, kMesh = 4 };

constexpr const char* kNoObject =
    "Unable to create collision object from render.model, please check model collision data!";

// The model's collider buffer (or, when asked, its first mesh) as a mesh object, scaled by the model's
// node; null with the log line when there is nothing to build.
IColObject* MeshFromModel(const world::Model& model, float mass, bool useModelWhenFail) {
    world::Model::CollisionTriangles triangles;
    // The first mesh is tried just when the collider buffer is missing and the caller allowed it;
    // otherwise a missing buffer ends here, before an object exists.
    if (!model.GetColliderTriangles(triangles) && !(useModelWhenFail && model.GetFirstMeshTriangles(triangles))) {
        common::LogError("model doesn't has collider buffer %s", model.GetFilename().c_str());
        return nullptr;
    }
    auto* mesh = static_cast<ColMesh*>(ColSystem::Instance().CreateColMesh(mass));
    const world::ISpaceNode* node = model.GetSpaceNode();
    Matrix scaling;
    // Read once, at build time: nothing here follows a later change of the node's scale. A model
    // without a node counts as scale 1.
    scaling.SetScale(node != nullptr ? node->GetScale() : Vector3(1.0f, 1.0f, 1.0f));
    // Null positions or indices skip AddTriangles and end in the failure branch below. The index
    // count is divided into triangles, so 36 indices make 12.
    const bool added = triangles.positions != nullptr && triangles.indices != nullptr &&
                       mesh->AddTriangles(reinterpret_cast<const Vector3*>(triangles.positions), triangles.colours,
                                          triangles.indices, triangles.vertexCount, triangles.indexCount / 3, &scaling,
                                          ColSystem::Instance().GetDefaultTriangleColour());
    // Build runs just after a successful add. On failure the new mesh is still ours, so it is
    // released here or it would leak.
    if (!added || !mesh->Build()) {
        mesh->Release();
        common::LogError("invalid collider buffer %s", model.GetFilename().c_str());
        return nullptr;
    }
    return mesh;
}

// MakeObject lets kinds 0 to 3 through, so the default branch is the cylinder. Mind the argument
// order: a size of (2, 5, 0) calls CreateCapsule(2, 5) but CreateCylinder(5, 2).
IColObject* ShapeFromSize(int kind, const Vector3& size, float mass) {
    ICollision& system = ColSystem::Instance();
    switch (kind) {
        case kSphere:
            return system.CreateSphere(size.x, mass);
        case kBox:
            return system.CreateBox(size.x, size.y, size.z, mass);
        case kCapsule:
            return system.CreateCapsule(size.x, size.y, mass);
        default:
            return system.CreateCylinder(size.y, size.x, mass);
    }
}

// Null with the TypeError of the second argument, or with none when the factory made nothing.
IColObject* MakeObject(int kind, PyObject* source, float mass, bool useModelWhenFail, bool& typeError) {
    // Starts true so that the early returns, which have all set an error, need not touch it; it
    // drops to false right before a factory runs.
    typeError = true;
    if (python::math3d_vector_Check(source)) {
        // Tested before the range so that MESH with a vector gets the more helpful message; a kind
        // such as 7 falls to the next test.
        if (kind == kMesh) {
            PyErr_SetString(PyExc_TypeError,
                            "If you want to create collision mesh, use world.model for second parameter!");
            return nullptr;
        }
        if (kind < kSphere || kind > kMesh) {
            PyErr_SetString(PyExc_TypeError, "Invalid object type is used!");
            return nullptr;
        }
        typeError = false;
        return ShapeFromSize(kind, python::ScriptVectorValue(source), mass);
    }
    // Reached with anything but a vector, so SPHERE with a model is refused here too.
    if (kind != kMesh || !world::IsModelScript(source)) {
        PyErr_SetString(PyExc_TypeError, "math3d.vector or render.model is needed for second parameter!");
        return nullptr;
    }
    const world::Model* model = world::ModelOfScript(source);
    if (model == nullptr) {
        PyErr_SetString(PyExc_TypeError, "Invalid model is used!");
        return nullptr;
    }
    typeError = false;
    return MeshFromModel(*model, mass, useModelWhenFail);
}

// Gives the held object back, the engine forgetting this script object first.
void ReleaseHeld(PyObject* self) {
    if (auto* object = static_cast<ColObject*>(HeldObject(self))) {
        // The order matters: both links go before Release, which may destroy the object and its
        // wrapper slot with it. Clearing the held pointer also makes a second call do nothing.
        ClearHeldObject(self);
        object->GetScriptWrapper().Forget();
        object->Release();
    }
}

int InitialiseColObject(PyObject* self, PyObject* args, PyObject*) {
    int kind = 0;
    PyObject* source = nullptr;
    unsigned short mask = 0;
    unsigned short group = 0;
    float mass = 0.0f;
    unsigned char useModelWhenFail = 0;
    // H does no overflow check, so a mask of 0x10001 arrives as 1, while b raises an OverflowError
    // outside 0..255.
    if (!PyArg_ParseTuple(args, "iO|HHfb", &kind, &source, &mask, &group, &mass, &useModelWhenFail))
        return -1;
    bool typeError = false;
    // Made before the old object is given up, so a failed second __init__ leaves the script object
    // with what it held.
    IColObject* made = MakeObject(kind, source, mass, useModelWhenFail != 0, typeError);
    if (made == nullptr) {
        // A factory that made nothing has set no script error, and returning -1 without one would
        // surface as a SystemError.
        if (!typeError)
            PyErr_SetString(PyExc_RuntimeError, kNoObject);
        return -1;
    }
    // Written even when the arguments were omitted, so such an object gets mask 0 and group 0 in
    // place of whatever the factory gave it.
    made->SetMask(mask);
    made->SetGroup(group);
    // A second __init__ gives up the object of the first.
    ReleaseHeld(self);
    auto* object = static_cast<ColObject*>(made);
    // No AddRef here: the reference that came from the factory passes to the script object, and
    // ReleaseHeld gives it back.
    BindScriptWrapper(self, object, object->GetScriptWrapper());
    return 0;
}

PyObject* RepresentColObject(PyObject*) { return PyString_FromString("col_object"); }

}  // namespace

PyTypeObject& ColObjectScriptType() { return g_colObjectType; }

bool AddColObjectType(PyObject* module) {
    python::bind::EngineTypeSpec spec{
        .name = "col_object",
        .qualifiedName = "collision.col_object",
        .doc =
            "collision.col_object(obj_type, size_or_model, mask = 0, group = 0, mass = 0.0, "
            "use_model_when_fail = False): a collision object or rigid body; obj_type is SPHERE, BOX, CAPSULE, "
            "CYLINDER (a math3d.vector of sizes) or MESH (a world.model's collider buffer).",
    };
    spec.weakReferences = true;
    spec.methods = ColObjectMethods();
    spec.properties = ColObjectProperties();
    spec.repr = RepresentColObject;
    spec.init = InitialiseColObject;
    // The end of a script object takes the same path as a second __init__, so both links are
    // cleared there as well.
    spec.dealloc = python::bind::EngineDealloc<ReleaseHeld>;
    return python::bind::AddEngineType(module, g_colObjectType, spec);
}

bool IsColObjectScript(PyObject* object) { return IsInstanceOf(object, g_colObjectType); }

ColObject* ColObjectOfScript(PyObject* object) {
    return IsColObjectScript(object) ? static_cast<ColObject*>(HeldObject(object)) : nullptr;
}

PyObject* ExistingColObjectScript(IColObject* object) {
    // A dynamic_cast of null is null, so null and an object of another implementation both end as
    // None.
    auto* ours = dynamic_cast<ColObject*>(object);
    PyObject* wrapper = ours != nullptr ? static_cast<PyObject*>(ours->GetScriptWrapper().Get()) : nullptr;
    if (wrapper == nullptr)
        wrapper = Py_None;
    // Get returns a borrowed pointer and None is counted too, so the one increment serves both
    // cases.
    Py_INCREF(wrapper);
    return wrapper;
}

PyObject* WrapColObject(IColObject* object) {
    auto* ours = dynamic_cast<ColObject*>(object);
    if (ours == nullptr || ours->GetScriptWrapper().Get() != nullptr)
        return ExistingColObjectScript(object);
    PyObject* wrapper = python::bind::NewEngineInstance(g_colObjectType, nullptr, nullptr);
    if (wrapper == nullptr)
        return nullptr;
    // Taken after the instance exists, so a failed allocation leaves the count as it was. Unlike
    // in InitialiseColObject, the reference we were passed stays with the caller.
    ours->AddRef();
    // Once bound, the next call finds this wrapper, so scripts see the same Python object for the
    // same native one.
    BindScriptWrapper(wrapper, ours, ours->GetScriptWrapper());
    return wrapper;
}

}  // namespace zubo::collision
