/*
 * Ties the window, the game, the platform SDK, the log and the crash report into one client and
 * carries it from start-up to shutdown. Construction puts a log cache in place; Start publishes
 * the client and calls Init, which loads the utilities and the configuration, opens the window,
 * initialises the game and only then lets the real log take over. The game and the crash report
 * call back through static functions that find the client in g_current and do nothing useful when
 * it is null. The display fields and the fullScreen flag are shared by window placement and mode
 * changes. Most later methods pass on to the window.
 */
#include "engine/client/log_window_view.h"
#include "engine/client/client2.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>

#include "engine/client/client_options.h"
#include "engine/client/render_system_fonts.h"
#include "engine/client/crash_files.h"
#include "engine/client/interface/i_window_listeners.h"
#include "engine/client/game_window_adapter.h"
#include "engine/client/image_log_bridge.h"
#include "engine/client/mobile_loader.h"
#include "engine/client/patch_cleaner.h"
#include "engine/client/platform_sdk.h"
#include "engine/client/saved_window_size.h"
#include "engine/client/sdk_delegate.h"
#include "engine/client/startup_log_replay.h"
#include "engine/client/win32_app.h"
#include "engine/client/win32_window.h"
#include "engine/client/window_delegate.h"
#include "engine/crashreport/crash_report.h"
#include "engine/game/driver_service.h"
#include "engine/game/game.h"
#include "engine/game/game_paths.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_mgr.h"
#include "engine/log/console_command.h"
#include "engine/log/log_cache.h"
#include "engine/python/i_python.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/engine_config.h"
#include "engine/utils/i_log.h"
#include "engine/utils/i_log_output.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"
#include "engine/utils/thread.h"
#include "engine/utils/transfer/transfer_library.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_system.h"

namespace zubo::client {

namespace {

constexpr int32_t kFileOutput = 0;
constexpr int32_t kWindowOutput = 1;
constexpr int32_t kLowestLogLevel = -100;
constexpr int32_t kHighestLogLevel = 100;
constexpr const char* kWindowTitle = "Zubo Engine";
constexpr const char* kLogInterfaceName = "ILog_1.6";
constexpr const char* kLogFileName = "log.txt";
constexpr const char* kWindowSizeFileName = "window.ini";
constexpr const char* kCrashProject = "t62";
constexpr const char* kClientVersion = "1.0.16";
// Flags of the window description that only the client sets: every client window carries the
// first, and the second asks for the size to follow the window.
constexpr uint32_t kClientWindowFlag = 0x01;
constexpr uint32_t kAutoSizeFlag = 0x40;

// Atomic because the crash callback may look it up from another thread than the one that starts or
// destroys the client.
std::atomic<Client2*> g_current{nullptr};

std::string DefaultWorkFolder() {
    const char* folder = common::GetWorkingDirectory();
    return folder != nullptr ? folder : ".";
}

uint32_t NowMs(double (*clock)()) {
    const double now = clock();
    // Zero, negative and NaN times give 0. Going through 64 bits wraps a time past the 32-bit
    // range, so 4294967301 ms becomes 5; converting the double straight to 32 bits would be
    // undefined there.
    return now > 0.0 ? static_cast<uint32_t>(static_cast<uint64_t>(now)) : 0;
}

int32_t Centred(uint32_t displaySize, int32_t size) {
    // Widened to 64 bits so that the unsigned size cannot turn a negative result into a huge one.
    // 1920 and 1280 give 320; a window of 1000 on a display of 800 gives -100.
    return static_cast<int32_t>((static_cast<int64_t>(displaySize) - size) / 2);
}

// Modules read a "render" section whether or not the configuration has one.
void EnsureRenderSection(utils::IXmlDoc* document) {
    const int count = document->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        std::string name;
        document->GetChildName(nullptr, i, &name, "");
        if (name == "render") {
            return;
        }
    }
    if (utils::IXmlDoc* added = document->AddChild("render")) {
        added->Release();
    }
}

}  // namespace

Client2& Client2::Instance() {
    // Built on first use and only once, even when several threads call. The built-in libraries are
    // installed before the constructor runs, and the object is never deleted, so its destructor
    // does not run at exit.
    static Client2* client = [] {
        InstallBuiltinLibraries();
        return new Client2(Environment{});
    }();
    return *client;
}

Client2* Client2::Current() { return g_current.load(); }

// Null or empty entries of the environment fall back to the process-wide objects and defaults. The
// registry is only referred to, so one that is passed in must outlive the client.
Client2::Client2(Environment environment)
    : registry(environment.registry != nullptr ? *environment.registry : game::InterfaceMgr::Instance()),
      libraries(environment.libraries != nullptr ? *environment.libraries : game::LibraryMgr::Instance()),
      modules(environment.modules.empty() ? GetModuleTable() : environment.modules),
      displaySettings(environment.display != nullptr ? *environment.display : DesktopDisplaySettings::Instance()),
      clock(environment.clock != nullptr ? environment.clock : &common::GetElapsedTimeMs),
      workFolder(environment.workFolder.empty() ? DefaultWorkFolder() : std::move(environment.workFolder)),
      configFile(environment.configFile.empty() ? utils::kEngineConfigFileName : std::move(environment.configFile)),
      window(environment.window != nullptr ? std::move(environment.window) : std::make_shared<toolkit::Win32Window>()) {
    // Until the log module takes over, lines wait in the start-up cache.
    driverService = std::make_unique<framework::DriverService>();
    registry.RegisterInterface("DriverService_Root", static_cast<IDriverService*>(driverService.get()));
    common::ILog* cache = common::GetStartupLogCache();
    // The cache sits under the log module's own name. InstallLogModule later asks for that name
    // and tells from the answer whether a real log has replaced it.
    registry.RegisterInterface(kLogInterfaceName, cache);
    common::SetEngineLog(cache);
    common::SetModuleChannel(kClientChannel);
    cache->SetThreadTag(0, common::GetCurrentThreadId());
    cache->SetChannelName(kClientChannel, "CLIENT");
    image::SetImageLogSink(&ImageLogBridge::Instance());
    render::ISystemFonts::Install(&toolkit::RenderSystemFonts::Instance());

    const std::string& sdkLibrary = environment.sdkLibrary;
    platformSdk = std::make_unique<PlatformSdk>(sdkLibrary.empty() ? TmPluvex::kLibraryName : sdkLibrary.c_str());
    // Without an SDK instance the client carries on with no delegate. The SDK gets a raw pointer,
    // while sdkDelegate keeps the ownership.
    if (TmPluvex::ITmPluvex* sdk = platformSdk->Instance()) {
        sdkDelegate = std::make_unique<SdkDelegate>(*this);
        sdk->setDelegate(sdkDelegate.get());
    }
}

Client2::~Client2() {
    Shutdown();
    common::StopTransfers();
    Client2* self = this;
    // Clears the current client only if it is still this one; another client started since then
    // keeps its place.
    g_current.compare_exchange_strong(self, nullptr);
}

bool Client2::Start(game::Game& theGame, toolkit::ZuboApp& theApp) {
    // Published before anything else so that callbacks raised during Init already find the client.
    g_current.store(this);
    // The client itself is never destroyed, but the registry it refers to is a static that goes at exit: a crash
    // reported while the statics are destroyed must find no current client. Registered after the registry was
    // made, this runs before it is destroyed.
    static const bool forgottenAtExit = [] { return std::atexit([] { g_current.store(nullptr); }) == 0; }();
    (void)forgottenAtExit;
    // libcurl starts once for the process, before any thread transfers.
    common::StartTransfers();
    // Init refuses to run unless game, loader and app are set, so they are filled in before it is
    // called.
    game = &theGame;
    loader = std::make_unique<MobileLoader>(libraries, registry, modules);
    mainThreadId = common::GetCurrentThreadId();
    app = &theApp;

    const std::string programFile = common::GetProgramFilePath();
    const std::string programFolder = common::GetProgramDirectory();
    game::SetGamePaths(workFolder.c_str(), programFolder.c_str(), common::GetFileName(programFile).c_str());
    common::LogInfo("Exe module file: %s", programFile.c_str());
    common::LogInfo("Current directory: %s", workFolder.c_str());

    const bool initialised = static_cast<IClient*>(this)->Init();
    common::ILog* log = common::GetEngineLog();
    if (!initialised && common::IsStartupLogCache(log)) {
        // The log module never took over: the reasons stay readable in the working folder.
        logPath = common::JoinPath(common::MakeBackslashPath(workFolder), kLogFileName);
        ReplayStartupLinesIntoFile(*log, common::ToSystemPath(logPath));
    }
    return initialised;
}

bool Client2::Init() {
    const ClientOptions& options = GetClientOptions();
    common::LogInfo("Initializing client....");
    if (loader == nullptr || game == nullptr || app == nullptr) {
        common::LogError("The client initialises only when it starts");
        return false;
    }
    // Readers of the registry cast the stored pointer back to the interface type, so it is stored
    // as exactly that type.
    registry.RegisterInterface(kClientInterfaceName, static_cast<IClient*>(this));

    // A loader that throws counts as one that failed: the error is logged and Init answers false
    // instead of letting the exception escape.
    bool utilsLoaded = false;
    try {
        utilsLoaded = loader->LoadUtils();
    } catch (const std::exception& error) {
        common::LogError("%s", error.what());
    }
    if (!utilsLoaded) {
        common::LogError("Failed to init Utils module!");
        return false;
    }

    registry.RegisterInterface("Config", &config);
    if (!common::PathExists(configFile)) {
        // A folder without its game's configuration is most likely not the game's folder.
        common::LogWarning("No %s in %s: the built-in configuration is used", utils::kEngineConfigFileName,
                           workFolder.c_str());
    }
    if (!utils::LoadEngineConfigFile(&config, configFile.c_str())) {
        common::LogError("zubo_xml.h is not valid and %s not exist!", utils::kEngineConfigFileName);
        return false;
    }
    // Has to come before the first use of an option, which is the window size below.
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
    config->GetAttrUInt("client", "WatcherMode", &watcherMode, 0);
    EnsureRenderSection(config.Get());
    PatchCleanup();
    // The display size read here limits the saved window size and centres the window, so it is
    // needed before both.
    UpdateDisplayMode();

    const toolkit::WindowSize size = WindowSizeToUse();
    if (!InitWindow(size)) {
        return false;
    }
    windowDelegate = std::make_shared<WindowDelegate>(*this);
    window->SetWindowListener(windowDelegate);
    window->SetKeyListener(windowDelegate);
    window->SetCharListener(windowDelegate);
    window->SetMouseListener(windowDelegate);
    window->SetTouchListener(windowDelegate);
    window->SetGestureListener(windowDelegate);
    window->SetVirtualKeyboardListener(windowDelegate);

    InitGame(size);
    // The game was given no frame loop, so the one it has after its own Init is taken over here.
    frameLoop = game->GetFrameLoop();
    loader->SetConfig(&config);

    // With the setting off, the library is not loaded here; InstallLogModule then changes nothing
    // if the registry still holds the cache.
    if (options.enableLogFile.value) {
        libraries.Init("log.dll", true);
    }
    InstallLogModule();
    common::ILog* log = common::GetEngineLog();
    // Whoever attaches the log window (this setting or the scripts' set_log_window) gets it drawn.
    InstallLogWindowView();
    if (common::IsInstalledLogNotCache() && options.showLogWindow.value) {
        log->AddOutput(log->GetOutput(kWindowOutput));
    }
    if (!options.title.value.empty()) {
        window->SetTitle(options.title.value.c_str());
    }
    quitting = false;
    // Set last so that the first Tick does not count the time spent starting up.
    lastTickMs = NowMs(clock);
    return true;
}

void Client2::PatchCleanup() {
    const PatchCleaner cleaner({workFolder, common::GetProgramDirectory()},
                               [this](const char* key) { return GetInfoPlist(key); });
    cleaner.Run(config.Get());
}

toolkit::WindowSize Client2::WindowSizeToUse() {
    const ClientOptions& options = GetClientOptions();
    const toolkit::WindowSize configured{options.windowClientWidth.value, options.windowClientHeight.value};
    SavedSizeLimits limits;
    limits.displayWidth = display.width;
    limits.displayHeight = display.height;
    limits.minHeight = options.windowClientMinHeight.value;
    limits.minRatio = options.windowClientMinRatio.value;
    const std::string file = common::JoinPath(common::MakeBackslashPath(workFolder), kWindowSizeFileName);
    return ReadSavedWindowSize(common::ToSystemPath(file), configured, limits);
}

bool Client2::InitWindow(toolkit::WindowSize size) {
    const ClientOptions& options = GetClientOptions();
    toolkit::WindowDesc desc;
    desc.title = kWindowTitle;
    desc.width = size.width;
    desc.height = size.height;
    desc.x = Centred(display.width, size.width);
    desc.y = Centred(display.height, size.height);
    desc.flags = kClientWindowFlag;
    if (options.enableResize.value) {
        desc.flags |= toolkit::WindowDesc::kResizable | toolkit::WindowDesc::kMaximizeBox;
    }
    if (options.windowAutoSize.value) {
        desc.flags |= kAutoSizeFlag;
    }
    if (options.simAccelerometer.value) {
        desc.flags |= toolkit::WindowDesc::kArrowAxes;
    }
    // The maximise box comes with resizing, but this setting also gives it to a window that is
    // otherwise fixed.
    if (options.enableMaxSize.value) {
        desc.flags |= toolkit::WindowDesc::kMaximizeBox;
    }
    desc.axisStep = options.sensitivity.value;
    if (auto* win32App = foundation::QueryFace<toolkit::Win32App>(app)) {
        desc.instance = win32App->Instance();
    }
    desc.clientLimit = options.windowLimitCount.value;
    desc.minHeight = options.windowClientMinHeight.value;
    desc.minAspect = options.windowClientMinRatio.value;
    desc.maxAspect = options.windowClientMaxRatio.value;
    return window->Init(desc);
}

void Client2::InitGame(toolkit::WindowSize size) {
    // The game gets raw pointers to the adapter, the configuration and the loader, so these
    // members have to outlive its use of them.
    gameWindow = std::make_unique<GameWindowAdapter>(window);
    params.window = gameWindow.get();
    params.name = app->GetCommandLine() != nullptr ? app->GetCommandLine() : "";
    params.config = &config;
    params.loader = loader.get();
    params.frameLoop = nullptr;
    params.recorder = nullptr;
    params.onQuitRequest = &Client2::OnQuitRequest;
    params.onModeCheck = &Client2::OnModeCheck;
    params.onSizeChanged = &Client2::OnSizeChanged;
    game->Init(params);
    // Lines typed into the log window or sent by a log viewer reach the game's console-command entry.
    common::SetConsoleCommandHandler([](const common::SharedString& command) {
        if (Client2* client = Current(); client != nullptr && client->game != nullptr) {
            client->game->OnConsoleCommand(command);
        }
    });

    // The mode is read first so that only the size changes and the other render settings survive.
    render::RenderMode mode = game->GetRenderMode();
    mode.width = size.width;
    mode.height = size.height;
    game->SetRenderMode(mode);
}

void Client2::InstallLogModule() {
    auto* log = static_cast<common::ILog*>(registry.GetInterface(kLogInterfaceName));
    // With no log registered, or the cache still in its place, nothing is changed and lines keep
    // going to the cache. The crash report is not started either, since that happens further down.
    if (log == nullptr || common::IsStartupLogCache(log)) {
        return;
    }
    const ClientOptions& options = GetClientOptions();
    common::ILogOutput* file = log->GetOutput(kFileOutput);
    // The file names go in before the output is added, so that it starts out with the chosen ones.
    if (file != nullptr) {
        file->SetOption("FileName", options.logFileName.value.c_str());
        file->SetOption("OldFileName", options.logOldFileName.value.c_str());
    }
    // Settings outside the range are pulled in rather than refused: 250 becomes 100.
    log->SetMinLevel(std::clamp(options.logLevel.value, kLowestLogLevel, kHighestLogLevel));
    if (file != nullptr) {
        log->AddOutput(file);
        const char* path = file->GetPath();
        logPath = path != nullptr ? path : "";
    }
    // The crash path finds the file names made, not to be made.
    crashFiles = std::make_unique<client::CrashFilePaths>(client::PrepareCrashFiles(logPath));
    StartCrashReport();
    log->SetThreadTag(0, common::GetCurrentThreadId());
    log->SetChannelName(kClientChannel, "CLIENT");
    // The switch comes after the crash report has started, so lines logged until then still land
    // in the cache and reach the new log with the replay that follows.
    common::SetEngineLog(log);
    ReplayStartupLinesIntoLog(*common::GetStartupLogCache(), *log);
}

void Client2::StartCrashReport() {
    CrashReportConfig report;
    report.project = kCrashProject;
    report.appKey = GetClientOptions().crashReportAppKey.value.c_str();
    report.clientVersion = kClientVersion;
    const std::string& uploadUrl = GetClientOptions().crashReportUploadUrl.value;
    // An empty setting is passed as null. The string is held by reference, not copied, so the
    // pointer stays valid through Init.
    report.uploadUrl = uploadUrl.empty() ? nullptr : uploadUrl.c_str();
    report.autoUpload = true;
    report.fileCollector = &Client2::CrashCallback;
    CrashReport::Init(report);
}

TmPluvex::ITmPluvex* Client2::GetSdkInstance() { return platformSdk != nullptr ? platformSdk->Instance() : nullptr; }

void Client2::Tick() {
    const uint32_t now = NowMs(clock);
    // Unsigned, so a clock that wrapped still gives the time between.
    const uint32_t delta = now - lastTickMs;
    lastTickMs = now;
    if (TmPluvex::ITmPluvex* sdk = GetSdkInstance()) {
        sdk->update(static_cast<float>(static_cast<double>(delta) * 0.001));
    }
}

// Can run more than once, since the destructor calls it again: a later pass finds no changed mode
// to restore and no window to destroy.
void Client2::Shutdown() {
    PreShutdown();
    // The X server keeps a changed mode after the program: every way out puts the desktop's back.
    RestoreDisplayMode();
    if (window == nullptr) {
        return;
    }
    window->Destroy();
    window.reset();
}

void Client2::OnQuitRequest() {
    Client2* client = Current();
    if (client == nullptr) {
        return;
    }
    if (TmPluvex::ITmPluvex* sdk = client->GetSdkInstance()) {
        sdk->onQuitRequest();
    }
    // The SDK hears of each request, but the application is asked to quit only while quitting is
    // false.
    if (!client->quitting && client->app != nullptr) {
        client->app->Quit();
    }
}

bool Client2::OnModeCheck(int32_t width, int32_t height, bool fullScreen) {
    Client2* client = Current();
    return client != nullptr && client->SetFullScreen(width, height, fullScreen);
}

void Client2::OnSizeChanged(int32_t width, int32_t height, bool fullScreen) {
    Client2* client = Current();
    if (client != nullptr && !client->SetWindowSize(width, height, false)) {
        common::LogError("Failed to resize window (%d, %d, %d)!", width, height, fullScreen ? 1 : 0);
    }
}

void Client2::CrashCallback(CrashFileList& files) {
    Client2* client = Current();
    if (client == nullptr) {
        return;
    }
    // crashFiles exists only once the log module has been installed; a crash before that collects
    // no files but still puts the display mode back.
    if (client->crashFiles != nullptr) {
        auto* python = static_cast<python::IPython*>(client->registry.GetInterface(python::kPythonInterfaceName));
        client::CollectCrashFiles(*client->crashFiles, python, files);
    }
    // The crash path's last step: the process ends next, and the X server would keep the game's mode.
    client->RestoreDisplayMode();
}

void Client2::RestoreDisplayMode() {
    // The flag records that this client changed the mode, so repeated calls restore it once and
    // leave alone a mode the client did not set.
    if (fullScreen) {
        displaySettings.Restore();
        fullScreen = false;
    }
}

void Client2::UpdateDisplayMode() { displaySettings.ReadCurrent(&display); }

bool Client2::SetFullScreen(int32_t width, int32_t height, bool enable) {
    bool result = true;
    const auto wantedWidth = static_cast<uint32_t>(width);
    const auto wantedHeight = static_cast<uint32_t>(height);
    if (!enable) {
        if (fullScreen) {
            displaySettings.Restore();
            fullScreen = false;
        }
    } else if (!(fullScreen && display.width == wantedWidth && display.height == wantedHeight)) {
        // Reached only when the wanted mode is not the active one: asking again for 1280 by 720
        // while already in it succeeds without a change. The colour depth is kept from the mode
        // last read.
        if (displaySettings.ChangeForFullScreen(DisplayMode{wantedWidth, wantedHeight, display.bitsPerPixel})) {
            fullScreen = true;
        } else {
            // Back on the desktop's mode, which is then no longer a full-screen one.
            displaySettings.Restore();
            fullScreen = false;
            result = false;
        }
    }
    // Read again on every path, failures included, because centring and the next comparison use
    // these values.
    UpdateDisplayMode();
    return result;
}

bool Client2::SetWindowSize(int32_t width, int32_t height, bool centre) {
    if (window == nullptr) {
        return false;
    }
    // The position is set before the size, so a failed move leaves the size untouched.
    if (centre && !window->SetPosition(Centred(display.width, width), Centred(display.height, height))) {
        return false;
    }
    return window->SetSize(width, height);
}

// The window's share of the client interface.

void Client2::SetWindowTitle(const char* text) {
    if (window != nullptr) {
        window->SetTitle(text);
    }
}

bool Client2::SetWindowPos(int32_t x, int32_t y) { return window != nullptr && window->SetPosition(x, y); }

void Client2::GetWindowPos(int32_t* x, int32_t* y) {
    // Answers from the window's own description instead of asking the system; without a window the
    // defaults of WindowDesc are given. Either pointer may be null.
    const toolkit::WindowDesc recorded = window != nullptr ? window->Desc() : toolkit::WindowDesc{};
    if (x != nullptr) {
        *x = recorded.x;
    }
    if (y != nullptr) {
        *y = recorded.y;
    }
}

// The low bit is the toggle state, as for Caps Lock. Whether the key is held down is in the high
// bit and is not reported here.
bool Client2::IsKeyOn(int32_t virtualKey) { return (winapi::GetKeyState(virtualKey) & 1) != 0; }

bool Client2::GetDesktopWorkArea(winapi::RECT* area) {
    // The null test comes first and keeps the system call from running. The work area leaves out
    // the taskbar.
    return area != nullptr && winapi::SystemParametersInfoA(winapi::SPI_GETWORKAREA, 0, area, 0) != 0;
}

void Client2::GetDesktopSize(int32_t* width, int32_t* height) {
    // These are the values of the last UpdateDisplayMode, so in full screen they describe the
    // changed mode, not the desktop's usual one.
    if (width != nullptr) {
        *width = static_cast<int32_t>(display.width);
    }
    if (height != nullptr) {
        *height = static_cast<int32_t>(display.height);
    }
}

void Client2::SetSysCursor(int32_t shape) {
    if (window != nullptr) {
        window->SetSysCursor(shape);
    }
}

void Client2::ShowSysMouse(bool show) {
    if (window != nullptr) {
        window->ShowCursor(show);
    }
}

bool Client2::ActivateAccelerometer(bool enable, float interval) {
    return window != nullptr && window->ActivateAccelerometer(enable, interval);
}

bool Client2::ActivateGyroscope(bool enable, float interval) {
    if (window == nullptr || !window->ActivateGyroscope(enable, interval)) {
        return false;
    }
    // Once the sensor is off, its last reading is cleared so that readers do not take an old
    // rotation for a current one.
    if (!enable) {
        window->ResetRotationRate();
    }
    return true;
}

const toolkit::MotionVector* Client2::GetAcceleration() {
    // The pointer leads into the window's own storage, so it must not be kept past the window.
    return window != nullptr ? &window->Acceleration() : nullptr;
}

const toolkit::MotionVector* Client2::GetGyroscopeRotation() {
    return window != nullptr ? &window->RotationRate() : nullptr;
}

bool Client2::ActivateSoftwareMotionSensor(int32_t kind, bool enable, float interval) {
    if (window == nullptr || !window->ActivateSoftwareMotionSensor(kind, enable, interval)) {
        return false;
    }
    // Done only after a successful switch-off and only for this kind.
    if (!enable) {
        window->ResetSoftwareMotionSensor(kind);
    }
    return true;
}

const toolkit::MotionSensorReading* Client2::GetSoftwareMotionSensor(int32_t index) {
    return window != nullptr ? &window->SoftwareMotionSensor(index) : nullptr;
}

void Client2::SetFrameInterval(int32_t interval) {
    if (window != nullptr) {
        window->SetFrameInterval(interval);
    }
}

// The application object's share: handed on unchanged.

}  // namespace zubo::client
