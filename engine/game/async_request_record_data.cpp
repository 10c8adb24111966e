/*
 * Records a request to the asynchronous loader and issues it again in replay. A new request takes
 * its number from a shared atomic counter, while Read fills an unnumbered record from the stream,
 * number included. Apply then passes the recorded name, type, priority and number to the loader
 * and hands on the task it gets.
 */
#include "engine/game/async_request_record_data.h"

#include <atomic>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_record_stream.h"
#include "engine/game/record_fields.h"
#include "engine/game/record_text.h"
#include "engine/game/replay_queues.h"

namespace zubo::game {

namespace {

std::atomic<uint32_t> g_lastRequestId{0};

}  // namespace

// The atomic increment gives requests built on different threads different numbers; a null name
// becomes an empty one.
AsyncRequestRecordData::AsyncRequestRecordData(const char* name, uint32_t type, uint32_t priority)
    : requestId(++g_lastRequestId), name(name != nullptr ? name : ""), type(type), priority(priority) {}

common::IRecordData* AsyncRequestRecordData::Read(common::IRecordStream& stream) {
    auto* record = new AsyncRequestRecordData();
    if (!record->Transfer(stream)) {
        delete record;
        return nullptr;
    }
    return record;
}

void AsyncRequestRecordData::Release() { delete this; }

bool AsyncRequestRecordData::Serialize(common::IRecordStream& stream) { return Transfer(stream); }

bool AsyncRequestRecordData::Transfer(common::IRecordStream& stream) {
    // The length counts the terminating zero, which travels with the name.
    size_t ownSize = name.size() + 1;
    // Refused before the first byte goes out, so a name that is too long leaves no half-written
    // record. A name of 4095 characters counts as 4096 and still passes.
    if (!stream.IsReading() && ownSize > kMaxNameSize)
        return false;
    uint32_t nameSize = static_cast<uint32_t>(ownSize);
    if (!common::TransferU32(stream, requestId) || !common::TransferU32(stream, nameSize))
        return false;
    if (stream.IsReading()) {
        // The length is checked before it sizes a buffer. Zero is refused because even an empty
        // name is stored with length 1.
        if (nameSize == 0 || nameSize > kMaxNameSize)
            return false;
        std::string text(nameSize, '\0');
        if (!stream.Transfer(text.data(), nameSize) || text.back() != '\0')
            return false;
        // Drops the terminating zero: "abc" arrives as 4 bytes and is cut to 3.
        text.resize(nameSize - 1);
        // A name with a zero inside would read back as a different name.
        if (text.find('\0') != std::string::npos)
            return false;
        name = std::move(text);
    } else if (!stream.Transfer(name.data(), nameSize)) {
        return false;
    }
    return common::TransferU32(stream, type) && common::TransferU32(stream, priority);
}

int32_t AsyncRequestRecordData::Apply(intptr_t flag) {
    auto* loader = GetEngineInterface<IAsyncLoader>(EngineInterface::kAsyncLoader);
    common::AsyncData* task = nullptr;
    // With no loader the task stays null, and that null still goes to the slot or the queue.
    if (loader != nullptr)
        task = loader->LoadRecordedRequest(name.c_str(), type, static_cast<int32_t>(priority), requestId);
    if (flag != 0)
        *reinterpret_cast<common::AsyncData**>(flag) = task;
    else
        ReplayQueues::Instance().PushRequest(task);
    return 0;
}

int32_t AsyncRequestRecordData::ToString(char* buffer, size_t size) {
    return common::FormatRecordText(buffer, size, "AsyncRequestRecordData: id:%d filename:%s type:%d priority:%d",
                                    static_cast<int32_t>(requestId), name.c_str(), static_cast<int32_t>(type),
                                    static_cast<int32_t>(priority));
}

}  // namespace zubo::game
