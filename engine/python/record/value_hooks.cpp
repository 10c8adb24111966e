#include "engine/python/record/value_hooks.h"

#include <Python.h>

#include <array>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/game/record_kinds.h"
#include "engine/python/record/hook_method.h"
#include "engine/python/record/record_context.h"
#include "engine/python/record/script_trace_records.h"
#include "engine/python/record/script_value_records.h"
#include "engine/python/script_stack.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

std::array<HookRecord, kHookTableSize> g_hooks;
std::array<std::unordered_set<uint32_t>, kHookTableSize> g_recordedTraces;

// The low 32 bits of a script integer, as the record holds it; false for other objects.
bool Integer32Of(PyObject* result, int32_t& value) {
    if (PyInt_Check(result)) {
        value = static_cast<int32_t>(static_cast<uint32_t>(PyInt_AS_LONG(result)));
        return true;
    }
    if (PyLong_Check(result)) {
        value = static_cast<int32_t>(static_cast<uint32_t>(PyLong_AsUnsignedLongLongMask(result)));
        return !PyErr_Occurred();
    }
    return false;
}

// Hands the value over, with the call stack's trace text the first time that stack is seen.
template <typename Record>
void RecordValue(size_t index, typename Record::Value value) {
    game::IEventRecorder* recorder = GetRecorder();
    if (recorder == nullptr)
        return;
    const uint32_t code = kHookedFunctions[index].code;
    uint32_t traceId = 0;
    if (recorder->IsTraceEnabled()) {
        std::string text = ScriptCallStackText();
        traceId = common::HashStdString(text);
        if (g_recordedTraces[index].insert(traceId).second)
            recorder->Record(game::kRecordKindScriptTrace, new PyRecordTraceData(code, std::move(text)), 0);
    }
    recorder->Record(code, new Record(code, std::move(value), traceId), 0);
}

// Records the result and answers what the caller gets: the result itself, except for integers
// past 32 bits, which come back cut to the recorded value so that a replay returns the same.
PyObject* RecordResult(size_t index, PyObject* result) {
    switch (kHookedFunctions[index].kind) {
        case ScriptValueKind::kFloat: {
            const double value = PyFloat_AsDouble(result);
            if (value == -1.0 && PyErr_Occurred() != nullptr)
                break;
            RecordValue<PyNumRecordData>(index, value);
            return result;
        }
        case ScriptValueKind::kInteger: {
            int32_t value = 0;
            if (!Integer32Of(result, value))
                break;
            RecordValue<PyNumRecordData>(index, value);
            if (PyInt_Check(result) && PyInt_AS_LONG(result) == value)
                return result;
            Py_DECREF(result);
            return PyInt_FromLong(value);
        }
        case ScriptValueKind::kFlag:
            RecordValue<PyNumRecordData>(index, result == Py_True ? 1.0 : 0.0);
            return result;
        case ScriptValueKind::kString:
            if (!PyString_Check(result))
                break;
            RecordValue<PyStrRecordData>(index, std::string(PyString_AS_STRING(result), PyString_GET_SIZE(result)));
            return result;
        case ScriptValueKind::kTime: {
            TimeFields fields{};
            if (!TimeFieldsFromScript(result, fields))
                break;
            RecordValue<PyTmRecordData>(index, fields);
            return result;
        }
    }
    // A value the record cannot hold goes unrecorded.
    PyErr_Clear();
    return result;
}

PyObject* RecordCall(size_t index, PyObject* self, PyObject* arguments) {
    PyObject* result = CallSavedFunction(self, arguments, nullptr, g_hooks[index]);
    if (result == nullptr)
        return nullptr;
    const HookedFunction& function = kHookedFunctions[index];
    common::LogMessage(kTraceLevel, "%s.%s", function.module, function.path);
    if (!ArgumentConditionHolds(function.argumentCondition, arguments))
        return result;
    return RecordResult(index, result);
}

// The recorded value as a new script object; null when none is queued (or making it failed, with
// a script error set).
PyObject* ReplayedResult(size_t index, bool& delivered) {
    const HookedFunction& function = kHookedFunctions[index];
    delivered = false;
    switch (function.kind) {
        case ScriptValueKind::kString: {
            std::string value;
            if (PyStrReplayData::TakeValue(function.code, value) != 0)
                return nullptr;
            delivered = true;
            return PyString_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size()));
        }
        case ScriptValueKind::kTime: {
            TimeFields value{};
            if (PyTmReplayData::TakeValue(function.code, value) != 0)
                return nullptr;
            delivered = true;
            return ScriptTimeFromFields(value);
        }
        default: {
            double value = 0.0;
            if (PyNumReplayData::TakeValue(function.code, value) != 0)
                return nullptr;
            delivered = true;
            if (function.kind == ScriptValueKind::kFloat)
                return PyFloat_FromDouble(value);
            if (function.kind == ScriptValueKind::kFlag)
                return PyBool_FromLong(value != 0.0);
            return PyInt_FromLong(static_cast<int32_t>(value));
        }
    }
}

PyObject* ReplayCall(size_t index, PyObject* self, PyObject* arguments) {
    if (ArgumentConditionHolds(kHookedFunctions[index].argumentCondition, arguments)) {
        bool delivered = false;
        PyObject* result = ReplayedResult(index, delivered);
        if (delivered)
            return result;
    }
    return CallSavedFunction(self, arguments, nullptr, g_hooks[index]);
}

template <size_t I>
PyObject* RecordCallAt(PyObject* self, PyObject* arguments) {
    return RecordCall(I, self, arguments);
}

template <size_t I>
PyObject* ReplayCallAt(PyObject* self, PyObject* arguments) {
    return ReplayCall(I, self, arguments);
}

template <size_t I>
void HookRecordAt() {
    HookMethod(kHookedFunctions[I].module, kHookedFunctions[I].path, &RecordCallAt<I>, false, g_hooks[I]);
}

template <size_t I>
void HookReplayAt() {
    HookMethod(kHookedFunctions[I].module, kHookedFunctions[I].path, &ReplayCallAt<I>, false, g_hooks[I]);
}

template <size_t I>
common::IRecordData* ReadValueAt(common::IRecordStream& stream) {
    return ReadScriptValue(kHookedFunctions[I].code, stream);
}

template <size_t I>
void CheckMissedAt() {
    CheckMissedScriptValues(kHookedFunctions[I].code);
}

template <size_t... I>
constexpr std::array<game::RecordFactoryEntry, kHookTableSize> MakeRecordTable(std::index_sequence<I...>) {
    return {{{kHookedFunctions[I].code, nullptr, &HookRecordAt<I>, nullptr}...}};
}

template <size_t... I>
constexpr std::array<game::RecordFactoryEntry, kHookTableSize> MakeReplayTable(std::index_sequence<I...>) {
    return {{{kHookedFunctions[I].code, &ReadValueAt<I>, &HookReplayAt<I>, &CheckMissedAt<I>}...}};
}

constexpr auto kRecordTable = MakeRecordTable(std::make_index_sequence<kHookTableSize>());
constexpr auto kReplayTable = MakeReplayTable(std::make_index_sequence<kHookTableSize>());

}  // namespace

const game::RecordFactoryEntry* GetRecordHookTable() { return kRecordTable.data(); }

const game::RecordFactoryEntry* GetReplayHookTable() { return kReplayTable.data(); }

void ForgetRecordedTraces() {
    for (auto& traces : g_recordedTraces)
        traces.clear();
}

}  // namespace zubo::python
