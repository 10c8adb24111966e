#include "engine/python/record/script_value_records.h"

#include <array>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/game/record_fields.h"
#include "engine/game/record_text.h"
#include "engine/python/record/record_context.h"
#include "engine/python/record/script_trace_records.h"
#include "engine/python/script_stack.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

// Integer and flag values are made from 32-bit values, so the conversion back is exact; anything
// else a double could hold is cut to the field rather than overflowing it.
int32_t IntegerOf(double value) {
    if (!(value >= INT32_MIN && value <= INT32_MAX))
        return 0;
    return static_cast<int32_t>(value);
}

template <typename Value>
struct CodeQueue {
    std::deque<Value> values;
    std::deque<uint32_t> traceIds;
};

template <typename Traits>
CodeQueue<typename Traits::Value>& QueueOf(uint32_t code) {
    static std::array<CodeQueue<typename Traits::Value>, kHookedFunctions.size()> queues;
    return queues[code - game::kRecordKindScriptValueFirst];
}

template <typename Traits>
bool TransferValue(common::IRecordStream& stream, ScriptValueKind kind, uint32_t& traceId,
                   typename Traits::Value& value) {
    if (IsRecordTraceOn() && !common::TransferU32(stream, traceId))
        return false;
    return Traits::Transfer(stream, kind, value);
}

// The recorded stack differs from the current one: both are logged, the value still serves.
void ReportTraceMismatch(const HookedFunction& function, uint32_t recordedId, uint32_t currentId) {
    common::LogError("Invalid python trace call at frame #%d, code:%d module:%s.%s old_id:%d new_id:%d",
                     GetRecordFrameCount(), static_cast<int32_t>(function.code), function.module, function.path,
                     static_cast<int32_t>(recordedId), static_cast<int32_t>(currentId));
    const std::string* old = FindReplayTrace(function.code, recordedId);
    common::LogError("Old trace:%s", old != nullptr ? old->c_str() : "");
    LogScriptCallStack();
}

}  // namespace

bool NumberValueTraits::Transfer(common::IRecordStream& stream, ScriptValueKind kind, Value& value) {
    if (kind == ScriptValueKind::kFlag) {
        uint8_t flag = value != 0.0 ? 1 : 0;
        if (!common::TransferU8(stream, flag))
            return false;
        value = flag != 0 ? 1.0 : 0.0;
        return true;
    }
    if (kind == ScriptValueKind::kInteger) {
        int32_t integer = IntegerOf(value);
        if (!common::TransferI32(stream, integer))
            return false;
        value = integer;
        return true;
    }
    return common::TransferF64(stream, value);
}

int32_t NumberValueTraits::DescribeRecord(const HookedFunction& function, const Value& value, char* buffer,
                                          size_t size) {
    const auto code = static_cast<int32_t>(function.code);
    switch (function.kind) {
        case ScriptValueKind::kInteger:
            return common::FormatRecordText(buffer, size, "PyNumRecordData: module:%d.%s.%s value(int): %d", code,
                                            function.module, function.path, IntegerOf(value));
        case ScriptValueKind::kFlag:
            return common::FormatRecordText(buffer, size, "PyNumRecordData: module:%d.%s.%s value(bool): %d", code,
                                            function.module, function.path, IntegerOf(value));
        default:
            return common::FormatRecordText(buffer, size, "PyNumRecordData: module:%d.%s.%s value(double): %.2lf", code,
                                            function.module, function.path, value);
    }
}

int32_t NumberValueTraits::DescribeReplay(const HookedFunction& function, const Value& value, uint32_t traceId,
                                          char* buffer, size_t size) {
    const auto code = static_cast<int32_t>(function.code);
    const auto id = static_cast<int32_t>(traceId);
    switch (function.kind) {
        case ScriptValueKind::kInteger:
            return common::FormatRecordText(buffer, size,
                                            "PyNumReplayData: module:%d.%s.%s value(int): %d py_trace_id:%d", code,
                                            function.module, function.path, IntegerOf(value), id);
        case ScriptValueKind::kFlag:
            return common::FormatRecordText(buffer, size,
                                            "PyNumReplayData: module:%d.%s.%s value(bool): %d py_trace_id:%d", code,
                                            function.module, function.path, IntegerOf(value), id);
        default:
            return common::FormatRecordText(buffer, size,
                                            "PyNumReplayData: module:%d.%s.%s value(double): %.2lf py_trace_id:%d",
                                            code, function.module, function.path, value, id);
    }
}

bool StringValueTraits::Transfer(common::IRecordStream& stream, ScriptValueKind, Value& value) {
    return common::TransferSizedBytes(stream, value);
}

int32_t StringValueTraits::DescribeRecord(const HookedFunction& function, const Value& value, char* buffer,
                                          size_t size) {
    return common::FormatRecordText(buffer, size, "PyStrRecordData: module:%d.%s.%s value: %s ",
                                    static_cast<int32_t>(function.code), function.module, function.path, value.c_str());
}

int32_t StringValueTraits::DescribeReplay(const HookedFunction& function, const Value& value, uint32_t traceId,
                                          char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "PyStrReplayData: module:%d.%s.%s value: %s m_py_trace_id:%d",
                                    static_cast<int32_t>(function.code), function.module, function.path, value.c_str(),
                                    static_cast<int32_t>(traceId));
}

bool TimeValueTraits::Transfer(common::IRecordStream& stream, ScriptValueKind, Value& value) {
    Value moved = value;
    for (int32_t& field : moved) {
        if (!common::TransferI32(stream, field))
            return false;
    }
    value = moved;
    return true;
}

int32_t TimeValueTraits::DescribeRecord(const HookedFunction& function, const Value& value, char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "PyTmRecordData: module:%d.%s.%s value:%s",
                                    static_cast<int32_t>(function.code), function.module, function.path,
                                    AsctimeText(value).c_str());
}

int32_t TimeValueTraits::DescribeReplay(const HookedFunction& function, const Value& value, uint32_t traceId,
                                        char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "PyTmReplayData: module:%d.%s.%s value: %s py_trace_id: %d",
                                    static_cast<int32_t>(function.code), function.module, function.path,
                                    AsctimeText(value).c_str(), static_cast<int32_t>(traceId));
}

template <typename Traits>
ScriptValueRecord<Traits>::ScriptValueRecord(uint32_t code, Value value, uint32_t traceId)
    : function(*FindHookedFunction(code)), value(std::move(value)), traceId(traceId) {}

template <typename Traits>
bool ScriptValueRecord<Traits>::Serialize(common::IRecordStream& stream) {
    return TransferValue<Traits>(stream, function.kind, traceId, value);
}

template <typename Traits>
int32_t ScriptValueRecord<Traits>::Apply(intptr_t target) {
    if (target != 0)
        *reinterpret_cast<Value*>(target) = value;
    return 0;
}

template <typename Traits>
int32_t ScriptValueRecord<Traits>::ToString(char* buffer, size_t size) {
    return Traits::DescribeRecord(function, value, buffer, size);
}

template <typename Traits>
ScriptValueReplay<Traits>::ScriptValueReplay(uint32_t code, Value value, uint32_t traceId)
    : function(*FindHookedFunction(code)), value(std::move(value)), traceId(traceId) {}

template <typename Traits>
common::IRecordData* ScriptValueReplay<Traits>::Read(uint32_t code, common::IRecordStream& stream) {
    const HookedFunction* function = FindHookedFunction(code);
    if (function == nullptr)
        return nullptr;
    uint32_t traceId = 0;
    Value value{};
    if (!TransferValue<Traits>(stream, function->kind, traceId, value))
        return nullptr;
    return new ScriptValueReplay(code, std::move(value), traceId);
}

template <typename Traits>
int32_t ScriptValueReplay<Traits>::TakeValue(uint32_t code, Value& out) {
    const HookedFunction* function = FindHookedFunction(code);
    if (function == nullptr) {
        out = Value{};
        return 1;
    }
    common::LogMessage(kTraceLevel, "%s.%s", function->module, function->path);
    auto& queue = QueueOf<Traits>(code);
    if (queue.values.empty()) {
        common::LogError("Invalid simulation at frame #%d, code:%d module:%s.%s", GetRecordFrameCount(),
                         static_cast<int32_t>(code), function->module, function->path);
        LogScriptCallStack();
        out = Value{};
        return 1;
    }
    out = std::move(queue.values.front());
    queue.values.pop_front();
    if (IsRecordTraceOn()) {
        uint32_t recordedId = 0;
        if (!queue.traceIds.empty()) {
            recordedId = queue.traceIds.front();
            queue.traceIds.pop_front();
        }
        const uint32_t currentId = common::HashStdString(ScriptCallStackText());
        if (recordedId != currentId)
            ReportTraceMismatch(*function, recordedId, currentId);
    }
    return 0;
}

template <typename Traits>
void ScriptValueReplay<Traits>::CheckMissed(uint32_t code) {
    const HookedFunction* function = FindHookedFunction(code);
    if (function == nullptr)
        return;
    auto& queue = QueueOf<Traits>(code);
    const int32_t frame = GetRecordFrameCount();
    if (queue.values.empty() || frame <= 0)
        return;
    common::LogError("%s Data missed (%d batches) at frame #%d for record #%x! Name:%s.%s", Traits::kReplayName,
                     static_cast<int32_t>(queue.values.size()), frame, code, function->module, function->path);
    queue.values.clear();
    queue.traceIds.clear();
}

template <typename Traits>
size_t ScriptValueReplay<Traits>::GetQueuedCount(uint32_t code) {
    return FindHookedFunction(code) != nullptr ? QueueOf<Traits>(code).values.size() : 0;
}

template <typename Traits>
bool ScriptValueReplay<Traits>::Serialize(common::IRecordStream& stream) {
    return TransferValue<Traits>(stream, function.kind, traceId, value);
}

template <typename Traits>
int32_t ScriptValueReplay<Traits>::Apply(intptr_t target) {
    if (target != 0)
        return TakeValue(function.code, *reinterpret_cast<Value*>(target));
    common::LogMessage(kTraceLevel, "Prepare %s.%s", function.module, function.path);
    auto& queue = QueueOf<Traits>(function.code);
    queue.values.push_back(value);
    if (IsRecordTraceOn())
        queue.traceIds.push_back(traceId);
    return 0;
}

template <typename Traits>
int32_t ScriptValueReplay<Traits>::ToString(char* buffer, size_t size) {
    return Traits::DescribeReplay(function, value, traceId, buffer, size);
}

template class ScriptValueRecord<NumberValueTraits>;
template class ScriptValueRecord<StringValueTraits>;
template class ScriptValueRecord<TimeValueTraits>;
template class ScriptValueReplay<NumberValueTraits>;
template class ScriptValueReplay<StringValueTraits>;
template class ScriptValueReplay<TimeValueTraits>;

common::IRecordData* ReadScriptValue(uint32_t code, common::IRecordStream& stream) {
    const HookedFunction* function = FindHookedFunction(code);
    if (function == nullptr)
        return nullptr;
    switch (function->kind) {
        case ScriptValueKind::kString:
            return PyStrReplayData::Read(code, stream);
        case ScriptValueKind::kTime:
            return PyTmReplayData::Read(code, stream);
        default:
            return PyNumReplayData::Read(code, stream);
    }
}

void CheckMissedScriptValues(uint32_t code) {
    const HookedFunction* function = FindHookedFunction(code);
    if (function == nullptr)
        return;
    switch (function->kind) {
        case ScriptValueKind::kString:
            PyStrReplayData::CheckMissed(code);
            break;
        case ScriptValueKind::kTime:
            PyTmReplayData::CheckMissed(code);
            break;
        default:
            PyNumReplayData::CheckMissed(code);
            break;
    }
}

}  // namespace zubo::python
