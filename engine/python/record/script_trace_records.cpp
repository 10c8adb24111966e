#include "engine/python/record/script_trace_records.h"

#include <map>
#include <utility>

#include "engine/game/record_fields.h"
#include "engine/game/record_text.h"
#include "engine/utils/hashing.h"

namespace zubo::python {
namespace {

using TraceTable = std::map<uint32_t, std::map<uint32_t, std::string>>;

TraceTable& ReplayTraces() {
    static TraceTable traces;
    return traces;
}

bool TransferTrace(common::IRecordStream& stream, uint32_t& code, std::string& text) {
    return common::TransferU32(stream, code) && common::TransferSizedBytes(stream, text);
}

}  // namespace

bool PyRecordTraceData::Serialize(common::IRecordStream& stream) { return TransferTrace(stream, code, text); }

int32_t PyRecordTraceData::ToString(char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "PyRecordTraceData: record_type:%d\ndebug_string:\n%s",
                                    static_cast<int32_t>(code), text.c_str());
}

PyReplayTraceData::PyReplayTraceData(uint32_t code, std::string text) : code(code), text(std::move(text)) {
    ReplayTraces()[code][common::HashStdString(this->text)] = this->text;
}

common::IRecordData* PyReplayTraceData::Read(common::IRecordStream& stream) {
    uint32_t code = 0;
    std::string text;
    if (!TransferTrace(stream, code, text))
        return nullptr;
    return new PyReplayTraceData(code, std::move(text));
}

bool PyReplayTraceData::Serialize(common::IRecordStream& stream) { return TransferTrace(stream, code, text); }

int32_t PyReplayTraceData::ToString(char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "PyReplayTraceData: record_type:%d\ndebug_string:id:%d\n%s",
                                    static_cast<int32_t>(code), static_cast<int32_t>(common::HashStdString(text)),
                                    text.c_str());
}

const std::string* FindReplayTrace(uint32_t code, uint32_t traceId) {
    const TraceTable& traces = ReplayTraces();
    auto byCode = traces.find(code);
    if (byCode == traces.end())
        return nullptr;
    auto byId = byCode->second.find(traceId);
    return byId != byCode->second.end() ? &byId->second : nullptr;
}

}  // namespace zubo::python
