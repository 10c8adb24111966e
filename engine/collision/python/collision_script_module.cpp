/*
 * Creates the script module collision and its contents: functions, integer constants, the
 * tolerance value and the two script types. The functions change settings shared by the whole
 * process, mostly on the one ColSystem, which SystemOwner supplies in place of a held object.
 * Building stops at the first step that fails and reports false.
 */
#include "engine/collision/python/collision_script_module.h"

#include <Python.h>

#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/collision_options.h"
#include "engine/collision/bullet/module_values.h"
#include "engine/collision/python/col_object_script.h"
#include "engine/collision/python/scene_col_script.h"
#include "engine/python/bind/module.h"

namespace zubo::collision {
namespace {

using python::bind::TargetFunction;

// The module's functions act on the one collision system; a parse failure keeps the parser's own error.
struct SystemOwner {
    using Native = ColSystem;
    static constexpr bool kFindFirst = false;
    // Ignores the self argument and returns the address of the singleton, so there is no
    // destroyed-object case as with col_object.
    static ColSystem* Find(PyObject*) { return &ColSystem::Instance(); }
};

void SetDefaultGroupAndFilter(ColSystem& system, unsigned short group, unsigned short filter, unsigned int colour) {
    system.SetDefaultGroupAndFilter(group, filter, colour);
}
void SetDefaultMargin(ColSystem& system, float margin) { system.SetDefaultMargin(margin); }
// The odd one out: the colour goes to SetColourToRemove and the system is not used.
void RemoveTrianglesByColor(ColSystem&, unsigned int colour) { SetColourToRemove(colour); }
// Flags arrive as an unsigned char to match the b format, and any value but 0 counts as on, so 2
// acts like 1.
void WriteMaskAndGroup(ColSystem& system, unsigned char on) { system.SetWriteMaskAndGroup(on != 0); }
void SetInvisibleModelGroupAndFilter(ColSystem& system, unsigned short group, unsigned short filter) {
    system.SetInvisibleModelGroupAndFilter(group, filter);
}
void SetVisibleModelGroupAndFilter(ColSystem& system, unsigned short group, unsigned short filter) {
    system.SetVisibleModelGroupAndFilter(group, filter);
}
void EnableCollisionGroup(ColSystem& system, unsigned char on) { system.EnableCollisionGroup(on != 0); }

template <python::bind::Name Name, python::bind::Name Format, auto Fn, auto... Defaults>
constexpr PyMethodDef Function(const char* doc) {
    // Fixes the owner for the whole table. Defaults fill the parameters after the bar in the
    // format, as the 0 does for an omitted colour below.
    return TargetFunction<Name, Format, SystemOwner, Fn, Defaults...>(doc);
}

PyMethodDef g_functions[] = {
    Function<"set_default_group_and_filter", "HH|I", SetDefaultGroupAndFilter, 0>(
        "collision.set_default_group_and_filter(group, filter, color = 0)\n"
        "The group and filter (words) of new objects, and the colour (dword) of triangles added without one."),
    Function<"set_default_margin", "f", SetDefaultMargin>(
        "set_default_margin(margin)\n"
        "The collision margin (float) of new shapes; 0.4 suits a world where one metre is 10 units."),
    Function<"remove_triangles_by_color", "I", RemoveTrianglesByColor>(
        "collision.remove_triangles_by_color(color)\n"
        "Triangles whose colour shares a bit with color (dword) are left out of new meshes; 0 keeps them all."),
    Function<"write_mask_and_group", "b", WriteMaskAndGroup>(
        "collision.write_mask_and_group(flag)\n"
        "Whether objects enter a world with their own group and mask (bool)."),
    Function<"set_default_invisible_model_group_and_filter", "HH", SetInvisibleModelGroupAndFilter>(
        "collision.set_default_invisible_model_group_and_filter(group, filter)\n"
        "The group and filter (words) of hidden models' collision."),
    Function<"set_default_visible_model_group_and_filter", "HH", SetVisibleModelGroupAndFilter>(
        "collision.set_default_visible_model_group_and_filter(group, filter)\n"
        "The group and filter (words) of visible models' collision."),
    Function<"enable_collision_group", "b", EnableCollisionGroup>(
        "collision.enable_collision_group(flag)\n"
        "Whether models take the visible or invisible model group and filter instead of the defaults (bool)."),
    python::bind::kEndOfTable,
};

// SPHERE to MESH repeat the numbers of ObjectKind in col_object_script.cpp. STATIC_OBJECT and
// KINEMATIC_OBJECT are Bullet's flag bits and can be combined, 1 | 2 = 3, while ACTIVE_TAG to
// DISABLE_SIMULATION are Bullet's activation states, of which a body has one at a time.
constexpr python::bind::IntConstant kConstants[] = {
    {"IS_PHYSX", 0},
    {"SPHERE", 0},
    {"BOX", 1},
    {"CAPSULE", 2},
    {"CYLINDER", 3},
    {"MESH", 4},
    {"INCLUDE_FILTER", 0},
    {"EXCLUDE_FILTER", 1},
    {"INEQUAL_FILTER", 2},
    {"EQUAL_FILTER", 3},
    {"STATIC_OBJECT", 1},
    {"KINEMATIC_OBJECT", 2},
    {"ACTIVE_TAG", 1},
    {"ISLAND_SLEEPING", 2},
    {"WANTS_DEACTIVATION", 3},
    {"DISABLE_DEACTIVATION", 4},
    {"DISABLE_SIMULATION", 5},
};

}  // namespace

bool InitCollisionScriptModule() {
    PyObject* module =
        python::bind::CreateModule({.name = "collision", .doc = "collision manager.", .functions = g_functions});
    if (module == nullptr || !python::bind::AddIntConstants(module, kConstants))
        return false;
    // PyModule_AddObject takes over the float's reference and itself fails on null, so the new
    // float needs no check of its own. The option is read once, here, so scripts keep seeing the
    // value from the module's creation.
    if (PyModule_AddObject(module, "tolerance", PyFloat_FromDouble(ReadCollisionOptions().physxTolerance)) != 0)
        return false;
    // The scene type is not tried when col_object fails. The Python error stays pending on the way
    // out, and InitCollisionPlugin clears it.
    return AddColObjectType(module) && AddSceneColType(module);
}

}  // namespace zubo::collision
