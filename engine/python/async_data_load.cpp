#include "engine/python/async_data_load.h"

#include "engine/game/async_data.h"
#include "engine/python/game_link.h"
#include "engine/utils/log_front.h"

namespace zubo::common {
namespace {

constexpr int32_t kTraceLevel = -10;

}  // namespace

bool SyncLoad(AsyncData& data) {
    switch (data.ExchangeState(AsyncData::kIdle, AsyncData::kLoading)) {
        case AsyncData::kLoading:
            if (python::IGameLink* game = python::GetGameLink()) {
                game->WaitForTask(&data);
            }
            return data.GetState() == AsyncData::kLoaded;
        case AsyncData::kLoaded:
            return true;
        case AsyncData::kFailed:
            return false;
        default:
            break;
    }
    const char* name = data.GetName().c_str();
    LogMessage(kTraceLevel, "Begin Load [%s]", name);
    const int32_t code = data.Load();
    LogMessage(kTraceLevel, "End Load [%s] (code %d)", name, code);
    if (code < 0) {
        data.SetResult(code);
        data.SetState(AsyncData::kFailed);
        return false;
    }
    data.SetResult(0);
    data.SetState(AsyncData::kLoaded);
    return true;
}

void Cancel(AsyncData& data) {
    if (python::IGameLink* game = python::GetGameLink()) {
        game->RemoveEventsFor(&data);
        game->CancelTask(&data);
    }
}

}  // namespace zubo::common
