/*
 * Builds the script module and its player type, turns queued player events into calls of script
 * callbacks, and lets the players go at the end. A delivery takes the whole queue, finds each
 * event's player by instance id, picks the callback slot for the kind and builds the arguments.
 * Delivery and release take the interpreter lock themselves and do nothing when the interpreter is
 * not live. The recording functions do no work here and answer fixed values.
 */
#include "engine/plugins/qllive/qllive_script_module.h"

#include <Python.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/plugins/plugin_script_call.h"
#include "engine/plugins/qllive/message_library.h"
#include "engine/plugins/qllive/py_qllive_player.h"
#include "engine/plugins/qllive/qllive_docs.h"
#include "engine/plugins/qllive/qllive_events.h"
#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/binding/dyntex_module.h"
#include "engine/python/interpreter_access.h"
#include "engine/utils/log_front.h"

namespace zubo::qllive {

namespace {

using python::bind::NoTarget;
using python::bind::TargetFunction;

// The answer of start_record for any path; its help text lists the number as "not supported".
constexpr int kRecordNotSupported = -11;

// No result becomes 0, so a script cannot tell it from a result that is really 0.
int ControlMsg(NoTarget&, const char* message, int context) { return ControlMessage(message, context).value_or(0); }

std::optional<std::vector<std::string>> FetchMsg(NoTarget&) {
    std::vector<std::string> messages = FetchMessages();
    // Scripts get None rather than an empty list, so they must test the result before looping over
    // it.
    if (messages.empty()) {
        return std::nullopt;
    }
    return messages;
}

// The four bodies from here on each ignore the target, and Yes, No and Nothing serve several rows
// of the table below where a fixed answer is enough.
bool Yes(NoTarget&) { return true; }
bool No(NoTarget&) { return false; }
int StartRecord(NoTarget&, const char*) { return kRecordNotSupported; }
void Nothing(NoTarget&) {}

// The values are not used; a truth value that raises still fails the call.
PyObject* TakeTruth(PyObject* value) {
    if (PyObject_IsTrue(value) < 0) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* SetRecordConf(NoTarget&, int, PyObject* audioEnable) { return TakeTruth(audioEnable); }
PyObject* SetRecordLogEnable(NoTarget&, PyObject* enable) { return TakeTruth(enable); }

PyMethodDef* ModuleFunctions() {
    // Static because Python keeps pointers into this table for as long as the functions exist.
    // Each format string must agree with its function's parameters: "si" goes with a const char*
    // and an int, "iO" with an int and an object. The end row has to stay last, since Python reads
    // until it.
    static PyMethodDef functions[] = {
        TargetFunction<"control_msg", "si", NoTarget, &ControlMsg>(docs::Of("control_msg")),
        TargetFunction<"fetch_msg", "", NoTarget, &FetchMsg>(docs::Of("fetch_msg")),
        TargetFunction<"support_faster_replay", "", NoTarget, &Yes>(docs::Of("support_faster_replay")),
        TargetFunction<"support_hardware_decoder", "", NoTarget, &No>(docs::Of("support_hardware_decoder")),
        TargetFunction<"start_record", "s", NoTarget, &StartRecord>(docs::Of("start_record")),
        TargetFunction<"stop_record", "", NoTarget, &Nothing>(docs::Of("stop_record")),
        TargetFunction<"setup_record", "", NoTarget, &Nothing>(docs::Of("setup_record")),
        TargetFunction<"set_record_conf", "iO", NoTarget, &SetRecordConf>(docs::Of("set_record_conf")),
        TargetFunction<"set_record_log_enable", "O", NoTarget, &SetRecordLogEnable>(docs::Of("set_record_log_enable")),
        TargetFunction<"is_recording", "", NoTarget, &No>(docs::Of("is_recording")),
        TargetFunction<"is_record_supported", "", NoTarget, &No>(docs::Of("is_record_supported")),
        python::bind::kEndOfTable,
    };
    return functions;
}

// A new reference, or null with the exception set. The size is passed along, so zero bytes inside
// the text survive.
PyObject* Text(const std::string& text) {
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// A new list, or null with the exception set. If the third of five names fails, clearing the list
// releases the two strings already in it; the three slots still empty are skipped.
PyObject* Names(const std::vector<std::string>& names) {
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(names.size()));
    for (size_t i = 0; list != nullptr && i < names.size(); ++i) {
        PyObject* name = Text(names[i]);
        if (name == nullptr) {
            Py_CLEAR(list);
            break;
        }
        // PyList_SET_ITEM takes over the reference, so the name must not be released here.
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), name);
    }
    return list;
}

// The arguments the event's callback gets after the player; null with the exception set.
PyObject* Arguments(PyObject* player, const QLLiveEvent& event) {
    switch (event.kind) {
        case QLLIVE_EVENT_GET_VBR_LIST: {
            const auto* list = dynamic_cast<const QLLiveGetVbrListEventParam*>(event.payload.get());
            if (list == nullptr) {
                return nullptr;
            }
            PyObject* names = Names(list->vbrList);
            PyObject* arguments =
                names != nullptr ? Py_BuildValue("(OsO)", player, list->currentVbr.c_str(), names) : nullptr;
            // "O" in the format gave the tuple its own reference to the list, so this one is
            // dropped whether or not the tuple was built.
            Py_XDECREF(names);
            return arguments;
        }
        case QLLIVE_EVENT_REPORT_STAT: {
            const auto* stat = dynamic_cast<const QLLiveReportStatEventParam*>(event.payload.get());
            return stat != nullptr ? Py_BuildValue("(Os)", player, stat->url.c_str()) : nullptr;
        }
        case QLLIVE_EVENT_FREE_FLOW: {
            const auto* flow = dynamic_cast<const QLLiveFreeFlowEventParam*>(event.payload.get());
            return flow != nullptr ? Py_BuildValue("(OO)", player, flow->flag ? Py_True : Py_False) : nullptr;
        }
        default:
            // Error, video ready, video complete and seek complete carry nothing but the player.
            return Py_BuildValue("(O)", player);
    }
}

// The callback slot of an event kind; kCount for a kind no callback takes.
PlayerCallback CallbackOf(int32_t kind) {
    switch (kind) {
        case QLLIVE_EVENT_GET_VBR_LIST:
            return PlayerCallback::kGetVbrList;
        case QLLIVE_EVENT_ERROR:
            return PlayerCallback::kError;
        case QLLIVE_EVENT_VIDEO_READY:
            return PlayerCallback::kVideoReady;
        case QLLIVE_EVENT_VIDEO_COMPLETE:
            return PlayerCallback::kVideoComplete;
        case QLLIVE_EVENT_REPORT_STAT:
            return PlayerCallback::kReportStat;
        case QLLIVE_EVENT_SEEK_COMPLETE:
            return PlayerCallback::kSeekComplete;
        case QLLIVE_EVENT_FREE_FLOW:
            return PlayerCallback::kFreeFlow;
        default:
            return PlayerCallback::kCount;
    }
}

void Deliver(const QLLiveEvent& event) {
    PlayerObject* object = event.payload != nullptr ? FindPlayer(event.payload->instanceId) : nullptr;
    const PlayerCallback which = CallbackOf(event.kind);
    // kCount is no slot and must be ruled out before it is used as an index. An event whose player
    // is gone ends here as well.
    if (object == nullptr || which == PlayerCallback::kCount) {
        return;
    }
    PyObject* callback = object->callbacks[static_cast<size_t>(which)];
    if (callback == nullptr) {
        return;
    }
    // The callback may drop the last reference to its player.
    auto* player = reinterpret_cast<PyObject*>(object);
    Py_INCREF(player);
    plugins::CallScriptCallback(callback, Arguments(player, event));
    Py_DECREF(player);
}

}  // namespace

bool SetUpQLLiveScriptSide() {
    python::InitDyntexModule();
    PyObject* module = python::bind::CreateModule({"qllive", "zubo qllive module", ModuleFunctions()});
    if (module == nullptr) {
        return false;
    }
    PyTypeObject* type = ReadyPlayerType();
    if (type == nullptr) {
        return false;
    }
    // PyModule_AddObject takes over one reference when it succeeds; the extra one leaves the
    // type's own reference in place.
    Py_INCREF(type);
    return PyModule_AddObject(module, "player", reinterpret_cast<PyObject*>(type)) == 0;
}

void DeliverQLLiveEvents() {
    const python::InterpreterLockScope lock;
    // Leaving before TakeEvents keeps the events in the queue.
    if (!lock.IsLive()) {
        return;
    }
    // The loop runs over a list already taken, so an event posted by a callback waits for the next
    // delivery.
    for (const QLLiveEvent& event : TakeEvents()) {
        common::LogMessage(0, "Process QLLive Event %d", event.kind);
        Deliver(event);
    }
}

void ReleaseQLLivePlayers() {
    const python::InterpreterLockScope lock;
    if (!lock.IsLive()) {
        return;
    }
    // Every player is held first: dropping one's callbacks may let another one go.
    for (PyObject* player : TakePlayers()) {
        DropProviderAndCallbacks(reinterpret_cast<PlayerObject*>(player));
        // Gives up the reference that came with TakePlayers. This may destroy the player, which by
        // now has no callbacks or provider left.
        Py_DECREF(player);
    }
}

}  // namespace zubo::qllive
