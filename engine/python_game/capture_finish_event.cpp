/*
 * Calls the scripts' game.on_capture_finish without arguments, or does nothing when there is no
 * script host.
 */
#include "engine/python_game/capture_finish_event.h"

#include "engine/python_game/script_host.h"

namespace zubo::pyclient {

void CaptureFinish::operator()() const {
    if (python::IPython* host = ScriptHost())
        host->CallFunctionIfExists("game", "on_capture_finish", "", nullptr, "()");
}

}  // namespace zubo::pyclient
