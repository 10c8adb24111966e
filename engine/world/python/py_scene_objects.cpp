// world.scene: putting objects into the scene, finding and listing them, and the rows kept for old scripts.
#include <Python.h>

#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/scene_object_lists.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/utils/log_front.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::Name;
using python::bind::RaiseOnMismatch;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;

// Stops at the index-th object it is shown.
class NthSceneObject final : public IObjectQuery {
public:
    // The index must not be negative: Test would then stop at the first object, as if 0 had been
    // asked for. FindOfKind skips the walk in that case.
    explicit NthSceneObject(long index) : left(index) {}
    bool Test(ISpaceObject* object) override {
        // For index 2 the first two objects count left down to 0 and the third is kept. Returning
        // false ends the walk; if the objects run out first, found stays null.
        if (left-- > 0)
            return true;
        found = object;
        return false;
    }
    ISpaceObject* found = nullptr;

private:
    long left;
};

// The engine object of a space object argument; null with the method's own error raised.
ISpaceObject* SceneObjectArgument(PyObject* object, const char* notSpaceObject) {
    // The text is used as a format and must hold exactly one %s, which receives the name of the
    // argument's type.
    if (!IsSpaceObjectScript(object)) {
        PyErr_Format(PyExc_TypeError, notSpaceObject, Py_TYPE(object)->tp_name);
        return nullptr;
    }
    ISpaceObject* spaceObject = SpaceObjectOf(object);
    // A script object can outlast or lack its engine object, so the right type alone is not
    // enough; this case has an error of its own.
    if (spaceObject == nullptr)
        PyErr_SetString(PyExc_TypeError, "Invalid space object!");
    return spaceObject;
}

PyObject* AddObject(Scene& scene, PyObject* object) {
    ISpaceObject* spaceObject =
        SceneObjectArgument(object, "scene.add_object(object) failed! %s is not a space_object");
    if (spaceObject == nullptr)
        return nullptr;
    // False from the scene is a plain answer to the script; an exception is raised only for an
    // argument that is no usable space object.
    return PyBool_FromLong(scene.AddObject(spaceObject));
}

PyObject* RemoveObject(Scene& scene, PyObject* object) {
    ISpaceObject* spaceObject =
        SceneObjectArgument(object, "scene.remove_object(object) failed! %s is not a space_object");
    if (spaceObject == nullptr)
        return nullptr;
    return PyBool_FromLong(scene.RemoveObject(spaceObject));
}

// get_model and get_sfx: by index (slow, warned) or by name in the kind's manager.
PyObject* FindOfKind(Scene& scene, PyObject* key, uint32_t kind, const char* slowWarning) {
    // Looked up before the key is examined, so without a manager the answer is None whatever the
    // key is.
    IObjectMgr* manager = scene.GetObjectMgr(kind);
    if (manager == nullptr)
        Py_RETURN_NONE;
    // Python 2 has two integer types and both count as an index. A bool is an int there too, so
    // True asks for index 1.
    if (PyInt_Check(key) || PyLong_Check(key)) {
        common::LogWarning("%s", slowWarning);
        const long index = PyInt_AsLong(key);
        // An integer too large for a long gives -1 with an error raised, which goes to the script.
        // A real -1 has no error and moves on to the range check below.
        if (index == -1 && PyErr_Occurred())
            return nullptr;
        NthSceneObject visitor(index);
        // A negative index never reaches the visitor, so found stays null, just as for an index
        // past the last object.
        if (index >= 0)
            manager->ForEach(visitor, nullptr);
        return WrapSpaceObjectOfKind(visitor.found, kind);
    }
    // For a key that is neither an integer nor a string this raises the TypeError itself, so null
    // is simply returned.
    const char* name = PyString_AsString(key);
    if (name == nullptr)
        return nullptr;
    return WrapSpaceObjectOfKind(manager->FindByName(name), kind);
}

PyObject* GetModel(Scene& scene, PyObject* key) {
    return FindOfKind(scene, key, kModelObject, "scene.get_model(idx) is very slow! scene.get_model(name) is better!");
}

PyObject* GetSfx(Scene& scene, PyObject* key) {
    return FindOfKind(scene, key, kEffectObject, "scene.get_sfx(idx) is very slow! scene.get_sfx(name) is better!");
}

int CountOfKind(Scene& scene, uint32_t kind) {
    // A scene without a manager for the kind counts as having none of it, so the count methods
    // give 0 and no error.
    IObjectMgr* manager = scene.GetObjectMgr(kind);
    return manager != nullptr ? manager->GetCount() : 0;
}

int GetModelCount(Scene& scene) { return CountOfKind(scene, kModelObject); }
int GetSfxCount(Scene& scene) { return CountOfKind(scene, kEffectObject); }

PyObject* LayerObjectsOfKind(Scene& scene, uint32_t kind) {
    // The collector gets the scene as well as the kind because the manager also knows objects
    // attached to other objects, which these lists leave out. VisibleLayerModels uses the same
    // collector, so both follow one rule.
    KindCollector collector(kind, &scene);
    if (IObjectMgr* manager = scene.GetObjectMgr(kind))
        manager->ForEach(collector, nullptr);
    return WrappedList(collector.found, kind);
}

PyObject* GetModels(Scene& scene) { return LayerObjectsOfKind(scene, kModelObject); }
PyObject* GetSfxes(Scene& scene) { return LayerObjectsOfKind(scene, kEffectObject); }

// The models of the scene's layers the last frame's view kept.
PyObject* VisibleLayerModels(Scene& scene) {
    KindCollector collector(kModelObject, &scene);
    // The visible objects are a plain sequence and not a manager's walk, so Test is called by
    // hand. Its result is ignored, and each object is offered to the collector.
    for (ISpaceObject* object : scene.GetVisibleObjects())
        collector.Test(object);
    return WrappedList(collector.found, kModelObject);
}

// Gives the same list as get_all_visible_models; the one difference is the warning logged on each
// call.
PyObject* GetModelsInSight(Scene& scene) {
    common::LogWarning("get_models_in_sight is unsafe....\n");
    return VisibleLayerModels(scene);
}

PyObject* GetAllVisibleModels(Scene& scene) { return VisibleLayerModels(scene); }

PyObject* BoxPair(const Vector3& max, const Vector3& min) {
    PyObject* maxVector = NewScriptVector(max);
    // A failed step skips the ones after it and leaves pair null. PyTuple_Pack adds its own
    // references, so both local ones are released on success and on failure alike.
    PyObject* minVector = maxVector != nullptr ? NewScriptVector(min) : nullptr;
    PyObject* pair = minVector != nullptr ? PyTuple_Pack(2, maxVector, minVector) : nullptr;
    Py_XDECREF(maxVector);
    Py_XDECREF(minVector);
    return pair;
}

PyObject* GetSize(Scene& scene) {
    // The scene fills these through reference parameters, max before min. BoxPair takes the same
    // order, and swapping either would silently swap the script's tuple.
    Vector3 max, min;
    scene.GetSize(max, min);
    return BoxPair(max, min);
}

PyObject* GetBounding(Scene& scene) {
    const math3d::BoundingBox& box = scene.GetBounding();
    return BoxPair(box.max, box.min);
}

PyObject* EnableRender(Scene& scene, PyObject* on) {
    // Any object works as the switch, by its truth value. Asking for it can run script code that
    // raises, which is the negative result.
    const int truth = PyObject_IsTrue(on);
    if (truth < 0)
        return nullptr;
    scene.EnableRender(truth != 0);
    // True says that the call was carried out, not that rendering is on: enable_render(False)
    // returns True as well.
    Py_RETURN_TRUE;
}

// The rows kept for old scripts: one warning, nothing else.
template <const char* Warning>
void Abandoned(Scene&) {
    // The text goes in as an argument and not as the format, so a percent sign in a warning would
    // be printed as it stands.
    common::LogWarning("%s", Warning);
}

// The warnings are named arrays because OldRow takes them as template arguments, which string
// literals cannot be.
constexpr char kAppendObject[] = "call scene.add_object(object) instead!";
constexpr char kAddModelToGroup[] =
    "scene.add_model_to_group() is abandoned, call scene.add_to_group(obj, group_name) instead!";
constexpr char kRemoveModelFromGroup[] =
    "scene.remove_model_from_group() is abondoned, call scene.remove_from_group(obj, group_name) instead!";
constexpr char kClear[] = "scene.clear() has been removed!";
constexpr char kMoveObject[] = "scene.move_object() is removed, call scene.add_object(), scene.remove_object()";
// Shared by four rows: move_character, get_hit_point, get_near_vertex and get_hit_wall_normal.
constexpr char kMoveCharacter[] =
    "scene.move_character() has been removed, find character_control demo for more information!";
constexpr char kHitWallByRay[] = "scene.hit_wall_by_ray() has been removed! use collision module instead!";
// "Decals are now released correctly by reference counting."
constexpr char kReleaseDecal[] =
    "\xe8\xb4\xb4\xe8\x8a\xb1\xe7\x8e\xb0\xe5\x9c\xa8\xe9\x80\x9a\xe8\xbf\x87\xe5\xbc\x95"
    "\xe7\x94\xa8\xe8\xae\xa1\xe6\x95\xb0\xe6\xad\xa3\xe7\xa1\xae\xe9\x87\x8a\xe6\x94\xbe";

// Has a function of its own because it reports through LogDeprecated, while Abandoned logs a plain
// warning.
void GetLodGroup(Scene&) { common::LogDeprecated("scene.get_lod_group() was deprecated"); }

constexpr char kEnableRenderParse[] = "enable_render: invalid parameters";

// Any arguments: old scripts call these rows with what they used to take.
template <Name RowName, const char* Warning>
constexpr PyMethodDef OldRow() {
    // Each pair of name and warning makes its own instance of Abandoned, so a new retired method
    // needs just a text and a row.
    return python::bind::UnparsedTargetFunction<RowName, SceneOwner, &Abandoned<Warning>>("Kept for old scripts.");
}

// New rows go before kEndOfTable, which closes the table. enable_render uses the raising form to
// give its own TypeError text when the arguments do not parse.
const PyMethodDef kObjectMethods[] = {
    TargetFunction<"add_object", "O", SceneOwner, &AddObject>(
        "add_object(object): puts the space object under the scene's default layer; True when it joined."),
    TargetFunction<"remove_object", "O", SceneOwner, &RemoveObject>(
        "remove_object(object): takes the space object out of the scene."),
    TargetFunction<"get_model", "O", SceneOwner, &GetModel>("get_model(name or index): the scene's model, or None."),
    TargetFunction<"get_sfx", "O", SceneOwner, &GetSfx>("get_sfx(name or index): the scene's effect, or None."),
    TargetFunction<"get_model_count", "", SceneOwner, &GetModelCount>("The number of the scene's models."),
    TargetFunction<"get_sfx_count", "", SceneOwner, &GetSfxCount>("The number of the scene's effects."),
    TargetFunction<"get_models", "", SceneOwner, &GetModels>(
        "get_models(): the models of the scene's layers, not those attached to other objects."),
    TargetFunction<"get_models_in_sight", "", SceneOwner, &GetModelsInSight>(
        "get_models_in_sight(): the models of the scene's layers the last frame showed."),
    TargetFunction<"get_sfxes", "", SceneOwner, &GetSfxes>("get_sfxes(): the effects of the scene's layers."),
    TargetFunction<"get_all_visible_models", "", SceneOwner, &GetAllVisibleModels>(
        "get_all_visible_models(): the models of the scene's layers drawn in the previous frame."),
    TargetFunction<"get_size", "", SceneOwner, &GetSize>("The scene's extent: (max, min)."),
    TargetFunction<"get_bounding", "", SceneOwner, &GetBounding>("The scene's bounds: (max, min)."),
    TargetFunctionRaising<"enable_render", "O", SceneOwner, &EnableRender,
                          RaiseOnMismatch<&PyExc_TypeError, kEnableRenderParse>>(
        "enable_render(on): whether the scene draws."),
    OldRow<"append_object", kAppendObject>(),
    OldRow<"add_model_to_group", kAddModelToGroup>(),
    OldRow<"remove_model_from_group", kRemoveModelFromGroup>(),
    OldRow<"clear", kClear>(),
    OldRow<"move_object", kMoveObject>(),
    OldRow<"move_character", kMoveCharacter>(),
    OldRow<"get_hit_point", kMoveCharacter>(),
    OldRow<"get_near_vertex", kMoveCharacter>(),
    OldRow<"get_hit_wall_normal", kMoveCharacter>(),
    OldRow<"hit_wall_by_ray", kHitWallByRay>(),
    OldRow<"release_decal", kReleaseDecal>(),
    python::bind::UnparsedTargetFunction<"get_lod_group", SceneOwner, &GetLodGroup>("Deprecated: gives None."),
    kEndOfTable,
};

}  // namespace

// The table has static storage, so the pointer stays valid for the whole run. It comes without a
// length; a reader has to stop at the end entry.
const PyMethodDef* SceneObjectMethods() { return kObjectMethods; }

}  // namespace zubo::world
