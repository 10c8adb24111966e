// The script types "LayerNode" and "LayerNodeChildState".
#include <Python.h>

#include "engine/python/script_conversions.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/layer_node.h"

namespace zubo::world {
namespace {

// The cast is unchecked. It relies on these accessors being listed only in the LayerNodeChildState
// type below.
LayerNodeChildState& LayerOf(python::PyObjectPlus& self) { return static_cast<LayerNodeChildState&>(self); }

PyObject* GetBlendingMode(python::PyObjectPlus& self) { return python::Script::toPython(LayerOf(self).blendingMode); }
int SetBlendingMode(python::PyObjectPlus& self, PyObject* value) {
    // The value goes through a local so that a failed conversion or an unknown mode leaves the
    // layer's mode unchanged.
    int32_t mode = 0;
    if (python::Script::setData(value, mode, "blendingMode") < 0) {
        return -1;
    }
    if (!LayerOf(self).SetBlendingMode(mode)) {
        PyErr_SetString(PyExc_ValueError, "Unknown blending mode.");
        return -1;
    }
    return 0;
}
PyObject* GetBasePhase(python::PyObjectPlus& self) { return python::Script::toPython(LayerOf(self).additiveBasePhase); }
int SetBasePhase(python::PyObjectPlus& self, PyObject* value) {
    // Writes the field directly and takes no range check. ReferencePose notices the new phase by
    // comparing it with the one it last sampled.
    return python::Script::setData(value, LayerOf(self).additiveBasePhase, "additiveBasePhase");
}

// Both types have only their bases' methods.
PyMethodDef g_noLayerMethods[] = {{nullptr, nullptr, 0, nullptr}};

// Static storage starts these type objects zeroed; MakeTreeType receives them together with their
// names, sizes and base types.
PyTypeObject g_layerType;
PyTypeObject g_layerSlotType;

}  // namespace

PyTypeObject* LayerNodeType() {
    return MakeTreeType(g_layerType, "LayerNode", sizeof(LayerNode), BlendNodeType(), g_noLayerMethods, {});
}

// The base type is an argument, so its function runs before MakeTreeType does.
PyTypeObject* LayerNodeChildStateType() {
    return MakeTreeType(
        g_layerSlotType, "LayerNodeChildState", sizeof(LayerNodeChildState), BlendNodeChildStateType(),
        g_noLayerMethods,
        {{"blendingMode", GetBlendingMode, SetBlendingMode}, {"additiveBasePhase", GetBasePhase, SetBasePhase}});
}

}  // namespace zubo::world
