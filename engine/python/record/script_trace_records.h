#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/game/i_record_data.h"

namespace zubo::python {

// The log level of the trace lines written for hooked calls.
inline constexpr int32_t kTraceLevel = -10;

// Kind 0x1FF while recording: the text of a script call stack, written once per distinct stack
// and value code so that a replay can show where a value was first asked for.
class PyRecordTraceData final : public common::IRecordData {
public:
    PyRecordTraceData(uint32_t code, std::string text) : code(code), text(std::move(text)) {}

    void Release() override { delete this; }
    bool Serialize(common::IRecordStream& stream) override;
    int32_t Apply(intptr_t) override { return 0; }
    int32_t ToString(char* buffer, size_t size) override;

private:
    uint32_t code;
    std::string text;
};

// Kind 0x1FF read back: made, it files its text under its value code and the text's hash, where
// the replay's trace check finds it.
class PyReplayTraceData final : public common::IRecordData {
public:
    PyReplayTraceData(uint32_t code, std::string text);

    // The factory; null when the read fails.
    static common::IRecordData* Read(common::IRecordStream& stream);

    void Release() override { delete this; }
    bool Serialize(common::IRecordStream& stream) override;
    int32_t Apply(intptr_t) override { return 0; }
    int32_t ToString(char* buffer, size_t size) override;

private:
    uint32_t code;
    std::string text;
};

// The filed trace text of a value code and trace id; null when none was read.
const std::string* FindReplayTrace(uint32_t code, uint32_t traceId);

}  // namespace zubo::python
