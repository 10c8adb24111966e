// world.scene: the scene's object groups (at most 128, named by the scene editor or made on first use).
#include <Python.h>

#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/scene_object_lists.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/object_group.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

// Null with the error raised when the argument is no live space object.
ISpaceObject* MemberArgument(PyObject* object) {
    // The type is checked before the object is unwrapped, because SpaceObjectOf expects a space
    // object's handle. The two failures stay distinct: TypeError for a wrong argument,
    // RuntimeError for a handle whose object is gone.
    if (!IsSpaceObjectScript(object)) {
        PyErr_SetString(PyExc_TypeError, "space object is needed!");
        return nullptr;
    }
    // A script can hold a handle longer than its object lives, so null is an ordinary outcome
    // here.
    ISpaceObject* spaceObject = SpaceObjectOf(object);
    if (spaceObject == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "invalid space object!");
    return spaceObject;
}

PyObject* AddToGroup(Scene& scene, PyObject* object, const char* groupName) {
    // Resolved before the group is looked up, as the lookup below creates groups: a bad argument
    // then leaves no new empty group behind.
    ISpaceObject* member = MemberArgument(object);
    if (member == nullptr)
        return nullptr;
    // True asks for the group to be made if the name is new. Should none be had, the script gets
    // False, as it does when the group refuses the member.
    ObjectGroup* group = scene.GetObjectGroup(groupName, true);
    return PyBool_FromLong(group != nullptr && group->AddMember(member));
}

PyObject* RemoveFromGroup(Scene& scene, PyObject* object, const char* groupName) {
    ISpaceObject* member = MemberArgument(object);
    if (member == nullptr)
        return nullptr;
    // Looks up without creating, so removing from an unknown group is a quiet no-op and does not
    // use up one of the scene's groups.
    if (ObjectGroup* group = scene.GetObjectGroup(groupName, false))
        group->RemoveMember(member);
    Py_RETURN_NONE;
}

PyObject* GetObjectGroups(Scene& scene) {
    PyObject* names = PyList_New(0);
    // Testing names in the loop condition covers a list that could not be made as well as one
    // dropped halfway; both end the loop and return null with the error set.
    for (uint32_t i = 0; names != nullptr && i < Scene::kObjectGroupCount; ++i) {
        const ObjectGroup* group = scene.GetObjectGroupAt(i);
        // Slots can be empty, so the list may be shorter than the slot count, and a name's
        // position in it is not its slot index.
        if (group == nullptr)
            continue;
        PyObject* groupName = PyString_FromString(group->GetName().c_str());
        // On failure the partial list is released and set to null, which stops the loop.
        if (groupName == nullptr || PyList_Append(names, groupName) < 0)
            Py_CLEAR(names);
        // The list took its own reference when appending, so this one is given up on success and
        // failure alike. The X form allows for a name that could not be made.
        Py_XDECREF(groupName);
    }
    return names;
}

// The kinds are a bit mask fixed at compile time, so one body yields a separate function for each
// table row that names a mask.
template <uint32_t Kinds>
PyObject* GroupMembers(Scene& scene, const char* groupName) {
    KindCollector collector(Kinds, nullptr);
    // An unknown group leaves the collector empty, and the script gets an empty list, not an
    // error.
    if (ObjectGroup* group = scene.GetObjectGroup(groupName, false))
        group->ForEach(collector);
    return WrappedList(collector.found, Kinds);
}

void SetGroupVisible(Scene& scene, const char* groupName, PyObject* visible) {
    // Does not create the group, so hiding an unknown name changes nothing and is not remembered
    // for a group made later.
    ObjectGroup* group = scene.GetObjectGroup(groupName, false);
    if (group != nullptr)
        group->SetVisible(0, PyObject_IsTrue(visible) == 1);
}

// The first two rows take the object before the group's name ("Os"), while set_group_visible
// starts with the name ("sO"); the functions' parameters follow the same order.
const PyMethodDef kGroupMethods[] = {
    TargetFunction<"add_to_group", "Os", SceneOwner, &AddToGroup>(
        "add_to_group(obj, group_name): the group (made when new) takes the object; True when it joined."),
    TargetFunction<"remove_from_group", "Os", SceneOwner, &RemoveFromGroup>(
        "remove_from_group(obj, group_name): the group lets the object go."),
    TargetFunction<"get_object_groups", "", SceneOwner, &GetObjectGroups>("The names of the scene's object groups."),
    TargetFunction<"get_models_in_group", "s", SceneOwner, &GroupMembers<kModelObject>>(
        "get_models_in_group(group_name): the group's models; empty for no such group."),
    TargetFunction<"get_sfxes_in_group", "s", SceneOwner, &GroupMembers<kEffectObject>>(
        "get_sfxes_in_group(group_name): the group's effects."),
    TargetFunction<"get_objs_in_group", "s", SceneOwner, &GroupMembers<kModelObject | kEffectObject | kLightObject>>(
        "get_objs_in_group(group_name): the group's models, effects and lights."),
    TargetFunction<"set_group_visible", "sO", SceneOwner, &SetGroupVisible>(
        "set_group_visible(group_name, visible): shows or hides the group's members."),
    kEndOfTable,
};

}  // namespace

// Hands out the file's static table; it must not be freed.
const PyMethodDef* SceneGroupMethods() { return kGroupMethods; }

}  // namespace zubo::world
