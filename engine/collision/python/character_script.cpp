// The script type collision.Character: its constructor, methods and attributes over the engine object.
#include <Python.h>

#include <cmath>

#include "engine/collision/bullet/character_controller.h"
#include "engine/collision/python/character.h"
#include "engine/collision/python/col_object_script.h"
#include "engine/python/binding/script_vector.h"
#include "engine/python/script_conversions.h"
#include "engine/python/type_object_init.h"

namespace zubo::collision {
namespace {

using python::Script::raiseArgumentError;
using python::Script::setData;

// Labels handed to setData for its error text. Throughout these methods a setData result of 0
// means the value was converted; with any other result the method returns null and leaves the
// error as setData set it.
constexpr char kFirstArgument[] = "() argument 1";
constexpr char kSecondArgument[] = "() argument 2";

// The cast itself checks nothing. It holds because Python's method descriptors verify the type of
// self before they call a function from the type's method table.
Character& Self(PyObject* self) { return *static_cast<Character*>(python::PyObjectPlus::FromScript(self)); }

// Returns null so that a method can return the call directly. An error that is already set, such
// as the one from PyArg_ParseTuple, is replaced by this text.
PyObject* RaiseTypeError(const char* text) {
    PyErr_SetString(PyExc_TypeError, text);
    return nullptr;
}

// A single NaN or infinite component refuses the whole vector, which keeps such values out of the
// positions and motions given to the physics.
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A finite math3d.vector; null with TypeError "<method>: ..." otherwise.
const Vector3* FiniteVector(PyObject* value, const char* method) {
    // The type must be settled first, because the next step reads the object as a script vector.
    if (!python::math3d_vector_Check(value)) {
        PyErr_Format(PyExc_TypeError, "%s: a math3d.vector is required!", method);
        return nullptr;
    }
    const Vector3& vector = python::ScriptVectorValue(value);
    if (!IsFinite(vector)) {
        PyErr_Format(PyExc_TypeError, "%s: the vector must be finite!", method);
        return nullptr;
    }
    // The value is borrowed from the script object. Callers use it within the same call, while the
    // args tuple keeps that object alive.
    return &vector;
}

// The methods are registered with METH_VARARGS, so args is a tuple even for a call without
// arguments, and surplus arguments have to be refused here.
bool NoArguments(PyObject* args, const char* method) {
    if (PyTuple_GET_SIZE(args) == 0)
        return true;
    raiseArgumentError(method, 0, 0, {});
    return false;
}

// One float argument, or two of the listed types; false with the helpers' error set.
bool OneFloat(PyObject* args, const char* method, float& value) {
    // PyTuple_GET_ITEM does not check bounds, so the count is settled before the item is read.
    if (PyTuple_GET_SIZE(args) != 1) {
        raiseArgumentError(method, 1, 1, {"float"});
        return false;
    }
    return setData(PyTuple_GET_ITEM(args, 0), value, kFirstArgument) == 0;
}

// Makes a separate C function for each method. The name and the setter are template arguments
// because Python passes a method function only self and args, with no room for data that would
// tell the methods apart.
template <const char* Method, void (Character::*Set)(float)>
PyObject* SetFloat(PyObject* self, PyObject* args) {
    float value = 0.0f;
    if (!OneFloat(args, Method, value))
        return nullptr;
    (Self(self).*Set)(value);
    Py_RETURN_NONE;
}

// Takes a free function instead of a member pointer, because the added margin and the padding are
// read from the controller and not through a getter of Character.
template <const char* Method, float (*Get)(const Character&)>
PyObject* GetFloat(PyObject* self, PyObject* args) {
    if (!NoArguments(args, Method))
        return nullptr;
    return python::Script::toPython(Get(Self(self)));
}

// The same pattern for the yes-or-no questions, which are const members of Character and so can be
// named directly.
template <const char* Method, bool (Character::*Ask)() const>
PyObject* GetBool(PyObject* self, PyObject* args) {
    if (!NoArguments(args, Method))
        return nullptr;
    return python::Script::toPython((Self(self).*Ask)());
}

// Named arrays, because a string literal cannot be a template argument. They supply the method
// names for error texts only; scripts look methods up by the names in g_methods, so a rename has
// to change both places.
constexpr char kSetFallSpeed[] = "setFallSpeed";
constexpr char kSetJumpSpeed[] = "setJumpSpeed";
constexpr char kSetMaxJumpHeight[] = "setMaxJumpHeight";
constexpr char kSetGravity[] = "setGravity";
constexpr char kGetGravity[] = "getGravity";
constexpr char kSetMaxSlope[] = "setMaxSlope";
constexpr char kGetMaxSlope[] = "getMaxSlope";
constexpr char kCanJump[] = "canJump";
constexpr char kOnGround[] = "onGround";
constexpr char kGetAddedMargin[] = "getAddedMargin";
constexpr char kGetPadding[] = "getPadding";

float Gravity(const Character& character) { return character.getGravity(); }
float MaxSlope(const Character& character) { return character.getMaxSlope(); }
float AddedMargin(const Character& character) { return character.GetController().getAddedMargin(); }
float Padding(const Character& character) { return character.GetController().m_padding; }

PyObject* SetWalkDirection(PyObject* self, PyObject* args) {
    PyObject* value = nullptr;
    // The O format gives a borrowed reference, so no path has to release it.
    if (!PyArg_ParseTuple(args, "O", &value))
        return RaiseTypeError("Character.setWalkDirection: Wrong arguments");
    const Vector3* direction = FiniteVector(value, "Character.setWalkDirection");
    if (direction == nullptr)
        return nullptr;
    Self(self).setWalkDirection(*direction);
    Py_RETURN_NONE;
}

PyObject* SetVelocityForTimeInterval(PyObject* self, PyObject* args) {
    PyObject* value = nullptr;
    float seconds = 0.0f;
    // The seconds may be any number Python converts to a float, so an int works as well.
    if (!PyArg_ParseTuple(args, "Of", &value, &seconds))
        return RaiseTypeError("Character.setVelocityForTimeInterval: Wrong arguments");
    const Vector3* velocity = FiniteVector(value, "Character.setVelocityForTimeInterval");
    if (velocity == nullptr)
        return nullptr;
    Self(self).setVelocityForTimeInterval(*velocity, seconds);
    Py_RETURN_NONE;
}

PyObject* IgnoreCollision(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 2)
        return raiseArgumentError("ignoreCollision", 2, 2, {"PyObject*", "bool"});
    // Checked before the flag is converted, so with two bad arguments the script is told about the
    // object.
    ColObject* object = ColObjectOfScript(PyTuple_GET_ITEM(args, 0));
    if (object == nullptr)
        return RaiseTypeError("Character.ignoreCollision: a collision.col_object is required!");
    bool ignore = false;
    if (setData(PyTuple_GET_ITEM(args, 1), ignore, kSecondArgument) != 0)
        return nullptr;
    Self(self).ignoreCollision(*object, ignore);
    Py_RETURN_NONE;
}

PyObject* Jump(PyObject* self, PyObject* args) {
    if (!NoArguments(args, "jump"))
        return nullptr;
    // A jump callback runs inside this call. If it raises, the error is logged and cleared there,
    // so the script that called jump still gets None.
    Self(self).jump();
    Py_RETURN_NONE;
}

PyObject* Reset(PyObject* self, PyObject* args) {
    if (!NoArguments(args, "reset"))
        return nullptr;
    Self(self).reset();
    Py_RETURN_NONE;
}

PyObject* StaticTest(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 2)
        return raiseArgumentError("staticTest", 2, 2, {"int", "int"});
    int32_t group = 0;
    int32_t mask = 0;
    // The second conversion is tried only if the first succeeded, so the error that is set belongs
    // to the first bad argument.
    if (setData(PyTuple_GET_ITEM(args, 0), group, kFirstArgument) != 0 ||
        setData(PyTuple_GET_ITEM(args, 1), mask, kSecondArgument) != 0)
        return nullptr;
    // The test keeps the low 16 bits of both numbers, so scripts may pass -1 for all groups.
    return python::Script::toPython(Self(self).staticTest(group, mask));
}

// The one callable argument: null stands for None; false with the error set for anything else.
bool CallableArgument(PyObject* value, const char* refusal, PyObject*& callable) {
    // None clears a callback. It needs a case of its own because it is not callable and would be
    // refused below.
    if (value == Py_None) {
        callable = nullptr;
        return true;
    }
    if (!PyCallable_Check(value)) {
        PyErr_SetString(PyExc_TypeError, refusal);
        return false;
    }
    // Still a borrowed reference; the Character setter takes one of its own if it keeps the
    // callable.
    callable = value;
    return true;
}

// Serves the callbacks that take nothing but a callable. The fall callback has a threshold too and
// is handled by SetOnFallCallback.
template <const char* Method, void (Character::*Set)(PyObject*)>
PyObject* SetCallback(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 1)
        return raiseArgumentError(Method, 1, 1, {"PyObject *"});
    PyObject* callable = nullptr;
    if (!CallableArgument(PyTuple_GET_ITEM(args, 0), "Argument callable is not a python callable.", callable))
        return nullptr;
    (Self(self).*Set)(callable);
    Py_RETURN_NONE;
}

constexpr char kSetPositionChangedCallback[] = "setPositionChangedCallback";
constexpr char kSetOnJumpCallback[] = "setOnJumpCallback";
constexpr char kSetOnTouchGroundCallback[] = "setOnTouchGroundCallback";

PyObject* SetOnFallCallback(PyObject* self, PyObject* args) {
    // Both arguments are needed even to clear the callback, as in setOnFallCallback(None, 0.0).
    if (PyTuple_GET_SIZE(args) != 2)
        return raiseArgumentError("setOnFallCallback", 2, 2, {"PyObject *", "float"});
    float threshold = 0.0f;
    // The threshold is converted before the callable is looked at, so a call with both wrong
    // reports the threshold. Nothing has changed on the character when either is refused.
    if (setData(PyTuple_GET_ITEM(args, 1), threshold, kSecondArgument) != 0)
        return nullptr;
    PyObject* callable = nullptr;
    if (!CallableArgument(PyTuple_GET_ITEM(args, 0), "Argument callback is not callable.", callable))
        return nullptr;
    Self(self).setOnFallCallback(callable, threshold);
    Py_RETURN_NONE;
}

PyObject* NewVector(const Vector3& value) { return python::NewScriptVector(value); }

PyObject* SweepTest(PyObject* self, PyObject* args) {
    PyObject* startValue = nullptr;
    PyObject* motionValue = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &startValue, &motionValue))
        return RaiseTypeError("Character.sweepTest: Wrong arguments");
    const Vector3* start = FiniteVector(startValue, "Character.sweepTest");
    // The motion is looked at only if start was good; otherwise a second error would replace the
    // first. A null motion therefore stands for a failure of either vector.
    const Vector3* motion = start != nullptr ? FiniteVector(motionValue, "Character.sweepTest") : nullptr;
    if (motion == nullptr)
        return nullptr;
    const Character::SweepResult sweep = Self(self).sweepTest(*start, *motion);
    // A miss still gives four items, so that scripts can unpack the result before they look at the
    // flag.
    if (!sweep.hit)
        return Py_BuildValue("(OOOO)", Py_False, Py_None, Py_None, Py_None);
    PyObject* point = NewVector(sweep.point);
    PyObject* normal = NewVector(sweep.normal);
    // If either vector could not be made, the result is null with that error still set.
    // Py_BuildValue takes references of its own for O items, so the two made here are released in
    // both cases, and the release accepts null.
    PyObject* result = point != nullptr && normal != nullptr
                           ? Py_BuildValue("(OOOd)", Py_True, point, normal, double(sweep.fraction))
                           : nullptr;
    Py_XDECREF(point);
    Py_XDECREF(normal);
    return result;
}

PyObject* SetAddedMargin(PyObject* self, PyObject* args) {
    float value = 0.0f;
    if (!OneFloat(args, "setAddedMargin", value))
        return nullptr;
    // Goes straight to the controller; Character keeps no copy, and getAddedMargin reads the same
    // place.
    Self(self).GetController().setAddedMargin(value);
    Py_RETURN_NONE;
}

PyObject* SetPadding(PyObject* self, PyObject* args) {
    float value = 0.0f;
    if (!OneFloat(args, "setPadding", value))
        return nullptr;
    Self(self).GetController().m_padding = value;
    Py_RETURN_NONE;
}

PyObject* SetStepHeight(PyObject* self, PyObject* args) {
    float value = 0.0f;
    if (!OneFloat(args, "setStepHeight", value))
        return nullptr;
    // Zero is accepted. The finite check comes first in the test and catches NaN, which the
    // comparison with zero would let through.
    if (!std::isfinite(value) || value < 0.0f)
        return RaiseTypeError("Character.setStepHeight: the step height must be finite and not negative!");
    Self(self).GetController().setStepHeight(value);
    // A refused height has returned by now, so the controller keeps its earlier one.
    Py_RETURN_NONE;
}

PyObject* StaticPairTest(PyObject* self, PyObject* args) {
    constexpr char kRefused[] = "Check sweep_intersect input parameters, please!";
    PyObject* value = nullptr;
    // These defaults stand when the script leaves the arguments out, since PyArg_ParseTuple does
    // not write to optional arguments that were not given.
    unsigned short group = 1;
    unsigned short mask = 0xFFFF;
    // The H format converts without an overflow check, so 0x10001 arrives as 1 and -1 as 0xFFFF.
    if (!PyArg_ParseTuple(args, "O|HH", &value, &group, &mask))
        return RaiseTypeError(kRefused);
    ColObject* object = ColObjectOfScript(value);
    // Gives the same text as a failed parse, so a script cannot tell a wrong object from a wrong
    // argument count by the message.
    if (object == nullptr)
        return RaiseTypeError(kRefused);
    const Character::PairContact contact = Self(self).staticPairTest(*object, group, mask);
    // As in sweepTest, a miss has as many items as a hit, here three.
    if (!contact.hit)
        return Py_BuildValue("(OOO)", Py_False, Py_None, Py_None);
    PyObject* point = NewVector(contact.point);
    PyObject* normal = NewVector(contact.normal);
    // A failed vector leads to a null result with its error set, and both references are given
    // back either way.
    PyObject* result = point != nullptr && normal != nullptr ? Py_BuildValue("(OOO)", Py_True, point, normal) : nullptr;
    Py_XDECREF(point);
    Py_XDECREF(normal);
    return result;
}

// Python keeps pointers into this table once the type is ready, so it has to live as long as the
// type. The empty entry at the end is how Python finds its length.
PyMethodDef g_methods[] = {
    {"setWalkDirection", SetWalkDirection, METH_VARARGS, "setWalkDirection(vector): a move every substep"},
    {"setVelocityForTimeInterval", SetVelocityForTimeInterval, METH_VARARGS,
     "setVelocityForTimeInterval(vector, seconds): a velocity for that many more seconds"},
    {"ignoreCollision", IgnoreCollision, METH_VARARGS, "ignoreCollision(col_object, bool)"},
    {"canJump", GetBool<kCanJump, &Character::canJump>, METH_VARARGS, "canJump() -> bool"},
    {"jump", Jump, METH_VARARGS, "jump()"},
    {"onGround", GetBool<kOnGround, &Character::onGround>, METH_VARARGS, "onGround() -> bool"},
    {"setFallSpeed", SetFloat<kSetFallSpeed, &Character::setFallSpeed>, METH_VARARGS, "setFallSpeed(float)"},
    {"setJumpSpeed", SetFloat<kSetJumpSpeed, &Character::setJumpSpeed>, METH_VARARGS, "setJumpSpeed(float)"},
    {"setMaxJumpHeight", SetFloat<kSetMaxJumpHeight, &Character::setMaxJumpHeight>, METH_VARARGS,
     "setMaxJumpHeight(float)"},
    {"setGravity", SetFloat<kSetGravity, &Character::setGravity>, METH_VARARGS, "setGravity(float)"},
    {"getGravity", GetFloat<kGetGravity, Gravity>, METH_VARARGS, "getGravity() -> float"},
    {"setMaxSlope", SetFloat<kSetMaxSlope, &Character::setMaxSlope>, METH_VARARGS, "setMaxSlope(radians)"},
    {"getMaxSlope", GetFloat<kGetMaxSlope, MaxSlope>, METH_VARARGS, "getMaxSlope() -> radians"},
    {"staticTest", StaticTest, METH_VARARGS, "staticTest(group, mask) -> bool"},
    {"reset", Reset, METH_VARARGS, "reset()"},
    {"setPositionChangedCallback", SetCallback<kSetPositionChangedCallback, &Character::setPositionChangedCallback>,
     METH_VARARGS, "setPositionChangedCallback(callable(position) or None)"},
    {"setOnJumpCallback", SetCallback<kSetOnJumpCallback, &Character::setOnJumpCallback>, METH_VARARGS,
     "setOnJumpCallback(callable() or None)"},
    {"setOnTouchGroundCallback", SetCallback<kSetOnTouchGroundCallback, &Character::setOnTouchGroundCallback>,
     METH_VARARGS, "setOnTouchGroundCallback(callable(fall_speed, point, normal) or None)"},
    {"setOnFallCallback", SetOnFallCallback, METH_VARARGS, "setOnFallCallback(callable() or None, threshold)"},
    {"sweepTest", SweepTest, METH_VARARGS, "sweepTest(start, motion) -> (hit, point, normal, fraction)"},
    {"setAddedMargin", SetAddedMargin, METH_VARARGS, "setAddedMargin(float)"},
    {"getAddedMargin", GetFloat<kGetAddedMargin, AddedMargin>, METH_VARARGS, "getAddedMargin() -> float"},
    {"setPadding", SetPadding, METH_VARARGS, "setPadding(float): the distance kept from obstacles"},
    {"getPadding", GetFloat<kGetPadding, Padding>, METH_VARARGS, "getPadding() -> float"},
    {"setStepHeight", SetStepHeight, METH_VARARGS, "setStepHeight(float)"},
    {"staticPairTest", StaticPairTest, METH_VARARGS,
     "staticPairTest(col_object, group = 1, mask = 0xFFFF) -> (hit, point, normal)"},
    {nullptr, nullptr, 0, nullptr},
};

// Attributes.
PyObject* AttributeGetPosition(python::PyObjectPlus& self) {
    // A new vector holding a copy of the position: changing it in the script does not move the
    // character, only assigning to the attribute does.
    return NewVector(static_cast<Character&>(self).getPosition());
}

// Follows Python's convention for attribute setters: 0 for success, -1 with an error set. The
// position is left alone when the value is refused.
int AttributeSetPosition(python::PyObjectPlus& self, PyObject* value) {
    if (!python::math3d_vector_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return -1;
    }
    const Vector3& position = python::ScriptVectorValue(value);
    if (!IsFinite(position)) {
        PyErr_SetString(PyExc_TypeError, "a finite math3d.vector is required!");
        return -1;
    }
    // This warps the character and reports the move, so a position callback can run before the
    // assignment is finished.
    static_cast<Character&>(self).setPosition(position);
    return 0;
}

// The int type or a subtype; other numbers are refused.
bool IntValue(PyObject* value, long& out) {
    // A bool passes, being a subtype of int, while a Python 2 long is refused even when its value
    // is small.
    if (!PyInt_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "an int is required!");
        return false;
    }
    // Cannot fail after the type check, so the result needs no test for an error.
    out = PyInt_AsLong(value);
    return true;
}

PyObject* AttributeGetFilter(python::PyObjectPlus& self) {
    return PyInt_FromLong(static_cast<Character&>(self).GetFilter());
}

int AttributeSetFilter(python::PyObjectPlus& self, PyObject* value) {
    long number = 0;
    if (!IntValue(value, number))
        return -1;
    // The low 16 bits are kept without an error: 0x10003 is stored as 3, and -1 reads back as
    // 65535.
    static_cast<Character&>(self).SetFilter(static_cast<uint16_t>(number & 0xFFFF));
    return 0;
}

PyObject* AttributeGetGroup(python::PyObjectPlus& self) {
    return PyInt_FromLong(static_cast<Character&>(self).GetGroup());
}

int AttributeSetGroup(python::PyObjectPlus& self, PyObject* value) {
    long number = 0;
    if (!IntValue(value, number))
        return -1;
    // Cut to 16 bits in the same way as the filter; in a world the new group also reaches the
    // broadphase at once.
    static_cast<Character&>(self).SetGroup(static_cast<uint16_t>(number & 0xFFFF));
    return 0;
}

PyObject* AttributeGetVerticalVelocity(python::PyObjectPlus& self) {
    // Read from the controller at each access, so the value changes as the world steps. Its entry
    // in the attribute table has no setter.
    return PyFloat_FromDouble(static_cast<Character&>(self).GetController().getVerticalVelocity());
}

PyObject* AttributeGetVerticalOffset(python::PyObjectPlus& self) {
    return PyFloat_FromDouble(static_cast<Character&>(self).GetController().getVerticalOffset());
}

PyObject* AttributeGetEnableFollow(python::PyObjectPlus& self) {
    return python::Script::toPython(static_cast<Character&>(self).GetController().m_enableFollow);
}

int AttributeSetEnableFollow(python::PyObjectPlus& self, PyObject* value) {
    long number = 0;
    if (!IntValue(value, number))
        return -1;
    // Any number but 0 switches it on, so 2 and True have the same effect.
    static_cast<Character&>(self).GetController().m_enableFollow = number != 0;
    return 0;
}

// Zero counts as valid; negative, infinite and NaN sizes do not.
bool ValidSize(float value) { return std::isfinite(value) && value >= 0.0f; }

// The type argument is not used, so the result is a plain collision.Character whichever type was
// called.
PyObject* NewCharacter(PyTypeObject*, PyObject* args, PyObject*) {
    float radius = 0.0f;
    float height = 0.0f;
    float stepHeight = 0.0f;
    int sphere = 0;
    // The sphere flag is optional and stays 0, a capsule, when it is left out. The name after the
    // colon is what Python puts in its error texts.
    if (!PyArg_ParseTuple(args, "fff|i:Character", &radius, &height, &stepHeight, &sphere))
        return nullptr;
    // Checked before the object is made, because the constructor builds the collision shape and
    // the controller from these numbers at once.
    if (!ValidSize(radius) || !ValidSize(height) || !ValidSize(stepHeight))
        return RaiseTypeError("Character: radius, height and step height must be finite and not negative!");
    // Made with C++ new, so the constructor runs and sets up the script object part through
    // PyObjectPlus.
    auto* character = new Character(radius, height, stepHeight, sphere);
    return character->GetScriptObject();
}

// Static storage makes it all zeros at the start, and Type() relies on that to see that it has not
// been filled in yet.
PyTypeObject g_type;

}  // namespace

PyTypeObject* Character::Type() {
    // The name doubles as the mark that the type is set up. The test has no lock of its own, so
    // callers need the interpreter lock. Each Character constructor comes through here too, which
    // sets up the type even if it was not added to a module.
    if (g_type.tp_name == nullptr) {
        python::InitTypeObject(g_type, "collision.Character", sizeof(Character));
        // Character derives from PyObjectPlus in C++, and the script type has to mirror that for
        // FromScript and the shared attribute handling to fit.
        g_type.tp_base = python::PyObjectPlus::Type();
        g_type.tp_doc =
            "Character(radius, height, step_height, sphere = 0): a kinematic capsule (or a sphere of "
            "radius height) that walks through a scene_col";
        g_type.tp_methods = g_methods;
        g_type.tp_new = NewCharacter;
        python::PyObjectPlus::EnableWeakReferences(&g_type);
        // An entry with a null setter has no way to be assigned, which suits the two vertical
        // values, as the controller works them out.
        python::PyObjectPlus::SetAttributeTable(
            &g_type, {
                         {"position", AttributeGetPosition, AttributeSetPosition},
                         {"filter", AttributeGetFilter, AttributeSetFilter},
                         {"group", AttributeGetGroup, AttributeSetGroup},
                         {"verticalVelocity", AttributeGetVerticalVelocity, nullptr},
                         {"verticalOffset", AttributeGetVerticalOffset, nullptr},
                         {"enableFollow", AttributeGetEnableFollow, AttributeSetEnableFollow},
                     });
    }
    return &g_type;
}

Character* CharacterOfScript(PyObject* object) {
    // An exact comparison, so an instance of a derived script type gives null just as a foreign
    // object does. The cast relies on this check, and null input is caught before its type is
    // read.
    return object != nullptr && Py_TYPE(object) == Character::Type()
               ? static_cast<Character*>(python::PyObjectPlus::FromScript(object))
               : nullptr;
}

// Calling Type() here fills in the type before the module gets it.
bool AddCharacterType(PyObject* module) { return python::AddTypeToModule(module, "Character", Character::Type()); }

}  // namespace zubo::collision
