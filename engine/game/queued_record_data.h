#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/game/i_record_data.h"
#include "engine/game/replay_queues.h"
#include "engine/utils/log_front.h"

namespace zubo::common {

// A record of one value that a replay hands to its consumer in order: read back by the kind's
// factory, queued when the recorder applies it with flag 0, taken out (and deleted) by the
// consumer. Traits give the value type, the kind, the field layout, the description and the
// message logged when a consumer finds nothing queued.
template <typename Traits>
class QueuedRecordData final : public IRecordData {
public:
    using Value = typename Traits::Value;

    explicit QueuedRecordData(Value value) : value(std::move(value)) {}

    // The record factory; what it reads is a replayed record. A short read gives nothing.
    static IRecordData* Read(IRecordStream& stream) {
        Value read{};
        if (!Traits::Transfer(stream, read))
            return nullptr;
        auto* record = new QueuedRecordData(std::move(read));
        record->replayed = true;
        return record;
    }

    // The oldest replayed value, its record deleted; logs and answers nothing when none is queued.
    static std::optional<Value> TakeReplayed() {
        IRecordData* record = game::ReplayQueues::Instance().TakeRecord(Traits::kKind);
        if (record == nullptr) {
            LogError("%s", Traits::kMissMessage);
            return std::nullopt;
        }
        auto* queued = static_cast<QueuedRecordData*>(record);
        std::optional<Value> taken(std::move(queued->value));
        delete queued;
        return taken;
    }

    void Release() override {
        // A queued record belongs to the queue and then to whoever takes it.
        if (!queued)
            delete this;
    }
    bool Serialize(IRecordStream& stream) override { return Traits::Transfer(stream, value); }
    int32_t Apply(intptr_t flag) override {
        if (replayed && flag == 0 && !queued) {
            queued = true;
            game::ReplayQueues::Instance().PushRecord(Traits::kKind, this);
        }
        return 0;
    }
    int32_t ToString(char* buffer, size_t size) override { return Traits::Describe(value, buffer, size); }

    const Value& GetValue() const { return value; }

private:
    Value value;
    bool replayed = false;
    bool queued = false;
};

}  // namespace zubo::common
