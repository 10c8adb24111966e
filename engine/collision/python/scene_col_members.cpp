// The properties and methods of collision.scene_col; each finds the held world first and raises the
// destroyed-scene error once it went.
#include <Python.h>

#include <vector>

#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/collision/python/col_object_script.h"
#include "engine/collision/python/scene_col_script.h"
#include "engine/python/bind/engine_instance.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/script_vector.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace scene_col_members {
namespace {

using python::bind::RaiseOnMismatch;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

// These texts are named arrays rather than literals because they are passed as template arguments,
// and the address of a string literal cannot be one.
constexpr char kDestroyed[] = "Invalid collision scene which has been destroyed!";
using Owner = python::bind::EngineOwner<SceneCol, &PyExc_RuntimeError, kDestroyed>;

// For a method registered with Refuse, one text serves two failures. Refuse raises it when the
// arguments do not fit the format, and the function raises it when they fit but hold the wrong
// types. sweep_test(1, 2, 3) satisfies "OOO" and is turned down only inside SweepTest.
constexpr char kSweepTestError[] = "Check sweep_test input parameters, please!";
constexpr char kSweepIntersectError[] = "Check sweep_intersect input parameters, please!";
constexpr char kHitByRayError[] = "Check hit_by_ray input parameters, please!";
constexpr char kAddObjectError[] = "Check add_object input parameters, please!";
constexpr char kRemoveObjectError[] = "Check remove_object input parameters, please!";
constexpr char kAddCharacterError[] = "Check add_character input parameters, please!";
constexpr char kRemoveCharacterError[] = "Check remove_character input parameters, please!";
constexpr char kInvalidParameter[] = "Invalid parameter!";
// The default of the last optional argument of the queries. It is an int because the parse code
// `i` fills an int; Filter() turns it back into the enum just before the scene is called.
constexpr int kExcludeFilter = static_cast<int>(FilterType::kExclude);

template <const char* Text>
using Refuse = RaiseOnMismatch<&PyExc_TypeError, Text>;

// Returns null so that a caller can set the error and leave in one statement; null with an error
// set is how a C function raises in Python.
PyObject* RaiseTypeError(const char* text) {
    PyErr_SetString(PyExc_TypeError, text);
    return nullptr;
}

// The parse code `O` lets any object through, so each use of VectorOf comes after this check on
// the same value.
bool IsVector(PyObject* value) { return python::math3d_vector_Check(value); }
const Vector3& VectorOf(PyObject* value) { return python::ScriptVectorValue(value); }

// (hit, point, normal, fraction, color, obj); every entry but the first None without a hit.
PyObject* HitTuple(const IColResult& result) {
    // The `O` code of Py_BuildValue adds a reference of its own, so False and None need no
    // increment before they go in.
    if (!result.IsHit())
        return Py_BuildValue("(OOOOOO)", Py_False, Py_None, Py_None, Py_None, Py_None, Py_None);
    PyObject* point = python::NewScriptVector(result.GetHitPoint());
    PyObject* normal = python::NewScriptVector(result.GetHitNormal());
    // The tuple has room for one object: of several hit objects only the first is reported, and a
    // hit that lists none is passed on as null. SweepIntersect gives the whole list.
    PyObject* object = WrapColObject(result.GetObjectCount() > 0 ? result.GetObject(0) : nullptr);
    PyObject* tuple = nullptr;
    // The three parts are checked together, after all have been tried, so that one cleanup serves
    // every outcome. Py_BuildValue reads variadic arguments, so the colour must really be an
    // unsigned long to match `k`.
    if (point != nullptr && normal != nullptr && object != nullptr)
        tuple = Py_BuildValue("(OOOdkO)", Py_True, point, normal, double(result.GetHitFraction()),
                              static_cast<unsigned long>(result.GetHitColor()), object);
    // The tuple took references of its own, so these are given up whether or not it was made; the
    // X form skips a part that is null.
    Py_XDECREF(point);
    Py_XDECREF(normal);
    Py_XDECREF(object);
    return tuple;
}

// The script objects of every object of the result, in its order.
PyObject* ObjectList(const IColResult& result) {
    // If the list itself cannot be made, the loop does not run and the null goes back with the
    // error set.
    PyObject* list = PyList_New(0);
    for (int32_t i = 0; list != nullptr && i < result.GetObjectCount(); ++i) {
        PyObject* object = WrapColObject(result.GetObject(i));
        // PyList_Append adds its own reference instead of taking ours over, so ours is dropped on
        // both paths. On a failure the list is cleared to null, so a script sees either the
        // complete list or the exception, not a shortened list.
        if (object == nullptr || PyList_Append(list, object) != 0) {
            Py_XDECREF(object);
            Py_CLEAR(list);
            break;
        }
        Py_DECREF(object);
    }
    return list;
}

FilterType Filter(int type) { return static_cast<FilterType>(type); }

// The parameter types follow the parse codes of the table entry, "OOO|HHIi": `H` fills an unsigned
// short, `I` an unsigned int, `i` an int. Change the two together. What the script calls `filter`
// arrives as `mask`, and `triangle_filter` as `colour`.
PyObject* SweepTest(SceneCol& scene, PyObject* objectValue, PyObject* start, PyObject* end, unsigned short mask,
                    unsigned short group, unsigned int colour, int filter) {
    // There is no separate type check: a null from ColObjectOfScript is answered with the
    // TypeError. ChangeObjects tells the two cases apart, this query does not.
    ColObject* object = ColObjectOfScript(objectValue);
    if (object == nullptr || !IsVector(start) || !IsVector(end))
        return RaiseTypeError(kSweepTestError);
    return HitTuple(scene.SweepTest(*object, VectorOf(start), VectorOf(end), mask, group, colour, Filter(filter)));
}

PyObject* SweepIntersect(SceneCol& scene, PyObject* objectValue, PyObject* start, PyObject* end, unsigned short mask,
                         unsigned short group, int filter) {
    ColObject* object = ColObjectOfScript(objectValue);
    if (object == nullptr || !IsVector(start) || !IsVector(end))
        return RaiseTypeError(kSweepIntersectError);
    const IColResult& result =
        scene.SweepIntersect(*object, VectorOf(start), VectorOf(end), mask, group, Filter(filter));
    // A miss is an empty list here, so a script can loop over the answer at once; static_test
    // answers None instead and has to be tested first.
    if (!result.IsHit())
        return PyList_New(0);
    return ObjectList(result);
}

PyObject* StaticTest(SceneCol& scene, PyObject* objectValue, unsigned short mask, unsigned short group, int filter) {
    ColObject* object = ColObjectOfScript(objectValue);
    if (object == nullptr)
        return RaiseTypeError("Type of first parameter must be collision.col_object");
    // The same kind of query as the sweeps but with no start or end, so only the object needs
    // checking.
    const IColResult& result = scene.StaticTest(*object, mask, group, Filter(filter));
    if (!result.IsHit())
        Py_RETURN_NONE;
    return ObjectList(result);
}

// The order of the optional arguments differs from sweep_test: the colour comes before mask and
// group, as in "OO|IHHi". hit_by_ray(a, b, 5) sets the colour to 5, while sweep_test(o, a, b, 5)
// sets the mask to 5.
PyObject* HitByRay(SceneCol& scene, PyObject* start, PyObject* end, unsigned int colour, unsigned short mask,
                   unsigned short group, int filter) {
    if (!IsVector(start) || !IsVector(end))
        return RaiseTypeError(kHitByRayError);
    return HitTuple(scene.HitByRay(VectorOf(start), VectorOf(end), colour, mask, group, Filter(filter)));
}

// One body for add_object and remove_object: Change is the scene method to call and Error the text
// for a wrong type.
template <bool (SceneCol::*Change)(IColObject*), const char* Error>
PyObject* ChangeObjects(SceneCol& scene, PyObject* objectValue) {
    if (!IsColObjectScript(objectValue))
        return RaiseTypeError(Error);
    // Past the type check a null is no error: a col_object script that no longer holds its object
    // answers False, just as when the scene's own method says no.
    ColObject* object = ColObjectOfScript(objectValue);
    return PyBool_FromLong(object != nullptr && (scene.*Change)(object) ? 1 : 0);
}

// No character type is registered: every argument is of the wrong type.
template <const char* Error>
PyObject* RefuseCharacter(SceneCol&, PyObject*) {
    // Scene and argument stay unread. The signature is that of ChangeObjects, so the table can
    // parse and dispatch these entries in the same way.
    return RaiseTypeError(Error);
}

bool Update(SceneCol&) { return true; }

// `offset` is null when the script leaves it out, which is the nullptr default in the table. None,
// or any other object that is not a vector, also counts as (0, 0, 0) and raises nothing.
bool Load(SceneCol& scene, const char* path, PyObject* offset) {
    scene.Load(path, offset != nullptr && IsVector(offset) ? VectorOf(offset) : Vector3(0.0f, 0.0f, 0.0f));
    return true;
}

// All three arguments are checked before the scene is called, so a bad one leaves nothing half
// applied.
PyObject* ApplyImpulse(SceneCol& scene, PyObject* centre, PyObject* halfExtents, PyObject* impulse) {
    if (!IsVector(centre) || !IsVector(halfExtents) || !IsVector(impulse))
        return RaiseTypeError(kInvalidParameter);
    scene.ApplyImpulse(VectorOf(centre), VectorOf(halfExtents), VectorOf(impulse));
    Py_RETURN_NONE;
}

// Only the centre needs a check here: "Off" has already turned radius and strength into floats or
// raised.
PyObject* Explode(SceneCol& scene, PyObject* centre, float radius, float strength) {
    if (!IsVector(centre))
        return RaiseTypeError(kInvalidParameter);
    scene.Explode(VectorOf(centre), radius, strength);
    Py_RETURN_NONE;
}

// Scripts that still call these keep running: the call leaves a warning in the log and does not
// touch the world.
void ApplySphericForce(SceneCol&) { common::LogWarning("scene_col.apply_spheric_force() is deprecated"); }
void ApplyForce(SceneCol&) { common::LogWarning("scene_col.apply_force() is deprecated"); }

int32_t GetRigidBodyCount(SceneCol& scene) { return scene.GetWorldObjectCount(); }

// Object ids are 16 bits wide here and in the functions below, so the script's int keeps only its
// low 16 bits: 65537 means object 1 and -1 means object 65535.
void AddInterestId(SceneCol& scene, int id) { scene.AddInterestId(static_cast<uint16_t>(id)); }
void DelInterestId(SceneCol& scene, int id) { scene.DelInterestId(static_cast<uint16_t>(id)); }

PyObject* InterestContacts(SceneCol& scene, int id) {
    std::vector<uint32_t> ids;
    scene.GetInterestContacts(static_cast<uint16_t>(id), ids);
    if (ids.empty())
        Py_RETURN_NONE;
    // The size is known, so the list is made at full length and filled by slot. PyList_SET_ITEM
    // takes over the reference it is given, which is why nothing is released here, unlike in
    // ObjectList.
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(ids.size()));
    for (size_t i = 0; list != nullptr && i < ids.size(); ++i)
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), PyInt_FromLong(static_cast<long>(ids[i])));
    return list;
}

PyObject* InterestContactInfos(SceneCol& scene, int id) {
    std::vector<uint32_t> pairs;
    // The scene fills one flat list in which an id and a contact index alternate: 7, 0, 9, 2
    // becomes [[7, 0], [9, 2]]. Fewer than two entries make no pair and give None.
    scene.GetInterestContactInfos(static_cast<uint16_t>(id), pairs);
    if (pairs.size() < 2)
        Py_RETURN_NONE;
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(pairs.size() / 2));
    // The bound matches the list length when the count is odd: five entries make a list of 5 / 2 =
    // 2, and the loop runs for i = 0 and 2, leaving the fifth out. A slot left unfilled would be a
    // null inside the list.
    for (size_t i = 0; list != nullptr && i + 1 < pairs.size(); i += 2) {
        PyObject* pair =
            Py_BuildValue("[kk]", static_cast<unsigned long>(pairs[i]), static_cast<unsigned long>(pairs[i + 1]));
        // Dropping the list also releases the pairs already stored in it, and a list copes with
        // slots that are still null when it is freed.
        if (pair == nullptr) {
            Py_CLEAR(list);
            break;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i / 2), pair);
    }
    return list;
}

// Only objects that have a script object already are found; no vehicle type exists to look through.
PyObject* InterestObject(SceneCol& scene, int id) {
    return ExistingColObjectScript(scene.FindObjectById(static_cast<uint16_t>(id)));
}

bool GetDrawing(SceneCol& scene) { return scene.IsDrawing(); }
bool SetDrawing(SceneCol& scene, PyObject* value) {
    // Only a real bool is taken, so `drawing = 1` raises. That makes the comparison with Py_True
    // below sufficient, since Python has just the two bool objects.
    if (!PyBool_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a bool is required!");
        return false;
    }
    scene.SetDrawing(value == Py_True);
    return true;
}

// The scene reports centre and radius together but takes them separately, so this getter and
// GetDrawingRadius each ask for both and drop one.
PyObject* GetDrawingCenter(SceneCol& scene) {
    Vector3 centre;
    float radius = 0.0f;
    scene.GetDrawingArea(centre, radius);
    return python::NewScriptVector(centre);
}
bool SetDrawingCenter(SceneCol& scene, PyObject* value) {
    if (!IsVector(value)) {
        PyErr_SetString(PyExc_TypeError, "math3d.vector required!");
        return false;
    }
    scene.SetDrawingCenter(VectorOf(value));
    return true;
}

double GetDrawingRadius(SceneCol& scene) {
    Vector3 centre;
    float radius = 0.0f;
    scene.GetDrawingArea(centre, radius);
    return radius;
}
bool SetDrawingRadius(SceneCol& scene, PyObject* value) {
    // PyFloat_AsDouble reports failure as -1.0, which is also a value a script may pass. Only the
    // pending error tells them apart: a plain -1.0 goes on to the scene, a string stops here with
    // the TypeError already set.
    const double radius = PyFloat_AsDouble(value);
    if (radius == -1.0 && PyErr_Occurred() != nullptr)
        return false;
    scene.SetDrawingRadius(static_cast<float>(radius));
    return true;
}

PyObject* GetGravity(SceneCol& scene) { return python::NewScriptVector(scene.GetGravity()); }
bool SetGravity(SceneCol& scene, PyObject* value) {
    if (!IsVector(value)) {
        PyErr_SetString(PyExc_TypeError, "scene_col.gravity is a math3d.vector!");
        return false;
    }
    scene.SetGravity(VectorOf(value));
    return true;
}

// An entry gives the Python name, the parse format, the Owner that finds the world, the function,
// and the defaults for the codes after `|`. There must be one default for each such code, in the
// same order: "OOO|HHIi" has four, hence 0, 0, 0, kExcludeFilter. In the Raising form, what to do
// with arguments that do not parse stands before the defaults. Python reads the table up to its
// end marker.
PyMethodDef g_methods[] = {
    TargetFunctionRaising<"sweep_test", "OOO|HHIi", Owner, SweepTest, Refuse<kSweepTestError>, 0, 0, 0, kExcludeFilter>(
        "sweep_test(obj, start, end, filter = 0, group = 0, triangle_filter = 0, filter_type = EXCLUDE_FILTER): the "
        "first hit of obj moved from start to end as (hit, point, normal, fraction, color, obj)."),
    TargetFunctionRaising<"sweep_intersect", "OOO|HHi", Owner, SweepIntersect, Refuse<kSweepIntersectError>, 0, 0,
                          kExcludeFilter>(
        "sweep_intersect(obj, start, end, filter = 0, group = 0, filter_type = EXCLUDE_FILTER): the col_objects "
        "touched along the sweep."),
    TargetFunction<"static_test", "O|HHi", Owner, StaticTest, 0, 0, kExcludeFilter>(
        "static_test(obj, filter = 0, group = 0, filter_type = EXCLUDE_FILTER): the col_objects obj overlaps, or "
        "None."),
    TargetFunctionRaising<"hit_by_ray", "OO|IHHi", Owner, HitByRay, Refuse<kHitByRayError>, 0, 0, 0, kExcludeFilter>(
        "hit_by_ray(start, end, face_filter = 0, obj_filter = 0, group_filter = 0, filter_type = EXCLUDE_FILTER): the "
        "closest hit as (hit, point, normal, fraction, color, obj)."),
    TargetFunction<"add_object", "O", Owner, ChangeObjects<&SceneCol::AddObject, kAddObjectError>>(
        "add_object(obj): puts a col_object into the world; whether it went in."),
    TargetFunction<"remove_object", "O", Owner, ChangeObjects<&SceneCol::RemoveObject, kRemoveObjectError>>(
        "remove_object(obj): takes a col_object out of the world; whether it was in."),
    TargetFunction<"add_character", "O", Owner, RefuseCharacter<kAddCharacterError>>(
        "add_character(character): puts a collision.Character into the world."),
    TargetFunction<"remove_character", "O", Owner, RefuseCharacter<kRemoveCharacterError>>(
        "remove_character(character): takes a collision.Character out of the world."),
    TargetFunction<"update", "", Owner, Update>("update(): nothing; True."),
    TargetFunction<"load", "s|O", Owner, Load, nullptr>(
        "load(file_name, offset = None): adds the meshes of a collision file, moved by offset (math3d.vector)."),
    TargetFunctionRaising<"apply_impulse", "OOO", Owner, ApplyImpulse, python::bind::KeepParserError>(
        "apply_impulse(center, half_extents, impulse): at the next step, an impulse on the bodies in the box."),
    TargetFunction<"explode", "Off", Owner, Explode>(
        "explode(center, radius, impulse): at the next step, bodies within the radius are thrown outward."),
    UnparsedTargetFunction<"apply_spheric_force", Owner, ApplySphericForce>("Deprecated: does nothing."),
    UnparsedTargetFunction<"apply_force", Owner, ApplyForce>("Deprecated: does nothing."),
    UnparsedTargetFunction<"get_rigid_body_count", Owner, GetRigidBodyCount>(
        "get_rigid_body_count(): the bodies in the physics world."),
    TargetFunctionRaising<"add_interest_id", "i", Owner, AddInterestId, Refuse<kInvalidParameter>>(
        "add_interest_id(id): the contacts of that object are recorded after each step."),
    TargetFunctionRaising<"del_interest_id", "i", Owner, DelInterestId, Refuse<kInvalidParameter>>(
        "del_interest_id(id): no longer records that object's contacts."),
    TargetFunctionRaising<"get_interest_contacts", "i", Owner, InterestContacts, Refuse<kInvalidParameter>>(
        "get_interest_contacts(id): the ids touching that object at the last step, or None."),
    TargetFunctionRaising<"get_interest_contactinfos", "i", Owner, InterestContactInfos, Refuse<kInvalidParameter>>(
        "get_interest_contactinfos(id): [other id, contact index] pairs of the last step, or None."),
    TargetFunctionRaising<"get_interest_obj", "i", Owner, InterestObject, Refuse<kInvalidParameter>>(
        "get_interest_obj(id): the col_object of that id that has a script object, or None."),
    python::bind::kEndOfTable,
};

// A setter here answers false with the script error set when it refuses a value, and leaves the
// scene as it was. The row of nulls ends the table for Python.
PyGetSetDef g_properties[] = {
    TargetProperty<"drawing", Owner, GetDrawing, SetDrawing>("Whether the world draws its debug lines (a bool)."),
    TargetProperty<"drawing_center", Owner, GetDrawingCenter, SetDrawingCenter>(
        "The centre of the debug lines' area (math3d.vector)."),
    TargetProperty<"drawing_radius", Owner, GetDrawingRadius, SetDrawingRadius>(
        "The radius of the debug lines' area (float)."),
    TargetProperty<"gravity", Owner, GetGravity, SetGravity>("The world's gravity (math3d.vector)."),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace
}  // namespace scene_col_members

// The tables are local to this translation unit, so the type setup reaches them through these two
// functions. They have static storage because a Python type keeps pointing into its tables for as
// long as it exists.
PyMethodDef* SceneColMethods() { return scene_col_members::g_methods; }
PyGetSetDef* SceneColProperties() { return scene_col_members::g_properties; }

}  // namespace zubo::collision
