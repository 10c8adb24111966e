#include <cstdint>
#include <string>

#include "engine/client/zubo_plugin.h"
#include "engine/game/i_module.h"
#include "engine/game/interface_mgr.h"
#include "engine/log/log_module.h"
#include "engine/plugins/host_plugin_accessors.h"
#include "engine/utils/engine_config.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/i_log.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "engine/zbwin32/app_desc.h"
#include "engine/zbwin32/host_log.h"
#include "engine/zbwin32/i_plugin.h"
#include "engine/zbwin32/main_loop.h"
#include "engine/zbwin32/plugin_manager.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_system.h"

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

// The log start-up stays here until the client object takes it over.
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

// The host's own messages (window class and creation failures, start-up failures thrown by
// the hooks, plug-in clashes) go to the engine log.
class EngineLogSink final : public zubo::win32::IHostLogSink {
public:
    void Write(const char* line) override { zubo::common::LogError("%s", line); }
};

// The text after the program's name, as the entry receives it: arguments joined by single
// spaces, an argument with a space in quotes.
std::string CommandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!text.empty()) {
            text += ' ';
        }
        text += argument.find(' ') != std::string::npos ? "\"" + argument + "\"" : argument;
    }
    return text;
}

int WinMain(winapi::HINSTANCE instance, winapi::HINSTANCE prevInstance, char* commandLine, int32_t showCommand) {
    using namespace zubo;
    // The process exception policy of Windows has no counterpart here: an exception thrown
    // in a window callback already reaches the program's own handlers.
    utils::XmlDocHandle config;
    bool resizable = false;
    if (utils::LoadEngineConfig(&config)) {
        utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
        config->GetAttrBool("client", "EnableResize", &resizable, false);
    }
    common::InitExceptionHandling();
    static const win32::AppDesc desc =
        win32::MakeAppDesc(instance, prevInstance, commandLine, showCommand,
                           winapi::GetSystemMetrics(winapi::SM_CXSCREEN),
                           winapi::GetSystemMetrics(winapi::SM_CYSCREEN), resizable);

    win32::PluginManager& manager = win32::PluginManager::Instance();
    const std::shared_ptr<win32::IPlugin> engine = std::make_shared<client::ZuboPlugin>();
    manager.RegisterPlugin(engine->GetName(), engine, false);
    for (const std::shared_ptr<win32::IPlugin>* plugin :
         {&app::ZBAppPlugin(), &qllive::ZBQLLivePlugin(), &mapview::ZBMapViewPlugin()}) {
        manager.RegisterPlugin((*plugin)->GetName(), *plugin, false);
    }
    return win32::RunMainLoop(desc);
}

}  // namespace

int main(int argc, char** argv) {
    zubo::common::InitExceptionHandling();
    auto& registry = zubo::game::InterfaceMgr::Instance();
    if (!StartLog(registry)) return 1;
    zubo::common::LogInfo("zubo started; log at %s", zubo::common::GetEngineLog()->GetLogFilePath());
    static EngineLogSink sink;
    zubo::win32::SetHostLogSink(&sink);

    std::string commandLine = CommandLineText(argc, argv);
    const int result = WinMain(winapi::GetModuleHandleA(nullptr), nullptr, commandLine.data(), winapi::SW_SHOW);

    zubo::win32::SetHostLogSink(nullptr);
    zubo::common::LogInfo("zubo ends with %d", result);
    zubo::common::GetLogModule()->Release();
    registry.Clear();
    return result;
}
