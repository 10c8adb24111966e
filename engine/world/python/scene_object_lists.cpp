/*
 * Picks a scene's objects by kind and, if asked, by place in the node tree, then wraps them into a
 * script list.
 */
#include "engine/world/python/scene_object_lists.h"

#include <Python.h>

#include "engine/world/python/space_object_kinds.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {

bool IsLayerObject(const Scene& scene, ISpaceObject* object) {
    ISpaceNode* node = object != nullptr ? object->GetSpaceNode() : nullptr;
    ISpaceNode* parent = node != nullptr ? node->GetParent() : nullptr;
    if (parent == nullptr)
        return false;
    ISpaceNode* root = static_cast<ISpaceNode*>(scene.GetRoot());
    // A layer is a child of the root other than the preload node. For root, layer, model the model
    // qualifies; an effect attached to that model does not, since its parent's parent is the
    // layer.
    return parent->GetParent() == root && parent != static_cast<ISpaceNode*>(scene.GetPreloadNode());
}

bool KindCollector::Test(ISpaceObject* object) {
    if (object == nullptr || (static_cast<uint32_t>(object->GetType()) & kinds) == 0)
        return true;
    if (layersOf == nullptr || IsLayerObject(*layersOf, object))
        found.push_back(object);
    return true;
}

PyObject* WrappedList(const std::vector<ISpaceObject*>& objects, uint32_t kinds) {
    PyObject* list = PyList_New(0);
    for (ISpaceObject* object : objects) {
        if (list == nullptr)
            break;
        PyObject* wrapper = WrapSpaceObjectOfKind(object, kinds);
        // None marks a kind without a script type and is skipped. A failure clears the list, so
        // the next round stops and null is returned.
        if (wrapper == nullptr || (wrapper != Py_None && PyList_Append(list, wrapper) < 0))
            Py_CLEAR(list);
        // The list holds its own reference, so this one is released either way.
        Py_XDECREF(wrapper);
    }
    return list;
}

}  // namespace zubo::world
