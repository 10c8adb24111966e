#pragma once

#include <cstdint>

#include "engine/game/i_service.h"
#include "engine/log/i_log_service.h"

namespace zubo::common {
class ILog;
}

namespace zubo::log {

// Forwards lines to the log by kind, and as a service of the root driver updates the
// log's outputs on every pass of the driver.
class LogService final : public ILogService, public IService {
public:
    explicit LogService(common::ILog* log);
    ~LogService() override;
    LogService(const LogService&) = delete;
    LogService& operator=(const LogService&) = delete;

    static int32_t LevelOfKind(int32_t kind);

    // ILogService
    void OnRegistered(IInterfaceMgr* newRegistry) override { registry = newRegistry; }
    void LogF(int32_t kind, int32_t channel, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void LogV(int32_t kind, int32_t channel, const char* format, va_list arguments) override
        __attribute__((format(printf, 4, 0)));
    void Log(int32_t kind, int32_t channel, const char* text) override;
    void SetMinLevel(int32_t level) override;
    int32_t Reserved0() override { return 0; }
    int32_t Reserved1(const char* text) override { return 0; }

    // IService
    void Attach(IServiceDriver* newDriver) override { driver = newDriver; }
    int Initialize() override { return kServiceDone; }
    int Start() override { return kServiceDone; }
    // Never done: updated on every pass for as long as the driver runs.
    int Update() override;
    int Stop() override { return kServiceDone; }
    int Shutdown() override { return kServiceDone; }
    void Destroy() override;

    IInterfaceMgr* Registry() const { return registry; }
    IServiceDriver* Driver() const { return driver; }

private:
    common::ILog* log;
    IInterfaceMgr* registry = nullptr;
    IServiceDriver* driver = nullptr;
};

}  // namespace zubo::log
