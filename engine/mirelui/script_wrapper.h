#pragma once

#include <Python.h>

namespace mirel2d {
class Ref;
}

namespace zubo::mirelui {

// How every script wrapper of a toolkit object begins: the object it stands for, which the script
// engine clears when the object goes (a call through the wrapper then fails with its "self == NULL
// in" error). The object links back through Ref::getScriptWrapper.
struct ScriptWrapperHead {
    PyObject_HEAD mirel2d::Ref* object;
};

}  // namespace zubo::mirelui
