/*
 * Lets Python scripts and C++ callers pick a select node's child by name. The script method checks
 * its argument and forwards to SelectChildByName, which does not touch blend weights itself: it
 * writes the child's position into the handler's first parameter.
 */
#include "engine/world/anim/select_node.h"

#include <Python.h>

#include <cmath>

#include "engine/python/script_conversions.h"
#include "engine/world/anim/anim_blend_handlers.h"
#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/blend_node_child_state.h"

namespace zubo::world {
namespace {

PyObject* SelectChildByNameMethod(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 1) {
        return python::Script::raiseArgumentError("SelectChildByName", 1, 1, {"str"});
    }
    std::string name;
    // A failed conversion returns null, which tells Python that the call raised an exception.
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), name, "name") < 0) {
        return nullptr;
    }
    dynamic_cast<SelectNode*>(python::PyObjectPlus::FromScript(self))->SelectChildByName(name);
    Py_RETURN_NONE;
}

PyMethodDef g_selectMethods[] = {
    {"SelectChildByName", SelectChildByNameMethod, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_selectType;

}  // namespace

PyTypeObject* SelectNodeType() {
    return MakeTreeType(g_selectType, "SelectNode", sizeof(SelectNode), BlendNodeType(), g_selectMethods, {});
}

SelectNode::SelectNode(Animator* owner) : BlendNode(owner, SelectNodeType()) {}

void SelectNode::SelectChildByName(const std::string& name) {
    if (handler == nullptr || handler->GetParameters().empty()) {
        return;
    }
    // Only the first parameter counts; if it is not an integer one, the call does nothing.
    auto* parameter = dynamic_cast<IntParameter*>(handler->GetParameters().front());
    if (parameter == nullptr) {
        return;
    }
    for (BlendNodeChildState* slot : children) {
        if (slot->childNode->nodeName == name && !slot->positions.empty()) {
            // Positions are floats, so adding a half before truncating rounds a non-negative one
            // to the nearest integer: 1.6 becomes 2.
            parameter->SetValue(static_cast<int32_t>(std::trunc(slot->positions[0] + 0.5f)));
            return;
        }
    }
}

}  // namespace zubo::world
