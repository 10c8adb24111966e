/*
 * Forwards device loss and recovery to the render module's on_device_lost and on_device_restored;
 * without a script host both do nothing.
 */
#include "engine/python_game/py_device_callback.h"

#include "engine/python_game/script_host.h"

namespace zubo::pyclient {

void PyDeviceCallback::OnDeviceLost() {
    if (python::IPython* host = ScriptHost())
        host->CallFunctionIfExists("render", "on_device_lost", "", nullptr, "()");
}

void PyDeviceCallback::OnDeviceRestored() {
    if (python::IPython* host = ScriptHost())
        host->CallFunctionIfExists("render", "on_device_restored", "", nullptr, "()");
}

}  // namespace zubo::pyclient
