/*
 * Runs a private X server on the dummy driver, so that tests can switch screen modes without real
 * hardware. The constructor writes a configuration, starts the server and sets either name or
 * problem; the destructor stops the server and deletes its folder. XrandrCurrentMode asks xrandr
 * which mode is in effect.
 */
#include "tests/support/mode_switching_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::testing {

namespace {

// The names under Modes must match the Modeline names above, and Virtual must be large enough for
// the biggest of them, 1024x768.
constexpr const char* kConfig = R"(Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 32000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
  Modeline "640x480" 25.18 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768" "800x600" "640x480"
    Virtual 1024 768
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
)";

}  // namespace

ModeSwitchingDisplay::ModeSwitchingDisplay() : folder(TempPath("mode-switching-display")) {
    std::filesystem::create_directories(folder);
    const std::string config = folder + "/xorg.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server reads it.
    std::ofstream(config) << kConfig;
    const std::string log = folder + "/server.log";
    // Never created, so the server finds no extra configuration snippets there.
    const std::string noConfigDir = folder + "/none";
    if (access("/usr/lib/xorg/Xorg", X_OK) != 0) {
        problem = "no X server of the dummy driver: /usr/lib/xorg/Xorg is missing (xserver-xorg-core)";
        return;
    }
    std::string number;
    server = StartReportingXServer("/usr/lib/xorg/Xorg",
                                   {"Xorg", "-displayfd", "3", "-config", config, "-configdir", noConfigDir, "-logfile",
                                    log, "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts"},
                                   &number);
    if (number.empty()) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        problem = "the dummy driver's X server did not start: " + text.str();
        return;
    }
    name = ":" + number;
}

ModeSwitchingDisplay::~ModeSwitchingDisplay() {
    if (server > 0) {
        kill(server, SIGTERM);
        // Waiting reaps the child and ensures that it has stopped using the folder before that is
        // removed.
        waitpid(server, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string XrandrCurrentMode(const std::string& display) {
    const std::string output = ProgramOutput({"xrandr", "-display", display, "--query"});
    // The primary output's line: "DUMMY0 connected primary 800x600+0+0 ...".
    static const std::regex kCurrent(R"(connected (?:primary )?(\d+x\d+)\+\d+\+\d+)");
    std::smatch match;
    // "connected primary 800x600+0+0" yields "800x600"; no match yields an empty string.
    return std::regex_search(output, match, kCurrent) ? match[1].str() : std::string();
}

}  // namespace zubo::testing
