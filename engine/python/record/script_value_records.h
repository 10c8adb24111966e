#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game/i_record_data.h"
#include "engine/python/record/hooked_functions.h"
#include "engine/python/record/script_time_fields.h"

namespace zubo::python {

// Float, integer and flag values: a double holds each exactly.
struct NumberValueTraits {
    using Value = double;
    static constexpr const char* kReplayName = "PyNumReplayData";
    static bool Transfer(common::IRecordStream& stream, ScriptValueKind kind, Value& value);
    static int32_t DescribeRecord(const HookedFunction& function, const Value& value, char* buffer, size_t size);
    static int32_t DescribeReplay(const HookedFunction& function, const Value& value, uint32_t traceId, char* buffer,
                                  size_t size);
};

// Strings keep every byte, zero bytes too.
struct StringValueTraits {
    using Value = std::string;
    static constexpr const char* kReplayName = "PyStrReplayData";
    static bool Transfer(common::IRecordStream& stream, ScriptValueKind kind, Value& value);
    static int32_t DescribeRecord(const HookedFunction& function, const Value& value, char* buffer, size_t size);
    static int32_t DescribeReplay(const HookedFunction& function, const Value& value, uint32_t traceId, char* buffer,
                                  size_t size);
};

struct TimeValueTraits {
    using Value = TimeFields;
    static constexpr const char* kReplayName = "PyTmReplayData";
    static bool Transfer(common::IRecordStream& stream, ScriptValueKind kind, Value& value);
    static int32_t DescribeRecord(const HookedFunction& function, const Value& value, char* buffer, size_t size);
    static int32_t DescribeReplay(const HookedFunction& function, const Value& value, uint32_t traceId, char* buffer,
                                  size_t size);
};

// What a hooked function returned while recording, with the id of the script call stack it was
// called from (0 while tracing is off). The stream carries the id only while tracing is on.
template <typename Traits>
class ScriptValueRecord final : public common::IRecordData {
public:
    using Value = typename Traits::Value;

    // The code must be a script value kind.
    ScriptValueRecord(uint32_t code, Value value, uint32_t traceId);

    void Release() override { delete this; }
    bool Serialize(common::IRecordStream& stream) override;
    // A target is the address of a Value the record is copied into.
    int32_t Apply(intptr_t target) override;
    int32_t ToString(char* buffer, size_t size) override;

    const Value& GetValue() const { return value; }
    uint32_t GetTraceId() const { return traceId; }

private:
    const HookedFunction& function;
    Value value;
    uint32_t traceId;
};

// A recorded value read back for replay. Applied at its frame it joins its code's queue, where
// the hooked function takes it from.
template <typename Traits>
class ScriptValueReplay final : public common::IRecordData {
public:
    using Value = typename Traits::Value;

    ScriptValueReplay(uint32_t code, Value value, uint32_t traceId);

    // The factory of a script value kind; null for another code or when the read fails.
    static common::IRecordData* Read(uint32_t code, common::IRecordStream& stream);
    // The oldest queued value of the code: 0 with it in out, or 1 with the kind's zero value when
    // none is queued ("Invalid simulation"). With tracing on, a call stack other than the
    // recorded one is logged and the value is used all the same.
    static int32_t TakeValue(uint32_t code, Value& out);
    // The frame check: values queued but never taken are logged and dropped.
    static void CheckMissed(uint32_t code);
    static size_t GetQueuedCount(uint32_t code);

    void Release() override { delete this; }
    bool Serialize(common::IRecordStream& stream) override;
    // Flag 0 queues the value; any other flag is the address of a Value to take one into.
    int32_t Apply(intptr_t target) override;
    int32_t ToString(char* buffer, size_t size) override;

private:
    const HookedFunction& function;
    Value value;
    uint32_t traceId;
};

using PyNumRecordData = ScriptValueRecord<NumberValueTraits>;
using PyStrRecordData = ScriptValueRecord<StringValueTraits>;
using PyTmRecordData = ScriptValueRecord<TimeValueTraits>;
using PyNumReplayData = ScriptValueReplay<NumberValueTraits>;
using PyStrReplayData = ScriptValueReplay<StringValueTraits>;
using PyTmReplayData = ScriptValueReplay<TimeValueTraits>;

// The factory and the frame check of any script value kind, by the kind's value.
common::IRecordData* ReadScriptValue(uint32_t code, common::IRecordStream& stream);
void CheckMissedScriptValues(uint32_t code);

}  // namespace zubo::python
