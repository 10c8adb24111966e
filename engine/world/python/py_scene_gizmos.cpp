// world.scene's editor gizmos: the process's position, rotation and scale handles, shown, snapped and
// dragged through the scene's active camera.
#include <Python.h>

#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/scene/gizmo.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_camera.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

// The handle of an index; null with ValueError for one outside 0 to 2.
Gizmo* GizmoAt(Scene& scene, int index) {
    // The sign is tested before the cast, since -1 as an unsigned number would be 4294967295.
    // Negative indices therefore become null here, and the scene answers for the rest.
    Gizmo* gizmo = index >= 0 ? scene.GetGizmo(static_cast<uint32_t>(index)) : nullptr;
    // One test covers both ways to get null, so callers need only return null themselves: the
    // ValueError is already raised and names the index as the script gave it.
    if (gizmo == nullptr)
        PyErr_Format(PyExc_ValueError, "gizmo index %d is out of range: 0 position, 1 rotation, 2 scale", index);
    return gizmo;
}

// The camera screen points are converted through; null without an active one.
ICamera* ViewCamera(Scene& scene) { return scene.GetActiveCamera(); }

PyObject* GizmoSetVisible(Scene& scene, int index, PyObject* on) {
    Gizmo* gizmo = GizmoAt(scene, index);
    // Starts at -1 for a bad index, so the single test below covers two failures: no such gizmo,
    // or an object whose truth test raised. In both the Python error is already set, and the gizmo
    // is left untouched.
    const int truth = gizmo != nullptr ? PyObject_IsTrue(on) : -1;
    if (truth < 0)
        return nullptr;
    gizmo->SetVisible(truth != 0);
    Py_RETURN_NONE;
}

PyObject* GizmoIsVisible(Scene& scene, int index) {
    Gizmo* gizmo = GizmoAt(scene, index);
    // The null result carries GizmoAt's ValueError, so a bad index raises and is not mistaken for
    // a hidden gizmo.
    return gizmo != nullptr ? PyBool_FromLong(gizmo->IsVisible()) : nullptr;
}

PyObject* GizmoSnapTest(Scene& scene, int index, float x, float y) {
    Gizmo* gizmo = GizmoAt(scene, index);
    if (gizmo == nullptr)
        return nullptr;
    ICamera* camera = ViewCamera(scene);
    // Without an active camera a screen point means nothing, and the answer is False, not an
    // error. The camera test must stay on the left, as it keeps the null pointer from being
    // dereferenced.
    return PyBool_FromLong(camera != nullptr && gizmo->SnapTest(*camera, {x, y}));
}

PyObject* GizmoUpdate(Scene& scene, int index, float factor) {
    Gizmo* gizmo = GizmoAt(scene, index);
    if (gizmo == nullptr)
        return nullptr;
    gizmo->Update(factor);
    Py_RETURN_NONE;
}

PyObject* GizmoStartDragging(Scene& scene, int index, float x, float y) {
    Gizmo* gizmo = GizmoAt(scene, index);
    if (gizmo == nullptr)
        return nullptr;
    // With no active camera no drag begins, yet the script still gets None. Calling
    // gizmo_is_dragging afterwards is the way to find out.
    if (ICamera* camera = ViewCamera(scene))
        gizmo->StartDragging(*camera, {x, y});
    Py_RETURN_NONE;
}

PyObject* GizmoDoDragging(Scene& scene, int index, float x, float y) {
    Gizmo* gizmo = GizmoAt(scene, index);
    if (gizmo == nullptr)
        return nullptr;
    ICamera* camera = ViewCamera(scene);
    // The identity matrix stands in when there is no camera, so a script that multiplies the
    // result into its object leaves it where it is. The corrections are steps, not totals: going
    // through points A, B and C gives A to B, then B to C, and both must be applied.
    return NewScriptMatrix(camera != nullptr ? gizmo->DoDragging(*camera, {x, y}) : Matrix::Identity());
}

PyObject* GizmoEndDragging(Scene& scene, int index) {
    Gizmo* gizmo = GizmoAt(scene, index);
    if (gizmo == nullptr)
        return nullptr;
    // Needs no camera, unlike the start and the moves, so a drag can still be ended after the
    // scene lost its active one.
    gizmo->EndDragging();
    Py_RETURN_NONE;
}

PyObject* GizmoIsDragging(Scene& scene, int index) {
    Gizmo* gizmo = GizmoAt(scene, index);
    return gizmo != nullptr ? PyBool_FromLong(gizmo->IsDragging()) : nullptr;
}

// The length is a static of Gizmo: setting it through one scene changes the handles in all scenes.
// The scene argument serves just to have the handle guarded.
void GizmoSetScale(Scene&, float scale) { Gizmo::SetScale(scale); }

PyObject* GizmoSetPosition(Scene& scene, int index, float x, float y, float z) {
    Gizmo* gizmo = GizmoAt(scene, index);
    if (gizmo == nullptr)
        return nullptr;
    gizmo->SetPosition({x, y, z});
    Py_RETURN_NONE;
}

// The dragging rows build on one another: gizmo_snap_test highlights an axis, gizmo_start_dragging
// takes hold of it, gizmo_do_dragging is called per mouse move, and gizmo_end_dragging lets go.
// Formats begin with "i" for the gizmo's index except in gizmo_set_scale, which concerns them all.
const PyMethodDef kGizmoMethods[] = {
    TargetFunction<"gizmo_set_visible", "iO", SceneOwner, &GizmoSetVisible>(
        "gizmo_set_visible(i, on): shows or hides gizmo i (0 position, 1 rotation, 2 scale)."),
    TargetFunction<"gizmo_is_visible", "i", SceneOwner, &GizmoIsVisible>("gizmo_is_visible(i): whether gizmo i shows."),
    TargetFunction<"gizmo_snap_test", "iff", SceneOwner, &GizmoSnapTest>(
        "gizmo_snap_test(i, x, y): whether the screen point selects an axis of the visible gizmo i, which "
        "is then highlighted."),
    TargetFunction<"gizmo_update", "if", SceneOwner, &GizmoUpdate>(
        "gizmo_update(i, h): the display factor: the gizmo's handles are gizmo_set_scale's value times h long."),
    TargetFunction<"gizmo_start_dragging", "iff", SceneOwner, &GizmoStartDragging>(
        "gizmo_start_dragging(i, x, y): starts dragging the highlighted axis at the screen point."),
    TargetFunction<"gizmo_do_dragging", "iff", SceneOwner, &GizmoDoDragging>(
        "gizmo_do_dragging(i, x, y): drags to the screen point; the correction (math3d.matrix) since the "
        "previous point."),
    TargetFunction<"gizmo_end_dragging", "i", SceneOwner, &GizmoEndDragging>("gizmo_end_dragging(i): ends dragging."),
    TargetFunction<"gizmo_is_dragging", "i", SceneOwner, &GizmoIsDragging>(
        "gizmo_is_dragging(i): whether gizmo i is being dragged."),
    TargetFunction<"gizmo_set_scale", "f", SceneOwner, &GizmoSetScale>(
        "gizmo_set_scale(s): the length of every gizmo's handles (3.4 at start)."),
    TargetFunction<"gizmo_set_position", "ifff", SceneOwner, &GizmoSetPosition>(
        "gizmo_set_position(i, x, y, z): places gizmo i, usually at the edited object."),
    kEndOfTable,
};

}  // namespace

// Points to a table of static storage, which the caller reads and does not own.
const PyMethodDef* SceneGizmoMethods() { return kGizmoMethods; }

}  // namespace zubo::world
