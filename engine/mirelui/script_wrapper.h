#pragma once

#include <Python.h>

#include <cstdint>
#include <map>
#include <string>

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

// The live script wrappers the bindings count as they make and free them: all node wrappers, image
// views and action timelines, and node wrappers by type name. Main thread only.
struct ScriptWrapperCounts {
    int64_t nodes = 0;
    int64_t imageViews = 0;
    int64_t actionTimelines = 0;
    std::map<std::string, int64_t> nodesByType;
};

ScriptWrapperCounts& LiveScriptWrappers();

}  // namespace zubo::mirelui
