#include "engine/python/binding/binding_natives.h"

#include <Python.h>

#include <algorithm>

namespace zubo::binding {

void ScriptObjectBoxingTraits::Hold(PyObject* object) { Py_XINCREF(object); }
void ScriptObjectBoxingTraits::Drop(PyObject* object) { Py_XDECREF(object); }

template <typename Traits>
PyTypeObject* CustomBoxing<Traits>::GetBoxedType() const {
    return boxed != nullptr ? Py_TYPE(boxed) : nullptr;
}

template class CustomBoxing<ScriptObjectBoxingTraits>;

Component::~Component() {
    if (owner != nullptr) {
        owner->Forget(this);
    }
}

GameObject::~GameObject() {
    // Taken out first: deleting one may run script code that looks at the list.
    std::vector<Component*> owned;
    owned.swap(components);
    for (Component* component : owned) {
        component->owner = nullptr;
        delete component;
    }
}

void GameObject::Reserve() {
    if (components.size() < components.capacity()) {
        return;
    }
    const size_t grown = std::max(components.capacity() + 4, (components.size() + 1 + 3) / 4 * 4);
    components.reserve(grown);
}

void GameObject::Append(Component* component) {
    Reserve();
    components.push_back(component);
}

void GameObject::Forget(Component* component) {
    components.erase(std::remove(components.begin(), components.end(), component), components.end());
}

}  // namespace zubo::binding
