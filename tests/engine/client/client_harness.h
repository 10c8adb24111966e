#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/client/client2.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_mgr.h"
#include "tests/engine/client/client_stand_ins.h"

namespace zubo::client::testing {

inline constexpr const char* kBuiltInAppKey = "5a1f09c2b7e4d3a8f60b9c1e2d7a4f53";

// A configuration file's content. Every option the client reads is written, so that no value
// is left over from an earlier load in the same process.
struct ConfigFile {
    std::map<std::string, std::string> client = {
        {"WindowClientWidth", "1280"},
        {"WindowClientHeight", "720"},
        {"WindowClientMinHeight", "500"},
        {"WindowClientMinRatio", "1.2"},
        {"WindowClientMaxRatio", "2.2"},
        {"EnableResize", "False"},
        {"WindowAutoSize", "True"},
        {"SimAccelerometer", "False"},
        {"EnableMaxSize", "False"},
        {"Sensitivity", "0.01"},
        {"EnableLogFile", "True"},
        {"ShowLogWindow", "False"},
        {"Title", ""},
        {"WindowLimitcount", "-1"},
        {"WatcherMode", "0"},
    };
    // An empty text would count as no value at all, so the names are never empty.
    std::map<std::string, std::string> log = {
        {"FileName", "log/client.txt"}, {"OldFileName", "log/client_old.txt"}, {"Level", "0"}};
    std::string appKey = kBuiltInAppKey;
    bool renderSection = true;
    // More sections, as text.
    std::string extra;

    std::string Text() const;
};

// A client over stand-ins: its own registry, library manager, work folder and configuration,
// the real utilities module and a journaling log module, a recording application object and
// game, a fake display, a clock the test sets and an end of the process that only journals.
class ClientHarness {
public:
    explicit ClientHarness(const ConfigFile& settings = ConfigFile());
    ~ClientHarness();
    ClientHarness(const ClientHarness&) = delete;
    ClientHarness& operator=(const ClientHarness&) = delete;

    Client2& MakeClient(std::shared_ptr<toolkit::Win32Window> window = nullptr, const std::string& sdkLibrary = "");
    // Makes the client when there is none, then starts it with the game and the application.
    bool Start();
    // The system path of a name in the work folder.
    std::string WorkPath(const std::string& name) const;

    Journal journal;
    game::InterfaceMgr registry;
    game::LibraryMgr libraries{&registry};
    JournalLog log{&journal};
    JournalModule utilsModule;
    JournalModule logModule{"log.dll", &journal};
    // The one module of the client's module table.
    JournalModule tableModule{"render.dll", &journal};
    JournalReporter reporter{&journal};
    FakeDisplay display{&journal};
    RecordingApp app{"--play fast", &journal};
    std::unique_ptr<RecordingGame> game;
    std::unique_ptr<Client2> client;
    std::string folder;
    // The folder the test ran in before; the harness runs in its own, where the window too
    // reads the configuration.
    std::string previousFolder;

    // The clock every harness's client reads, in milliseconds.
    static double nowMs;

private:
    static double Now() { return nowMs; }
};

}  // namespace zubo::client::testing
