#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_path.h"

namespace zubo::testing {

// A zenity first on PATH while it lives, which shows nothing and waits a minute for an answer
// that never comes, unless it is ended: the dialogs' own program, standing in for the player.
class StandInZenity {
public:
    StandInZenity() : folder(TempPath("stand-in-zenity")), shownFile(folder + "/shown") {
        std::filesystem::create_directories(folder);
        const std::string program = folder + "/zenity";
        // The number is written whole, then named: a reader never sees half of it.
        std::ofstream(program) << "#!/bin/sh\necho $$ > '" << shownFile << ".part'\nmv '" << shownFile << ".part' '"
                               << shownFile << "'\nexec sleep 60\n";
        chmod(program.c_str(), 0755);
        const char* path = std::getenv("PATH");
        previousPath = path != nullptr ? path : "";
        setenv("PATH", (folder + ":" + previousPath).c_str(), 1);
    }
    ~StandInZenity() { setenv("PATH", previousPath.c_str(), 1); }
    StandInZenity(const StandInZenity&) = delete;
    StandInZenity& operator=(const StandInZenity&) = delete;

    // The process of the next dialog to show, once it shows (waiting up to thirty seconds); 0 when
    // none did.
    pid_t WaitUntilShowing() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            pid_t shown = 0;
            if (std::ifstream(shownFile) >> shown) {
                std::filesystem::remove(shownFile);
                return shown;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < deadline);
        return 0;
    }

private:
    std::string folder;
    std::string shownFile;
    std::string previousPath;
};

}  // namespace zubo::testing
