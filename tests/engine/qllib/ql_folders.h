#pragma once

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_path.h"

namespace zubo::qllib::testing {

// A scratch world for QLLib: the user's configuration folder (APPDATA and the registry's key
// store), a mini application's folder holding a variant of the fake IPC library, and what the
// fake's journal says.
class QlFolders {
public:
    explicit QlFolders(const char* variantFolder)
        : scratch("qllib"), config(scratch.Path() / "config"), mini(scratch.Path() / "mini") {
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(mini);
        std::filesystem::copy_file(std::filesystem::path(variantFolder) / "qlipc.so", mini / "qlipc.so");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }

    // The mini application's path as a script gives it.
    std::string ExePath() const { return (mini / "VERivi.exe").string(); }
    std::filesystem::path Target() const { return config / "QL" / "qlipc.so"; }
    std::filesystem::path LogFile() const { return mini / "QLLib_Log.txt"; }

    // The loaded copy's own functions; null while it is not loaded.
    void* Fake() const { return dlopen(Target().c_str(), RTLD_NOW | RTLD_NOLOAD); }
    std::vector<std::string> Journal() const {
        void* fake = Fake();
        if (fake == nullptr) {
            return {};
        }
        const auto journal = reinterpret_cast<std::vector<std::string>* (*)()>(dlsym(fake, "FakeQlipcJournal"));
        std::vector<std::string> copy = *journal();
        dlclose(fake);
        return copy;
    }
    void SetVersion(int32_t version) const {
        void* fake = Fake();
        reinterpret_cast<void (*)(int32_t)>(dlsym(fake, "FakeQlipcSetVersion"))(version);
        dlclose(fake);
    }

    // The registry's key file of the installed application.
    void WriteInstallKey(const std::string& lines) const {
        const std::filesystem::path key = config / "zubo-registry" / "HKEY_CURRENT_USER" / "Software" / "Tamlorn";
        std::filesystem::create_directories(key);
        std::ofstream(key / "QL.key") << lines;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    zubo::testing::ScratchFolder scratch;
    std::filesystem::path config;
    std::filesystem::path mini;
};

inline size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

}  // namespace zubo::qllib::testing
