#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game/queued_record_data.h"
#include "engine/game/record_kinds.h"

namespace zubo::python {

// A file a script opened: its name and every byte it held.
struct ScriptFile {
    std::string name;
    std::string content;
};

struct FileRecordTraits {
    using Value = ScriptFile;
    static constexpr uint32_t kKind = game::kRecordKindScriptFile;
    static constexpr const char* kMissMessage = "data[PyFileRecordData] miss in Replay.\n";
    // Name size and content size (each its length + 1), then both with a closing zero byte.
    static bool Transfer(common::IRecordStream& stream, Value& value);
    static int32_t Describe(const Value& value, char* buffer, size_t size);
};

// Kind 0x602: what a file held when a recorded run opened it.
using PyFileRecordData = common::QueuedRecordData<FileRecordTraits>;

// The file as it is now, read in full (binary); a file that does not open has no content.
ScriptFile CaptureScriptFile(const char* name);

}  // namespace zubo::python
