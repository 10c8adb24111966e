#include "engine/game/async_data.h"

#include "engine/game/async_loader.h"
#include "engine/utils/log_front.h"

namespace zubo::common {
namespace {

constexpr int32_t kTraceLevel = -10;

}  // namespace

bool AsyncData::SyncLoad() {
    switch (ExchangeState(kIdle, kLoading)) {
        case kLoading:
            game::AsyncLoader::Instance().WaitResTask(this);
            return GetState() == kLoaded;
        case kLoaded:
            return true;
        case kFailed:
            return false;
        default:
            break;
    }
    LogMessage(kTraceLevel, "Begin Load [%s]", GetName().c_str());
    int32_t code = Load();
    LogMessage(kTraceLevel, "End Load [%s] (code %d)", GetName().c_str(), code);
    // The result is stored before the state, so whoever sees the state also sees the result.
    if (code >= 0) {
        SetResult(0);
        SetState(kLoaded);
        return true;
    }
    SetResult(code);
    SetState(kFailed);
    return false;
}

}  // namespace zubo::common
