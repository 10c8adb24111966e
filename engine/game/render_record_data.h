#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game/i_record_data.h"

namespace zubo::game {

// Kind 0x500: the frame loop's frame time, recorded by every Update while recording.
class RenderFrameRecordData final : public common::IRecordData {
public:
    explicit RenderFrameRecordData(int32_t frameTime) : frameTime(frameTime) {}
    // The record factory; what it reads is a replayed record.
    static common::IRecordData* Read(common::IRecordStream& stream);

    void Release() override;
    bool Serialize(common::IRecordStream& stream) override;
    // A replayed record applied with flag 0 joins the replay queue.
    int32_t Apply(intptr_t flag) override;
    int32_t ToString(char* buffer, size_t size) override;

    int32_t GetFrameTime() const { return frameTime; }

private:
    int32_t frameTime;
    bool replayed = false;
    bool queued = false;
};

// Kind 0x501: the delta time of one frame of the frame loop.
class RenderTimeRecordData final : public common::IRecordData {
public:
    explicit RenderTimeRecordData(float time) : time(time) {}
    static common::IRecordData* Read(common::IRecordStream& stream);

    void Release() override;
    bool Serialize(common::IRecordStream& stream) override;
    int32_t Apply(intptr_t flag) override;
    int32_t ToString(char* buffer, size_t size) override;

    float GetTime() const { return time; }

private:
    float time;
    bool replayed = false;
    bool queued = false;
};

}  // namespace zubo::game
