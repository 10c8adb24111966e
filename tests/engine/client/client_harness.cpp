#include "tests/engine/client/client_harness.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/client/win32_window.h"
#include "engine/crashreport/crash_report.h"
#include "engine/game/async_loader.h"
#include "engine/game/builtin_libraries.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/game_paths.h"
#include "engine/utils/log_front.h"
#include "engine/utils/module/utils_module.h"

namespace zubo::client::testing {

namespace {

// The harness whose modules the built-in library entries hand out.
ClientHarness* g_harness = nullptr;

IModule* UtilsModule() { return &g_harness->utilsModule; }
IModule* LogModule() { return &g_harness->logModule; }
IModule* TableModule() { return &g_harness->tableModule; }

constexpr ModuleTableEntry kModules[] = {{"render.dll", &TableModule, nullptr}};

std::string Attributes(const std::map<std::string, std::string>& values) {
    std::string text;
    for (const auto& [key, value] : values) {
        text += " " + key + "='" + value + "'";
    }
    return text;
}

}  // namespace

double ClientHarness::nowMs = 0.0;

std::string ConfigFile::Text() const {
    std::string text = "<lmq3d>\n";
    text += "<client" + Attributes(client) + "/>\n";
    text += "<log" + Attributes(log) + "/>\n";
    text += "<crashreport AppKey='" + appKey + "'/>\n";
    if (renderSection) {
        text += "<render/>\n";
    }
    text += extra;
    text += "</lmq3d>\n";
    return text;
}

ClientHarness::ClientHarness(const ConfigFile& settings) : utilsModule("utils.dll", &journal, utils::GetUtilsModule()) {
    char pattern[] = "/tmp/zubo_client_XXXXXX";
    folder = mkdtemp(pattern);
    std::ofstream(WorkPath("zubo.xml")) << settings.Text();
    previousFolder = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    logModule.log = &log;
    g_harness = this;
    game::SetBuiltinLibrary(game::BuiltinLibrary::kUtils, &UtilsModule);
    game::SetBuiltinLibrary(game::BuiltinLibrary::kLog, &LogModule);
    CrashReport::SetReporter(&reporter);
    nowMs = 0.0;
    game = std::make_unique<RecordingGame>(registry, &journal);
}

ClientHarness::~ClientHarness() {
    client.reset();
    game.reset();
    game::AsyncLoader::Instance().Stop();
    CrashReport::SetReporter(nullptr);
    game::SetBuiltinLibrary(game::BuiltinLibrary::kUtils, nullptr);
    game::SetBuiltinLibrary(game::BuiltinLibrary::kLog, nullptr);
    g_harness = nullptr;
    ClearEngineInterfaces();
    common::SetEngineLog(nullptr);
    game::SetGamePaths("", "", "");
    std::error_code ignored;
    std::filesystem::current_path(previousFolder, ignored);
    std::filesystem::remove_all(folder, ignored);
}

Client2& ClientHarness::MakeClient(std::shared_ptr<toolkit::Win32Window> window, const std::string& sdkLibrary) {
    Client2::Environment environment;
    environment.registry = &registry;
    environment.libraries = &libraries;
    environment.display = &display;
    environment.clock = &ClientHarness::Now;
    environment.modules = kModules;
    environment.window = std::move(window);
    environment.workFolder = folder;
    environment.configFile = WorkPath("zubo.xml");
    environment.sdkLibrary = sdkLibrary.empty() ? WorkPath("NoSuchPluvex.dll") : sdkLibrary;
    client = std::make_unique<Client2>(std::move(environment));
    return *client;
}

bool ClientHarness::Start() {
    if (client == nullptr) {
        MakeClient();
    }
    return client->Start(*game, app);
}

std::string ClientHarness::WorkPath(const std::string& name) const { return folder + "/" + name; }

}  // namespace zubo::client::testing
