#include "engine/voice/recognition/recognition_queue.h"

#include <algorithm>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/voice/recognition/recognize_async_data.h"

namespace zubo::voice {
namespace {

constexpr int32_t kPriority = 0;

game::IAsyncLoader* Loader() { return GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader); }

}  // namespace

RecognitionQueue::~RecognitionQueue() {
    CancelAll();
    WaitAll();
}

void RecognitionQueue::ForgetDone() {
    std::erase_if(running, [](RecognizeAsyncData* data) {
        if (!data->IsDone())
            return false;
        data->Release();
        return true;
    });
}

bool RecognitionQueue::Queue(RecognizeAsyncData* data) {
    game::IAsyncLoader* loader = Loader();
    if (loader == nullptr)
        return false;
    ForgetDone();
    data->Result().id = ++lastId;
    data->AddRef();
    running.push_back(data);
    // The loader's own reference, which it gives back once the work ran or was dropped.
    data->AddRef();
    loader->Submit(data, kPriority);
    return true;
}

void RecognitionQueue::CancelAll() {
    game::IAsyncLoader* loader = Loader();
    for (RecognizeAsyncData* data : running) {
        data->Cancel();
        if (loader != nullptr)
            loader->RemoveTask(data);
    }
}

void RecognitionQueue::WaitAll() {
    for (RecognizeAsyncData* data : running) {
        data->WaitUntilStopped();
        data->Release();
    }
    running.clear();
}

}  // namespace zubo::voice
