#include "engine/python/binding/game3d/game3d_timers.h"

#include <Python.h>

#include <cstdint>
#include <map>

#include "engine/game/i_event.h"
#include "engine/game/i_game.h"
#include "engine/python/binding/game3d/game3d_engine.h"
#include "engine/python/binding/game3d/game3d_function_tables.h"
#include "engine/python/delay_event.h"
#include "engine/python/py_callback.h"
#include "engine/python/timer_event.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::python::game3d {
namespace {

using ScriptTimer = utils::TimerEvent<PyCallback>;
using ScriptDelay = utils::DelayEvent<PyCallback>;

// Ids up to this one are the scripts' own; automatic ids start after it.
constexpr int32_t kLastExplicitTimerId = 63;

std::map<uint32_t, ScriptTimer*> g_timers;
uint32_t g_nextTimerId = kLastExplicitTimerId + 1;

ScriptTimer* FindTimer(int32_t id) {
    auto found = g_timers.find(static_cast<uint32_t>(id));
    return found != g_timers.end() ? found->second : nullptr;
}

void AddTimer(game::IGame* game, uint32_t id, float interval, PyObject* callable) {
    auto* timer = new ScriptTimer(interval, PyCallback(callable, nullptr, nullptr));
    g_timers[id] = timer;
    game->PostEvent(timer);
}

PyObject* RegisterTimer(PyObject*, PyObject* args) {
    float interval = 0.0f;
    PyObject* callable = nullptr;
    if (PyTuple_Size(args) < 3) {
        if (!PyArg_ParseTuple(args, "fO", &interval, &callable)) {
            return nullptr;
        }
        game::IGame* game = RequireGame();
        if (game == nullptr) {
            return nullptr;
        }
        const uint32_t id = g_nextTimerId++;
        AddTimer(game, id, interval, callable);
        return PyInt_FromLong(static_cast<long>(id));
    }
    int32_t id = 0;
    if (!PyArg_ParseTuple(args, "ifO", &id, &interval, &callable)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    // Ids below 0 would collide with the automatic ones once read unsigned.
    if (id >= 0 && id <= kLastExplicitTimerId && FindTimer(id) == nullptr) {
        AddTimer(game, static_cast<uint32_t>(id), interval, callable);
    }
    Py_RETURN_NONE;
}

PyObject* UnregisterTimer(PyObject*, PyObject* args) {
    int32_t id = 0;
    if (!PyArg_ParseTuple(args, "i", &id)) {
        return nullptr;
    }
    if (ScriptTimer* timer = FindTimer(id)) {
        game::IGame* game = RequireGame();
        if (game == nullptr) {
            return nullptr;
        }
        timer->SetActive(false);
        g_timers.erase(static_cast<uint32_t>(id));
        game->RemoveEvent(timer);
    }
    Py_RETURN_NONE;
}

PyObject* ActivateTimer(PyObject*, PyObject* args) {
    int32_t id = 0;
    unsigned char active = 0;
    if (!PyArg_ParseTuple(args, "ib", &id, &active)) {
        return nullptr;
    }
    if (ScriptTimer* timer = FindTimer(id)) {
        timer->SetActive(active != 0);
    }
    Py_RETURN_NONE;
}

PyObject* DelayExec(PyObject*, PyObject* args) {
    float time = 0.0f;
    PyObject* callable = nullptr;
    PyObject* arguments = nullptr;
    unsigned char scaled = 0;
    if (!PyArg_ParseTuple(args, "fO|Ob", &time, &callable, &arguments, &scaled)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    if (arguments == Py_None) {
        arguments = nullptr;
    }
    auto* delay = new ScriptDelay(time, scaled != 0, PyCallback(callable, arguments, nullptr));
    game->PostEvent(delay);
    return PyInt_FromSize_t(delay->GetId());
}

PyObject* SetDelayTimeScale(PyObject*, PyObject* args) {
    unsigned int id = 0;
    float scale = 0.0f;
    if (!PyArg_ParseTuple(args, "If", &id, &scale)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    // Only delayed calls take a scale, and each keeps its own when given 0 or less.
    if (common::IEvent* event = game->GetEventById(id)) {
        event->SetDelay(scale);
    }
    Py_RETURN_NONE;
}

PyObject* CancelDelayExec(PyObject*, PyObject* args) {
    unsigned int id = 0;
    if (!PyArg_ParseTuple(args, "I", &id)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    // A timer cancelled this way must leave the table too, or unregistering it later would
    // reach a destroyed event.
    for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
        if (it->second->GetId() == id) {
            g_timers.erase(it);
            break;
        }
    }
    game->RemoveEventById(id);
    Py_RETURN_NONE;
}

PyObject* CancelAllDelayExec(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    g_timers.clear();
    game->RemoveAllEvents();
    Py_RETURN_NONE;
}

PyObject* SetDelayExecSpeedRate(PyObject*, PyObject* args) {
    float rate = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &rate)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->SetGameSpeed(rate);
    Py_RETURN_NONE;
}

PyObject* SetGlobalSpeedRate(PyObject*, PyObject* args) {
    float speed = 0.0f;
    int32_t index = 0;
    if (!PyArg_ParseTuple(args, "f|i", &speed, &index)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->SetTimeScale(speed, index);
    Py_RETURN_NONE;
}

PyObject* GetGlobalSpeedRate(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    return game != nullptr ? PyFloat_FromDouble(game->GetTimeScale()) : nullptr;
}

PyObject* SetFrameRate(PyObject*, PyObject* args) {
    int32_t fps = 0;
    if (!PyArg_ParseTuple(args, "i", &fps)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    return game != nullptr ? PyBool_FromLong(game->SetFrameRate(fps)) : nullptr;
}

PyObject* GetFrameRate(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    return game != nullptr ? PyInt_FromLong(game->GetFrameRate()) : nullptr;
}

PyObject* SetSleepFrame(PyObject*, PyObject* args) {
    int32_t frames = 0;
    if (!PyArg_ParseTuple(args, "i", &frames)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    return game != nullptr ? PyBool_FromLong(game->SetRenderInterval(frames)) : nullptr;
}

PyObject* SetSceneDeltaTime(PyObject*, PyObject* args) {
    float time = 0.0f;
    if (!PyArg_ParseTuple(args, "f", &time)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->NotifyFrameListeners(time);
    Py_RETURN_NONE;
}

// The display paces the frames only on other platforms.
PyObject* SetFrameInterval(PyObject*, PyObject* args) {
    int32_t interval = 0;
    if (!PyArg_ParseTuple(args, "i", &interval)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* GetFrameDeltaTime(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    return game != nullptr ? PyFloat_FromDouble(game->GetFrameInterval()) : nullptr;
}

PyObject* GetFrameCount(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    return game != nullptr ? PyInt_FromLong(game->GetFrameCount()) : nullptr;
}

PyObject* GetRenderFrameCount(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    return game != nullptr ? PyInt_FromLong(game->GetRenderFrameCount()) : nullptr;
}

PyObject* SetPausedExitTime(PyObject*, PyObject* args) {
    int32_t seconds = 0;
    if (!PyArg_ParseTuple(args, "i", &seconds)) {
        return nullptr;
    }
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    game->SetRunLimit(seconds);
    Py_RETURN_NONE;
}

PyObject* DumpAllEvents(PyObject*, PyObject*) {
    game::IGame* game = RequireGame();
    if (game == nullptr) {
        return nullptr;
    }
    utils::XmlDocHandle document;
    if (!document.NewDocument("Zubo")) {
        return PyString_FromString("");
    }
    game->DumpEvents(document.Get());
    const char* text = document->ToText();
    return PyString_FromString(text != nullptr ? text : "");
}

PyMethodDef kTimerFunctions[] = {
    {"register_timer", RegisterTimer, METH_VARARGS, nullptr},
    {"unregister_timer", UnregisterTimer, METH_VARARGS, nullptr},
    {"activate_timer", ActivateTimer, METH_VARARGS, nullptr},
    {"delay_exec", DelayExec, METH_VARARGS, nullptr},
    {"set_delay_time_scale", SetDelayTimeScale, METH_VARARGS, nullptr},
    {"cancel_delay_exec", CancelDelayExec, METH_VARARGS, nullptr},
    {"cancel_all_delay_exec", CancelAllDelayExec, METH_NOARGS, nullptr},
    {"set_delay_exec_speed_rate", SetDelayExecSpeedRate, METH_VARARGS, nullptr},
    {"set_global_speed_rate", SetGlobalSpeedRate, METH_VARARGS, nullptr},
    {"get_global_speed_rate", GetGlobalSpeedRate, METH_NOARGS, nullptr},
    {"set_frame_rate", SetFrameRate, METH_VARARGS, nullptr},
    {"get_frame_rate", GetFrameRate, METH_NOARGS, nullptr},
    {"set_sleep_frame", SetSleepFrame, METH_VARARGS, nullptr},
    {"set_scene_delta_time", SetSceneDeltaTime, METH_VARARGS, nullptr},
    {"set_frame_interval", SetFrameInterval, METH_VARARGS, nullptr},
    {"get_frame_delta_time", GetFrameDeltaTime, METH_NOARGS, nullptr},
    {"get_frame_count", GetFrameCount, METH_NOARGS, nullptr},
    {"get_render_frame_count", GetRenderFrameCount, METH_NOARGS, nullptr},
    {"set_paused_exit_time", SetPausedExitTime, METH_VARARGS, nullptr},
    {"dump_all_events", DumpAllEvents, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

void ClearTimerTable() {
    g_timers.clear();
    g_nextTimerId = kLastExplicitTimerId + 1;
}

const PyMethodDef* TimerFunctions() { return kTimerFunctions; }

}  // namespace zubo::python::game3d
