// The script type collision.vehicle: its constructor, properties and methods over BulletVehicle.
#include "engine/collision/python/vehicle_script.h"

#include <Python.h>

#include <memory>

#include "engine/collision/bullet/bullet_vehicle.h"
#include "engine/collision/python/script_wrapper.h"
#include "engine/python/binding/script_rotation.h"
#include "engine/python/binding/script_vector.h"
#include "engine/python_game/script_host.h"
#include "engine/world/python/py_model.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::collision {
namespace vehicle_members {
namespace {

// The RuntimeError text that Held raises.
constexpr char kDestroyed[] = "Invalid vehicle object which has been destroyed!";
constexpr char kInvalidParameters[] = "Invalid parameters!";

// Each property and method below starts here. A null means the error is already set, so the caller
// only has to return its own failure value, null for a getter or method and -1 for a setter.
BulletVehicle* Held(PyObject* self) {
    auto* vehicle = static_cast<BulletVehicle*>(HeldObject(self));
    if (vehicle == nullptr)
        PyErr_SetString(PyExc_RuntimeError, kDestroyed);
    return vehicle;
}

PyObject* RaiseTypeError(const char* text) {
    PyErr_SetString(PyExc_TypeError, text);
    return nullptr;
}

// A vector argument, or (0, 0, 0) for any other object.
Vector3 VectorOr0(PyObject* value) {
    // No error is raised for a wrong type, so a function that must refuse one checks the argument
    // itself, as CreateWheel does with its hard point.
    return python::math3d_vector_Check(value) ? python::ScriptVectorValue(value) : Vector3(0.0f, 0.0f, 0.0f);
}

// Gives the vehicle back as the script object goes.
void ReleaseVehicle(PyObject* self) {
    // Reads the pointer directly instead of through Held, because an already empty script object
    // is normal here and must not leave an error set during deallocation.
    if (auto* vehicle = static_cast<BulletVehicle*>(HeldObject(self))) {
        // Both links are cut before Release, so the vehicle no longer refers to a script object
        // that is about to be freed.
        ClearHeldObject(self);
        vehicle->GetScriptWrapper().Forget();
        vehicle->Release();
    }
}

// The work is done in tp_new and not in an initialiser because the answer may be a script object
// that exists already, and only tp_new can choose which object is returned.
PyObject* NewVehicle(PyTypeObject* type, PyObject* args, PyObject*) {
    PyObject* source = nullptr;
    if (!PyArg_ParseTuple(args, "O", &source))
        return RaiseTypeError("Invalid parameters type!");
    if (source == Py_None)
        return RaiseTypeError("Invalid parameters: model is None");
    // Two cases end in the same message below: an argument that is no model script, and a model
    // script that gives no model.
    world::Model* model = world::IsModelScript(source) ? world::ModelOfScript(source) : nullptr;
    if (model == nullptr)
        return RaiseTypeError("Invalid parameters type!");
    // A model's vehicle is found through its physics listener. The cast gives null both when there
    // is no listener and when the listener is of another kind, and either way a new vehicle is
    // made further down.
    auto* vehicle = dynamic_cast<BulletVehicle*>(model->GetPhysicsListener());
    // While the first script object lives, a second collision.vehicle(model) returns that same
    // object with one more reference, not a second wrapper around the vehicle.
    if (vehicle != nullptr && vehicle->GetScriptWrapper().Get() != nullptr)
        return ExistingVehicleScript(vehicle);
    // The script object is allocated before any vehicle is made, so a failed allocation leaves the
    // model and its listener untouched.
    PyObject* self = type->tp_alloc(type, 0);
    if (self == nullptr)
        return nullptr;
    // A vehicle that is already the listener but has no script object is taken up as it is. Only a
    // newly made one is offered to the model as its listener and starts disabled.
    if (vehicle == nullptr) {
        vehicle = BulletVehicle::Create(model);
        // A model with another listener keeps it (the world says so); the vehicle is then the script's only.
        model->SetPhysicsListener(vehicle);
        vehicle->SetEnabled(false);
    }
    // From here on the script object holds the vehicle, and its deallocation releases it through
    // ReleaseVehicle.
    BindScriptWrapper(self, vehicle, vehicle->GetScriptWrapper());
    return self;
}

PyObject* Represent(PyObject*) { return PyString_FromString("vehicle"); }

// Properties.
PyObject* GetCid(PyObject* self, void*) {
    BulletVehicle* vehicle = Held(self);
    return vehicle != nullptr ? PyInt_FromLong(vehicle->GetUserData().id) : nullptr;
}

PyObject* GetForward(PyObject* self, void*) {
    BulletVehicle* vehicle = Held(self);
    return vehicle != nullptr ? python::NewScriptVector(vehicle->GetForwardVector()) : nullptr;
}

PyObject* GetUp(PyObject* self, void*) {
    BulletVehicle* vehicle = Held(self);
    return vehicle != nullptr ? python::NewScriptVector(vehicle->GetUpVector()) : nullptr;
}

PyObject* GetEnableVimp(PyObject* self, void*) {
    BulletVehicle* vehicle = Held(self);
    return vehicle != nullptr ? PyBool_FromLong(vehicle->verticalImpulse ? 1 : 0) : nullptr;
}

int SetEnableVimp(PyObject* self, PyObject* value, void*) {
    BulletVehicle* vehicle = Held(self);
    if (vehicle == nullptr)
        return -1;
    // Python calls a setter with a null value for `del car.enable_vimp`, so null has to be refused
    // before the type check reads it.
    if (value == nullptr || !PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a bool is required!");
        return -1;
    }
    vehicle->verticalImpulse = value == Py_True;
    return 0;
}

// One getter serves all the float properties. The field is a template argument, so each use in the
// table is a function of its own and the closure pointer stays unused.
template <float BulletVehicle::*Field>
PyObject* GetFloat(PyObject* self, void*) {
    BulletVehicle* vehicle = Held(self);
    return vehicle != nullptr ? PyFloat_FromDouble(vehicle->*Field) : nullptr;
}

template <float BulletVehicle::*Field>
int SetFloat(PyObject* self, PyObject* value, void*) {
    BulletVehicle* vehicle = Held(self);
    if (vehicle == nullptr)
        return -1;
    // An int is taken as well, so `vimp_max = 5` works, and so does a bool, which is a subtype of
    // int. A string is refused, and so is the null of a deletion.
    if (value == nullptr || !(PyFloat_Check(value) || PyInt_Check(value))) {
        PyErr_SetString(PyExc_TypeError, "a float is required!");
        return -1;
    }
    vehicle->*Field = static_cast<float>(PyFloat_AsDouble(value));
    return 0;
}

// PyGetSetDef declares name and doc as plain char*, hence the casts. A null setter makes the
// property read-only: assigning to `cid` raises in Python without reaching this code.
PyGetSetDef g_vehicleProperties[] = {
    {const_cast<char*>("cid"), GetCid, nullptr, const_cast<char*>("The chassis's object id (int)."), nullptr},
    {const_cast<char*>("forward"), GetForward, nullptr, const_cast<char*>("The forward axis (math3d.vector)."),
     nullptr},
    {const_cast<char*>("up"), GetUp, nullptr, const_cast<char*>("The chassis's down-turned up axis (math3d.vector)."),
     nullptr},
    {const_cast<char*>("enable_vimp"), GetEnableVimp, SetEnableVimp,
     const_cast<char*>("Whether fast driving presses the chassis down (bool)."), nullptr},
    {const_cast<char*>("vimp_speed_th"), GetFloat<&BulletVehicle::verticalImpulseSpeed>,
     SetFloat<&BulletVehicle::verticalImpulseSpeed>, const_cast<char*>("km/h above which it presses (float)."),
     nullptr},
    {const_cast<char*>("vimp_max"), GetFloat<&BulletVehicle::verticalImpulseMax>,
     SetFloat<&BulletVehicle::verticalImpulseMax>, const_cast<char*>("The largest press (float)."), nullptr},
    {const_cast<char*>("vimp_ratio"), GetFloat<&BulletVehicle::verticalImpulseRatio>,
     SetFloat<&BulletVehicle::verticalImpulseRatio>, const_cast<char*>("Press per km/h (float)."), nullptr},
    {const_cast<char*>("drag_ratio"), GetFloat<&BulletVehicle::dragRatio>, SetFloat<&BulletVehicle::dragRatio>,
     const_cast<char*>("Drag per squared km/h, times 1/16 (float)."), nullptr},
    {const_cast<char*>("drag_speed_th"), GetFloat<&BulletVehicle::dragSpeed>, SetFloat<&BulletVehicle::dragSpeed>,
     const_cast<char*>("km/h above which the drag acts (float)."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Methods.
template <void (BulletVehicle::*Apply)(float, int)>
PyObject* ForceAndWheel(PyObject* self, PyObject* args) {
    // The value comes first and the wheel second ("fi"), the reverse of the wheel settings further
    // down, which parse "if".
    BulletVehicle* vehicle = Held(self);
    float value = 0.0f;
    int wheel = 0;
    // The vehicle is tested before the arguments are parsed, so a destroyed vehicle raises its own
    // error whatever was passed. Otherwise the parser's message stands.
    if (vehicle == nullptr || !PyArg_ParseTuple(args, "fi", &value, &wheel))
        return nullptr;
    (vehicle->*Apply)(value, wheel);
    Py_RETURN_NONE;
}

// An argument that is not a vector reaches the vehicle as (0, 0, 0).
PyObject* SetCoordinate(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    PyObject* up = nullptr;
    if (vehicle == nullptr || !PyArg_ParseTuple(args, "O", &up))
        return nullptr;
    vehicle->SetCoordinate(VectorOr0(up));
    Py_RETURN_NONE;
}

PyObject* Reset(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    PyObject* position = nullptr;
    PyObject* rotation = nullptr;
    if (vehicle == nullptr || !PyArg_ParseTuple(args, "OO", &position, &rotation))
        return nullptr;
    // Only the rotation is strict. A position that is not a vector places the vehicle at the
    // origin, since VectorOr0 stands in for it.
    if (!python::math3d_rotation_Check(rotation))
        return RaiseTypeError("a math3d.rotation is required!");
    vehicle->Reset(VectorOr0(position), python::ScriptRotationValue(rotation));
    Py_RETURN_NONE;
}

// The wheel's model as the vehicle finds it; the script object is held as long as the wheel.
BulletVehicle::WheelModel WheelModelOf(PyObject* wheel) {
    // Parsed arguments are borrowed and may go once the call ends, while the vehicle keeps the
    // returned function. This reference keeps the script object alive until the deleter gives it
    // back.
    Py_INCREF(wheel);
    std::shared_ptr<PyObject> held(wheel, [](PyObject* object) {
        // The last copy of the function may be destroyed where the interpreter lock is not held,
        // and Py_DECREF needs it, so the deleter takes the lock itself.
        pyclient::ScriptLock lock(pyclient::RunningScriptHost());
        Py_DECREF(object);
    });
    // The model is looked up at each call and not stored, so the vehicle gets the script object's
    // present answer instead of a pointer from the time the wheel was created. Copies of the
    // function share the one reference in `held`.
    return [held] { return world::ModelOfScript(held.get()); };
}

PyObject* CreateWheel(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    PyObject* wheel = nullptr;
    PyObject* point = nullptr;
    float radius = 0.0f;
    float restLength = 0.0f;
    unsigned char front = 0;
    // `b` reads a small integer into an unsigned char, so True and False pass as 1 and 0 and any
    // other value from 2 to 255 counts as front too.
    if (vehicle == nullptr || !PyArg_ParseTuple(args, "OOffb", &wheel, &point, &radius, &restLength, &front))
        return nullptr;
    // The type of the second argument picks the AddWheel overload: a vector is the hard point
    // itself, a string names a bone.
    const bool isVector = python::math3d_vector_Check(point);
    if (!isVector && !PyString_Check(point))
        return RaiseTypeError("Invalid hard-point parameters!");
    // An unusable wheel is answered with False and not an exception. The hard point was checked
    // before it, so create_wheel(None, 3, ...) still raises a TypeError.
    if (wheel == Py_None || !world::IsModelScript(wheel) || world::ModelOfScript(wheel) == nullptr)
        Py_RETURN_FALSE;
    const bool added =
        isVector
            ? vehicle->AddWheel(WheelModelOf(wheel), python::ScriptVectorValue(point), radius, restLength, front != 0)
            : vehicle->AddWheel(WheelModelOf(wheel), PyString_AsString(point), radius, restLength, front != 0);
    return PyBool_FromLong(added ? 1 : 0);
}

PyObject* SetMass(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    float mass = 0.0f;
    // The vehicle test stands apart from the parsing here and in the methods below that raise
    // their own text for bad arguments. Joined into one condition, RaiseTypeError would overwrite
    // the destroyed-vehicle error that Held has just set.
    if (vehicle == nullptr)
        return nullptr;
    if (!PyArg_ParseTuple(args, "f", &mass))
        return RaiseTypeError(kInvalidParameters);
    vehicle->SetMass(mass);
    Py_RETURN_NONE;
}

PyObject* AddSubShape(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    int type = 0;
    PyObject* origin = nullptr;
    PyObject* size = nullptr;
    if (vehicle == nullptr)
        return nullptr;
    if (!PyArg_ParseTuple(args, "iOO", &type, &origin, &size))
        return RaiseTypeError(kInvalidParameters);
    // The type number goes to the vehicle as given. Origin and size fall back to (0, 0, 0) when
    // they are not vectors.
    vehicle->AddSubShape(type, VectorOr0(origin), VectorOr0(size));
    Py_RETURN_NONE;
}

PyObject* GetSpeedKmh(PyObject* self, PyObject*) {
    BulletVehicle* vehicle = Held(self);
    return vehicle != nullptr ? PyFloat_FromDouble(vehicle->GetSpeedKmh()) : nullptr;
}

PyObject* EnableSmooth(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    unsigned char on = 0;
    if (vehicle == nullptr)
        return nullptr;
    if (!PyArg_ParseTuple(args, "b", &on))
        return RaiseTypeError(kInvalidParameters);
    vehicle->EnableSmooth(on != 0);
    Py_RETURN_NONE;
}

PyObject* SetMaskAndGroup(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    // `H` does not check for overflow but keeps the low 16 bits, so a mask of 65537 arrives as 1.
    unsigned short mask = 0;
    unsigned short group = 0;
    if (vehicle == nullptr)
        return nullptr;
    if (!PyArg_ParseTuple(args, "HH", &mask, &group)) {
        // The error stays set and the answer is False, as the scripts have always seen it.
        PyErr_SetString(PyExc_TypeError, "2 shorts is required!");
        Py_RETURN_FALSE;
    }
    vehicle->SetMaskAndGroup(mask, group);
    Py_RETURN_TRUE;
}

// One body for the settings that take a single float per wheel; the template argument says which
// one.
template <BulletVehicle::WheelSetting Setting>
PyObject* WheelSetting(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    int wheel = 0;
    float value = 0.0f;
    if (vehicle == nullptr)
        return nullptr;
    if (!PyArg_ParseTuple(args, "if", &wheel, &value))
        return RaiseTypeError(kInvalidParameters);
    // The wheel index is passed on unchanged, negative ones included, because the method table
    // gives a negative wheel the meaning of all wheels.
    vehicle->SetWheelSetting(Setting, wheel, value);
    Py_RETURN_NONE;
}

PyObject* SetFrictionSlip(PyObject* self, PyObject* args) {
    BulletVehicle* vehicle = Held(self);
    int wheel = 0;
    float forward = 0.0f;
    float side = 0.0f;
    if (vehicle == nullptr)
        return nullptr;
    if (!PyArg_ParseTuple(args, "iff", &wheel, &forward, &side))
        return RaiseTypeError(kInvalidParameters);
    vehicle->SetWheelSetting(BulletVehicle::WheelSetting::kFrictionSlip, wheel, side);
    Py_RETURN_NONE;
}

using Setting = BulletVehicle::WheelSetting;

// The functions marked METH_VARARGS get the argument tuple and parse it themselves. get_speed_kmh
// is METH_NOARGS, so Python refuses any argument before the function runs. The row of nulls ends
// the table.
PyMethodDef g_vehicleMethods[] = {
    {"apply_engine_force", ForceAndWheel<&BulletVehicle::ApplyEngineForce>, METH_VARARGS,
     "apply_engine_force(force, wheel): negative drives backwards"},
    {"set_brake", ForceAndWheel<&BulletVehicle::SetBrake>, METH_VARARGS, "set_brake(brake, wheel)"},
    {"set_steering", ForceAndWheel<&BulletVehicle::SetSteeringValue>, METH_VARARGS, "set_steering(degrees, wheel)"},
    {"set_coordinate", SetCoordinate, METH_VARARGS, "set_coordinate(up): (0, 1, 0) or (0, 0, 1)"},
    {"reset", Reset, METH_VARARGS, "reset(position, rotation): placed there and stopped"},
    {"create_wheel", CreateWheel, METH_VARARGS,
     "create_wheel(wheel_model, hard_point_or_bone, radius, rest_length, front) -> bool"},
    {"set_mass", SetMass, METH_VARARGS, "set_mass(mass)"},
    {"add_sub_shape", AddSubShape, METH_VARARGS,
     "add_sub_shape(type, origin, size): 0 sphere, 1 box, 2 capsule, 3 cylinder"},
    {"get_speed_kmh", GetSpeedKmh, METH_NOARGS, "get_speed_kmh() -> float"},
    {"enable_smooth", EnableSmooth, METH_VARARGS, "enable_smooth(flag): ground normals blended over triangles"},
    {"set_mask_and_group", SetMaskAndGroup, METH_VARARGS, "set_mask_and_group(mask, group) -> bool"},
    {"set_maxSuspensionTravelCm", WheelSetting<Setting::kMaxSuspensionTravelCm>, METH_VARARGS,
     "set_maxSuspensionTravelCm(wheel, cm): a negative wheel sets them all"},
    {"set_suspensionStiffness", WheelSetting<Setting::kSuspensionStiffness>, METH_VARARGS,
     "set_suspensionStiffness(wheel, value)"},
    {"set_wheelsDampingRelaxation", WheelSetting<Setting::kDampingRelaxation>, METH_VARARGS,
     "set_wheelsDampingRelaxation(wheel, value)"},
    {"set_wheelsDampingCompression", WheelSetting<Setting::kDampingCompression>, METH_VARARGS,
     "set_wheelsDampingCompression(wheel, value)"},
    {"set_frictionSlip", SetFrictionSlip, METH_VARARGS, "set_frictionSlip(wheel, forward, side)"},
    {"set_rollInfluence", WheelSetting<Setting::kRollInfluence>, METH_VARARGS, "set_rollInfluence(wheel, value)"},
    {"set_maxSuspensionForce", WheelSetting<Setting::kMaxSuspensionForce>, METH_VARARGS,
     "set_maxSuspensionForce(wheel, value)"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace
}  // namespace vehicle_members

namespace {

// Zeroed until AddVehicleType fills it, so before that VehicleOfScript answers null for every
// object.
PyTypeObject g_vehicleType;

}  // namespace

bool AddVehicleType(PyObject* module) {
    using namespace vehicle_members;
    python::bind::EngineTypeSpec spec{
        .name = "vehicle",
        .qualifiedName = "collision.vehicle",
        .doc = "collision.vehicle(model): the world.model made a ray-cast car, one per model.",
    };
    spec.weakReferences = true;
    spec.subclassable = false;
    // The type keeps pointing to both tables, which is why they are static and not built here.
    spec.methods = g_vehicleMethods;
    spec.properties = g_vehicleProperties;
    spec.repr = Represent;
    spec.dealloc = python::bind::EngineDealloc<ReleaseVehicle>;
    if (!python::bind::AddEngineType(module, g_vehicleType, spec))
        return false;
    // The constructor answers the vehicle's script object when it has one.
    g_vehicleType.tp_new = NewVehicle;
    // Calling a type runs tp_init on whatever tp_new returned. With none set, an existing vehicle
    // handed out again is not initialised a second time. Both slots are set after AddEngineType,
    // so they replace whatever it left there.
    g_vehicleType.tp_init = nullptr;
    return true;
}

// Null means either that the object is no vehicle script or that its vehicle is gone. No script
// error is set, unlike in Held, so the caller decides what a null is worth.
BulletVehicle* VehicleOfScript(PyObject* object) {
    return IsInstanceOf(object, g_vehicleType) ? static_cast<BulletVehicle*>(HeldObject(object)) : nullptr;
}

// The result is a new reference in each case, None included, so it can be returned to Python
// directly. None stands for a null vehicle as well as for one without a script object. NewVehicle
// calls this only once the slot is known to be filled, so it does not get None.
PyObject* ExistingVehicleScript(BulletVehicle* vehicle) {
    PyObject* wrapper = vehicle != nullptr ? static_cast<PyObject*>(vehicle->GetScriptWrapper().Get()) : nullptr;
    if (wrapper == nullptr)
        wrapper = Py_None;
    Py_INCREF(wrapper);
    return wrapper;
}

}  // namespace zubo::collision
