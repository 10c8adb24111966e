/*
 * Lets record classes be tested without an interpreter and cleans up the replay queues that
 * outlive a test. RecordWorld puts pointers to its own members into global slots, so two of them
 * must not overlap. DrainReplayQueues also serves RecordSession, which calls it after its host has
 * shut down.
 */
#include "tests/engine/python/record/record_test_support.h"

#include <cstring>
#include <fstream>

#include "engine/game/memory_record_stream.h"
#include "engine/game/record_kinds.h"
#include "engine/game/replay_queues.h"
#include "engine/python/game_link.h"
#include "engine/python/record/script_value_records.h"
#include "engine/python/script_interfaces.h"
#include "engine/utils/log_front.h"

namespace zubo::python::testing {

RecordWorld::RecordWorld(bool trace) : recorder(game::kRecordModeReplaying, trace) {
    registry.RegisterInterface("IEventRecorder_1.0", &recorder);
    FetchScriptInterfaces(&registry);
    SetGameLink(&game);
    common::SetEngineLog(&log);
}

// Draining comes first because it writes to the log, which must still be attached. The slots are
// then cleared before the members they point to are destroyed.
RecordWorld::~RecordWorld() {
    DrainReplayQueues();
    common::SetEngineLog(nullptr);
    SetGameLink(nullptr);
    FetchScriptInterfaces(nullptr);
}

Bytes Serialized(common::IRecordData& record) {
    common::MemoryRecordStream stream;
    if (!record.Serialize(stream))
        return {};
    return stream.Bytes();
}

// A returned length that differs from the text's real length yields a marker text, so the caller's
// comparison fails and shows the wrong number.
std::string Text(common::IRecordData& record) {
    char buffer[512];
    const int32_t length = record.ToString(buffer, sizeof(buffer));
    if (length != static_cast<int32_t>(std::strlen(buffer)))
        return "<length " + std::to_string(length) + " does not match>";
    return buffer;
}

// Null means the factory refused the bytes. Otherwise the caller ends the record with Release.
common::IRecordData* ReadBytes(Factory factory, const Bytes& bytes) {
    common::MemoryRecordStream stream(bytes.data(), bytes.size());
    return factory(stream);
}

void DrainReplayQueues() {
    game::ReplayQueues::Instance().Clear();
    // The frame check empties a code's queues once the game has counted a frame; what it logs
    // goes to the log of the test that is ending.
    IGameLink* previous = GetGameLink();
    TestGameLink counted;
    counted.frameCount = 1;
    SetGameLink(&counted);
    for (uint32_t code = game::kRecordKindScriptValueFirst; code <= game::kRecordKindScriptValueLast; ++code)
        CheckMissedScriptValues(code);
    SetGameLink(previous);
}

common::IRecordData* ReadRandom(common::IRecordStream& stream) { return ReadScriptValue(kRandom, stream); }

common::IRecordData* ReadUrandom(common::IRecordStream& stream) { return ReadScriptValue(kUrandom, stream); }

common::IRecordData* ReadLocaltime(common::IRecordStream& stream) { return ReadScriptValue(kLocaltime, stream); }

void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << content;
}

}  // namespace zubo::python::testing
