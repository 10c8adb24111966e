#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/interface_mgr.h"
#include "tests/engine/python/record/framing_recorder.h"
#include "tests/engine/python/support/capture_log.h"
#include "tests/engine/python/support/test_game_link.h"

namespace zubo::common {
class IRecordData;
class IRecordStream;
}  // namespace zubo::common

namespace zubo::python::testing {

using Bytes = std::vector<uint8_t>;
using Factory = common::IRecordData* (*)(common::IRecordStream&);

// Record kinds of hooked functions the tests use.
inline constexpr uint32_t kRandom = 0x100;
inline constexpr uint32_t kGetRandBits = 0x102;
inline constexpr uint32_t kUrandom = 0x103;
inline constexpr uint32_t kIsKeyDown = 0x105;
inline constexpr uint32_t kLocaltime = 0x10D;

// The record classes without an interpreter: a recorder (trace switch as asked) published where
// the records look for it, a game link with a frame count, and the engine log captured. The
// replay queues are emptied at the end.
class RecordWorld {
public:
    explicit RecordWorld(bool trace);
    ~RecordWorld();
    RecordWorld(const RecordWorld&) = delete;
    RecordWorld& operator=(const RecordWorld&) = delete;

    FramingRecorder recorder;
    TestGameLink game;
    CaptureLog log;

private:
    game::InterfaceMgr registry;
};

Bytes Serialized(common::IRecordData& record);
std::string Text(common::IRecordData& record);
common::IRecordData* ReadBytes(Factory factory, const Bytes& bytes);
// Replayed values of random.random, os.urandom and time.localtime read from a stream.
common::IRecordData* ReadRandom(common::IRecordStream& stream);
common::IRecordData* ReadUrandom(common::IRecordStream& stream);
common::IRecordData* ReadLocaltime(common::IRecordStream& stream);
// Replaces the file's content.
void WriteFile(const std::string& name, const std::string& content);
// Drops every replayed value and record still queued.
void DrainReplayQueues();

}  // namespace zubo::python::testing
