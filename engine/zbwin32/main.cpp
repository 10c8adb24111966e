#include <cstdint>

#include "engine/game/i_module.h"
#include "engine/game/interface_mgr.h"
#include "engine/log/log_module.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread.h"

namespace {

constexpr int32_t kClientChannel = 15;
constexpr int32_t kReplayLevel = 0x20000;
constexpr int32_t kReplayLines = 100;

void NameClientChannel(zubo::common::ILog* log) {
    log->SetThreadTag(0, zubo::common::GetCurrentThreadId());
    log->SetChannelName(kClientChannel, "CLIENT");
}

// Lines logged before the log module started live in the start-up cache until now.
void ReplayIntoLog(const char* line, void* context) {
    static_cast<zubo::common::ILog*>(context)->PrintF(kClientChannel, kReplayLevel, "%s", line);
}

bool StartLog(zubo::game::InterfaceMgr& registry) {
    using namespace zubo::common;
    ILog* cache = GetStartupLogCache();
    SetEngineLog(cache);
    registry.RegisterInterface("ILog_1.6", cache);
    SetModuleChannel(kClientChannel);
    NameClientChannel(cache);

    if (!GetLogModule()->Init(&registry)) return false;
    auto* log = static_cast<ILog*>(registry.GetInterface("ILog_1.6"));
    if (!log || log->GetKind() == 1) return false;
    log->AddOutput(log->GetOutput(0));
    NameClientChannel(log);
    SetEngineLog(log);
    cache->ReplayCache(kReplayLines, ReplayIntoLog, log);
    return true;
}

}  // namespace

int main() {
    zubo::common::InitExceptionHandling();
    auto& registry = zubo::game::InterfaceMgr::Instance();
    if (!StartLog(registry)) return 1;
    zubo::common::LogInfo("zubo started; log at %s", zubo::common::GetEngineLog()->GetLogFilePath());
    zubo::common::GetLogModule()->Release();
    registry.Clear();
    return 0;
}
