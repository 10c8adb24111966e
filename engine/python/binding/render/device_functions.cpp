#include <Python.h>

#include "engine/device/adapter_list.h"
#include "engine/device/device_records.h"
#include "engine/device/i_d3d_device.h"
#include "engine/device/zubo_device.h"
#include "engine/game/i_game.h"
#include "engine/python/binding/render/render_function_families.h"
#include "engine/python/binding/render/render_services.h"
#include "engine/python/binding/render/renderer_call_functions.h"
#include "engine/python/script_interfaces.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python::render_module {
namespace {

// Whatever the display does, the scripts are told this refresh rate and depth.
constexpr int kReportedRefreshRate = 30;
constexpr int kReportedPixelDepth = 32;

// The device; null with RuntimeError when there is none yet.
device::ZuboDevice* RequireDevice() {
    auto* owner = RequireScriptInterface<device::ID3DDevice>(ScriptInterface::kD3DDevice);
    if (owner == nullptr) {
        return nullptr;
    }
    device::ZuboDevice* device = owner->GetDevice();
    if (device == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the render device is not created");
    }
    return device;
}

PyObject* SetRendererMode(PyObject*, PyObject* args) {
    render::RenderMode mode;
    unsigned char windowed = 0;
    if (!PyArg_ParseTuple(args, "iiib|i", &mode.width, &mode.height, &mode.colorDepth, &windowed, &mode.multisample)) {
        return nullptr;
    }
    mode.windowed = windowed != 0;
    render::IRenderer* renderer = RequireRenderer();
    return renderer != nullptr ? PyInt_FromLong(renderer->SetRenderMode(mode)) : nullptr;
}

PyObject* GetDeviceAdapterInfo(PyObject*, PyObject* args) {
    unsigned int index = 0;
    if (!PyArg_ParseTuple(args, "|I", &index)) {
        return nullptr;
    }
    auto* game = RequireScriptInterface<game::IGame>(ScriptInterface::kGame);
    device::ZuboDevice* device = game != nullptr ? RequireDevice() : nullptr;
    if (device == nullptr) {
        return nullptr;
    }
    // The screen's size is the game's render mode (the one in force, else the requested one), not
    // the window's client area.
    const render::RenderMode screen = game->GetRenderMode();
    const device::AdapterList& adapters = device->GetAdapters();
    return Py_BuildValue("(iiiiss)", screen.width, screen.height, kReportedRefreshRate, kReportedPixelDepth,
                         adapters.GetAdapter(index).description.c_str(), adapters.apiName.c_str());
}

PyObject* GetDeviceDriverInfo(PyObject*, PyObject* args) {
    unsigned int index = 0;
    if (!PyArg_ParseTuple(args, "|I", &index)) {
        return nullptr;
    }
    device::ZuboDevice* device = RequireDevice();
    if (device == nullptr) {
        return nullptr;
    }
    const device::AdapterInfo& adapter = device->GetAdapters().GetAdapter(index);
    return Py_BuildValue("(ss)", adapter.driverVersionText.c_str(), adapter.vendorName.c_str());
}

PyObject* GetDeviceRenderSystemName(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    device::ZuboDevice* device = RequireDevice();
    return device != nullptr ? PyString_FromString(device->GetAdapters().apiName.c_str()) : nullptr;
}

PyObject* IsRenderDeviceReady(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    device::ZuboDevice* device = RequireDevice();
    return device != nullptr ? PyBool_FromLong(device->GetDeviceState() == device::DeviceState::Ok) : nullptr;
}

PyObject* GetRendererFrameTime(PyObject*, PyObject* args) {
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    render::IRenderer* renderer = RequireRenderer();
    return renderer != nullptr ? PyFloat_FromDouble(renderer->GetFrameTime()) : nullptr;
}

PyMethodDef g_deviceFunctions[] = {
    {"set_render_mode", SetRendererMode, METH_VARARGS, nullptr},
    {"get_adapter_info", GetDeviceAdapterInfo, METH_VARARGS, nullptr},
    {"get_driver_info", GetDeviceDriverInfo, METH_VARARGS, nullptr},
    {"get_render_system_name", GetDeviceRenderSystemName, METH_VARARGS, nullptr},
    {"is_device_ready", IsRenderDeviceReady, METH_VARARGS, nullptr},
    {"set_d3d_mark", PassString<&render::IRenderer::SetPerfUserMark>, METH_VARARGS, nullptr},
    {"get_frametime", GetRendererFrameTime, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* DeviceFunctions() { return g_deviceFunctions; }

}  // namespace zubo::python::render_module
