#include "engine/log/module/log_module.h"

#include "engine/game/engine_interfaces.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/game/i_module.h"
#include "engine/game/i_service.h"
#include "engine/log/engine_log.h"
#include "engine/log/module/log_service.h"
#include "engine/utils/exception_handlers.h"

namespace zubo::common {
namespace {

constexpr const char* kLogServiceName = "LogService";

// "log.dll": publishes the engine log and drives its outputs from the root service driver.
class Module final : public IModule {
public:
    bool Init(IInterfaceMgr* registry) override {
        AttachExceptDumper(registry);
        registry->RegisterInterface("ILog_1.6", static_cast<ILog*>(&EngineLog::Instance()));
        auto* root = static_cast<IDriverService*>(registry->GetInterface("DriverService_Root"));
        IServiceDriver* driver = root != nullptr ? root->GetDriver() : nullptr;
        if (driver != nullptr) {
            // the loader initialises this module twice: the second pass keeps the first
            // service rather than leaving it behind in the driver
            if (service == nullptr) {
                service = new log::LogService(&EngineLog::Instance());
            }
            registry->RegisterService(kLogServiceName, static_cast<log::ILogService*>(service));
            driver->AddService(kLogServiceName, static_cast<IService*>(service));
        }
        return true;
    }

    bool Start(IInterfaceMgr* registry) override {
        FetchEngineInterfaces(registry);
        EngineLog::Instance().SetChannelName(0, "DEBUG");
        return true;
    }

    void Prerelease() override {}

    void Release() override {
        delete service;
        service = nullptr;
    }

private:
    log::LogService* service = nullptr;
};

}  // namespace

IModule* GetLogModule() {
    static Module module;
    return &module;
}

}  // namespace zubo::common
