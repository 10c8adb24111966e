// Screen captures into a file, a script array or a texture. Captures run on the renderer's capture
// task; a script callback learns the outcome on the main thread through a posted event.
#include <Python.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/game/async_event.h"
#include "engine/python/binding/render/capture_callbacks.h"
#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/game_link.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python::render_module {
namespace {

constexpr int kDefaultFileFormat = 4;
constexpr int kBytesPerPixel = 4;
// The renderer releases a task so marked when it ends: nobody waits for it.
constexpr intptr_t kDisposeWhenDone = 1;

// The renderer's synchronous capture would stall the frame: scripts must ask for a threaded one.
bool RefuseSynchronous(unsigned char threading) {
    if (threading != 0) {
        return false;
    }
    PyErr_SetString(PyExc_SystemError, "Synchronize Capturing Screen is not allowed!");
    return true;
}

// The event owns the task from here on and releases it when it goes.
template <typename Callback>
bool PostCaptureEvent(common::AsyncData* task, Callback callback) {
    IGameLink* game = GetGameLink();
    if (game == nullptr) {
        return false;
    }
    game->PostEvent(new common::AsyncEvent<Callback>(task, std::move(callback), true));
    return true;
}

PyObject* FinishFileCapture(bool started, common::AsyncData* task, PyObject* callback) {
    if (started && task != nullptr) {
        if (callback == Py_None || !PostCaptureEvent(task, SaveScreenToFileCallback(callback))) {
            task->word = kDisposeWhenDone;
        }
    }
    return PyBool_FromLong(started);
}

PyObject* SaveScreenToFile(PyObject*, PyObject* args) {
    const char* file = nullptr;
    int format = kDefaultFileFormat;
    unsigned char threading = 0;
    PyObject* callback = Py_None;
    if (!PyArg_ParseTuple(args, "s|ibO", &file, &format, &threading, &callback) || RefuseSynchronous(threading)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    common::AsyncData* task = nullptr;
    const bool started = renderer->SaveScreenToFile(file, format, true, &task);
    return FinishFileCapture(started, task, callback);
}

// Scripts measure the region from the top left; the renderer from the bottom left.
PyObject* SaveScreenToFileEx(PyObject*, PyObject* args) {
    const char* file = nullptr;
    int width = 0;
    int height = 0;
    float uvX = 0.0f;
    float uvY = 0.0f;
    float uvWidth = 0.0f;
    float uvHeight = 0.0f;
    int format = kDefaultFileFormat;
    unsigned char threading = 0;
    PyObject* callback = Py_None;
    if (!PyArg_ParseTuple(args, "siiffff|ibO", &file, &width, &height, &uvX, &uvY, &uvWidth, &uvHeight, &format,
                          &threading, &callback) ||
        RefuseSynchronous(threading)) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    common::AsyncData* task = nullptr;
    const bool started = renderer->SaveScreenToFileEx(file, width, height, uvX, 1.0f - uvY - uvHeight, uvWidth,
                                                      uvHeight, format, true, &task);
    return FinishFileCapture(started, task, callback);
}

bool IsScriptArray(PyObject* object) {
    PyObject* module = PyImport_ImportModule("array");
    PyObject* type = module != nullptr ? PyObject_GetAttrString(module, "ArrayType") : nullptr;
    const bool isArray =
        type != nullptr && PyType_Check(type) && PyObject_TypeCheck(object, reinterpret_cast<PyTypeObject*>(type));
    Py_XDECREF(type);
    Py_XDECREF(module);
    PyErr_Clear();
    return isArray;
}

// The bytes the capture needs, or 0 (ValueError raised) when the sizes are not positive or the
// array cannot hold them.
size_t CaptureBytes(PyObject* array, int width, int height) {
    if (width <= 0 || height <= 0) {
        PyErr_SetString(PyExc_ValueError, "width and height must be positive!");
        return 0;
    }
    void* storage = nullptr;
    Py_ssize_t length = 0;
    if (PyObject_AsWriteBuffer(array, &storage, &length) != 0) {
        return 0;
    }
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kBytesPerPixel;
    if (static_cast<uint64_t>(length) < needed) {
        PyErr_SetString(PyExc_ValueError, "the array is smaller than width * height * 4 bytes!");
        return 0;
    }
    return static_cast<size_t>(needed);
}

// The renderer captures into a buffer its task shares; the pixels reach the array on the main
// thread, where the script may have changed it in between.
PyObject* SaveScreenToArray(PyObject*, PyObject* args) {
    PyObject* array = nullptr;
    int width = 0;
    int height = 0;
    PyObject* callback = nullptr;
    if (!PyArg_ParseTuple(args, "OiiO", &array, &width, &height, &callback)) {
        return nullptr;
    }
    if (!IsScriptArray(array)) {
        PyErr_SetString(PyExc_TypeError, "an array is required!");
        return nullptr;
    }
    const size_t bytes = CaptureBytes(array, width, height);
    if (bytes == 0) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    auto pixels = std::make_shared<std::vector<uint8_t>>(bytes);
    common::AsyncData* task = nullptr;
    const bool started = renderer->SaveScreenToArray(pixels, width, height, 0, &task);
    if (started && !PostCaptureEvent(task, SaveScreenToArrayCallback(callback, array, pixels)) && task != nullptr) {
        task->word = kDisposeWhenDone;
    }
    return PyBool_FromLong(started);
}

PyObject* SaveScreenToTexture(PyObject*, PyObject* args) {
    PyObject* texture = nullptr;
    if (!PyArg_ParseTuple(args, "O", &texture)) {
        return nullptr;
    }
    if (!render_texture_Check(texture)) {
        PyErr_SetString(PyExc_TypeError, "a render.texture is required!");
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    return PyBool_FromLong(renderer->SaveScreenToTexture(GetScriptTexture(texture)));
}

PyMethodDef kScreenCaptureFunctions[] = {
    {"save_screen_to_file", SaveScreenToFile, METH_VARARGS, nullptr},
    {"save_screen_to_file_ex", SaveScreenToFileEx, METH_VARARGS, nullptr},
    {"save_screen_to_array", SaveScreenToArray, METH_VARARGS, nullptr},
    {"save_screen_to_texture", SaveScreenToTexture, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* ScreenCaptureFunctions() { return kScreenCaptureFunctions; }

}  // namespace zubo::python::render_module
