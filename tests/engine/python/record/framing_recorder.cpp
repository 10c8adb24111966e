/*
 * Keeps recorded events in one flat byte vector and plays them back from it by position. When
 * recording, Record appends a header and body for the current frame; when replaying, BeginFrame
 * consumes the records of that frame and EndFrame runs the checks. Both modes depend on BeginFrame
 * and EndFrame being called in pairs, because EndFrame advances the number that ties a record to
 * its frame.
 */
#include "tests/engine/python/record/framing_recorder.h"

#include <utility>

#include "engine/game/i_record_data.h"
#include "engine/game/memory_record_stream.h"
#include "engine/game/record_fields.h"
#include "engine/game/record_kinds.h"

namespace zubo::python::testing {

FramingRecorder::FramingRecorder(int32_t mode, bool trace, std::vector<uint8_t> replayStream)
    : mode(mode), trace(trace), stream(std::move(replayStream)) {}

void FramingRecorder::RegisterRecordFactory(uint32_t kind, game::RecordFactory factory, game::RecordHook install,
                                            game::RecordHook checkMissed) {
    // A later registration of the same kind replaces the factory, while its frame check is added
    // to the earlier ones.
    factories[kind] = factory;
    if (install != nullptr)
        install();
    if (checkMissed != nullptr)
        frameChecks.push_back(checkMissed);
}

void FramingRecorder::RegisterRecordFactories(uint32_t count, const game::RecordFactoryEntry* table) {
    for (uint32_t i = 0; i < count; ++i)
        RegisterRecordFactory(table[i].kind, table[i].factory, table[i].install, table[i].checkMissed);
}

void FramingRecorder::Record(uint32_t kind, common::IRecordData* data, intptr_t flag) {
    // The record is applied in every mode and released on every path, so the caller gives it up by
    // calling this.
    data->Apply(flag);
    if (mode == game::kRecordModeRecording) {
        common::MemoryRecordStream body;
        // The body is written first because the header carries its size. A record that refuses to
        // serialize leaves no bytes and no kind.
        if (data->Serialize(body)) {
            common::MemoryRecordStream header;
            uint32_t size = static_cast<uint32_t>(body.Bytes().size());
            common::TransferU32(header, frame);
            common::TransferU32(header, kind);
            common::TransferU32(header, size);
            stream.insert(stream.end(), header.Bytes().begin(), header.Bytes().end());
            stream.insert(stream.end(), body.Bytes().begin(), body.Bytes().end());
            kinds.push_back(kind);
        }
    }
    data->Release();
}

void FramingRecorder::BeginFrame() {
    if (mode != game::kRecordModeReplaying)
        return;
    while (stream.size() - readPosition >= 12) {
        common::MemoryRecordStream header(stream.data() + readPosition, 12);
        uint32_t recordFrame = 0, kind = 0, size = 0;
        common::TransferU32(header, recordFrame);
        common::TransferU32(header, kind);
        common::TransferU32(header, size);
        // A record of another frame ends the loop with the position unmoved, so it is looked at
        // again next frame. The size check keeps the body inside the stream.
        if (recordFrame != frame || size > stream.size() - readPosition - 12)
            break;
        common::MemoryRecordStream body(stream.data() + readPosition + 12, size);
        // Moves on before the factory is asked, so an unknown kind or a refused body is skipped. A
        // 4-byte body advances by 16.
        readPosition += 12 + size;
        auto found = factories.find(kind);
        common::IRecordData* record =
            found != factories.end() && found->second != nullptr ? found->second(body) : nullptr;
        if (record != nullptr) {
            kinds.push_back(kind);
            record->Apply(0);
            record->Release();
        }
    }
}

void FramingRecorder::EndFrame() {
    if (mode == game::kRecordModeReplaying) {
        for (game::RecordHook check : frameChecks)
            check();
    }
    ++frame;
}

}  // namespace zubo::python::testing
