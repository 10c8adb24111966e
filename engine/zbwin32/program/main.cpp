#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/client/client2.h"
#include "engine/client/zubo_plugin.h"
#include "engine/plugins/host_plugin_accessors.h"
#include "engine/plugins/mapview/mapview_plugin.h"
#include "engine/plugins/zbapp/zbapp_plugin.h"
#include "engine/utils/engine_config.h"
#include "engine/utils/exception_handlers.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"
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

int WinMain(winapi::HINSTANCE instance, winapi::HINSTANCE prevInstance, char* commandLine, int32_t showCommand,
            const std::shared_ptr<zubo::client::ZuboPlugin>& engine) {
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
    static const win32::AppDesc desc = win32::MakeAppDesc(instance, prevInstance, commandLine, showCommand,
                                                          winapi::GetSystemMetrics(winapi::SM_CXSCREEN),
                                                          winapi::GetSystemMetrics(winapi::SM_CYSCREEN), resizable);

    win32::PluginManager& manager = win32::PluginManager::Instance();
    manager.RegisterPlugin(engine->GetName(), engine, false);
    const std::shared_ptr<win32::IPlugin> hosts[] = {app::ZBAppPlugin::Instance(), qllive::ZBQLLivePlugin(),
                                                     mapview::ZBMapViewPlugin::Instance()};
    for (const std::shared_ptr<win32::IPlugin>& plugin : hosts) {
        manager.RegisterPlugin(plugin->GetName(), plugin, false);
    }
    return win32::RunMainLoop(desc);
}

}  // namespace

// The log comes up with the client, inside the host loop's pre-create step. Every way out ends the
// loop, whose quit hooks take the engine down (engine/client/engine_shutdown.h); the log goes last.
int main(int argc, char** argv) {
    zubo::common::InitExceptionHandling();
    static EngineLogSink sink;
    zubo::win32::SetHostLogSink(&sink);

    const auto engine = std::make_shared<zubo::client::ZuboPlugin>();
    std::string commandLine = CommandLineText(argc, argv);
    const int loop = WinMain(winapi::GetModuleHandleA(nullptr), nullptr, commandLine.data(), winapi::SW_SHOW, engine);
    const int result = loop == 0 ? engine->ExitCode() : EXIT_FAILURE;

    zubo::win32::SetHostLogSink(nullptr);
    if (result != 0) {
        // A player who started the program in the wrong folder reads why here, not only in the log.
        const zubo::client::Client2* client = engine->Client();
        const char* folder = zubo::common::GetWorkingDirectory();
        const std::string where = zubo::common::ToSystemPath(folder != nullptr ? folder : ".");
        if (engine->RefusedLimit() > 0) {
            std::fprintf(stderr, "zubo: the game in %s did not start: %s\n", where.c_str(),
                         zubo::client::ZuboPlugin::RefusalText(engine->RefusedLimit()).c_str());
        } else {
            const std::string log = client != nullptr && !client->LogPath().empty() ? client->LogPath() : "log.txt";
            std::fprintf(stderr, "zubo: the game in %s did not start; its log says why: %s\n", where.c_str(),
                         zubo::common::ToSystemPath(log).c_str());
        }
    }
    zubo::common::LogInfo("zubo ends with %d", result);
    zubo::common::FlushLog();
    // Nothing logs from here on: what static destruction runs finds no log to write to.
    zubo::common::SetEngineLog(nullptr);
    return result;
}
