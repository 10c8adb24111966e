#include "engine/utils/module/utils_module.h"

#include "engine/game/engine_interfaces.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/game/i_module.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"
#include "engine/utils/perf_system.h"
#include "engine/utils/thread.h"
#include "engine/utils/utils.h"

namespace zubo::utils {
namespace {

// "utils.dll": publishes the utilities and the performance system.
class Module final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override {
        Utils::Instance().SetRegistry(registry);
        registry->RegisterInterface("IUtils_1.2", static_cast<IUtils*>(&Utils::Instance()));
        registry->RegisterInterface("IPerfSystem_1.0", static_cast<IPerfSystem*>(&PerfSystem::Instance()));
        FetchEngineInterfaces(registry);
        if (common::ILog* engineLog = common::GetEngineLog()) {
            engineLog->SetChannelName(Utils::kChannel, "UTILS");
        }
        PerfSystem::Instance().SetMainThread(common::GetCurrentThreadId());
        return true;
    }

    // The game ("IGame_1.31") is kept engine-wide by the fetch.
    bool Start(IInterfaceMgr* registry) override {
        FetchEngineInterfaces(registry);
        if (auto* log = static_cast<common::ILog*>(registry->GetInterface("ILog_1.6"))) {
            log->SetChannelName(Utils::kChannel, "UTILS");
        }
        return true;
    }

    void Prerelease() override {}

    void Release() override { PerfSystem::Instance().ReleaseAll(); }
};

}  // namespace

IModule* GetUtilsModule() {
    static Module module;
    return &module;
}

}  // namespace zubo::utils
