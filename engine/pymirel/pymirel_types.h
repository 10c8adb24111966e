#pragma once

// Which script type stands for a toolkit class: every type of the modules is declared under the
// run-time name of the class it wraps ("mirel2d::Node"), so a wrapper function finds the type of
// its declared class, and a result the type of its object's exact class (the process-wide type
// map of the binding layer), falling back to the declared one. Main thread.
#include <Python.h>

#include <string>
#include <string_view>
#include <typeinfo>

namespace mirel2d {
class Ref;
}

namespace zubo::pymirel {

// The readable run-time name of a class ("mirel2d::ui::Widget"), kept per class.
const std::string& RunTimeName(const std::type_info& type);

// Every type of the modules under its class's run-time name, whatever its layout.
void DeclareType(std::string_view runTimeName, PyTypeObject* type);
PyTypeObject* DeclaredType(std::string_view runTimeName);

// The type of the object's exact class in the type map, or null.
PyTypeObject* pymirel_find_type(const mirel2d::Ref* object);

template <typename T>
PyTypeObject* TypeOf() {
    static PyTypeObject* type = nullptr;
    if (type == nullptr) {
        type = DeclaredType(RunTimeName(typeid(T)));
    }
    return type;
}

// The Ref links its one wrapper through its script-wrapper word.
void InstallRefLink();

}  // namespace zubo::pymirel
