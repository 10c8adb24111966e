#include "engine/video/module/video_script_module.h"

#include <Python.h>

#include "engine/python/bind/module.h"
#include "engine/python/type_object_init.h"
#include "engine/video/module/py_video_player.h"

namespace zubo::video {
namespace {

PyMethodDef g_noFunctions[] = {{nullptr, nullptr, 0, nullptr}};

}  // namespace

bool CreateVideoScriptModule(python::IPython* host) {
    if (host == nullptr) {
        return false;
    }
    PyObject* module = python::bind::CreateModule({"video", "video manager.", g_noFunctions});
    if (module == nullptr) {
        return false;
    }
    PyTypeObject* type = ReadyVideoPlayerType();
    return type != nullptr && python::AddTypeToModule(module, "videoplayer", type);
}

}  // namespace zubo::video
