#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zubo::testing {

// Scratch paths handed out by this process, removed when it ends so that runs leave nothing behind.
// A forked child ending first leaves them to the process that named them.
class TempPathRegistry {
public:
    ~TempPathRegistry() {
        if (getpid() != owner) {
            return;
        }
        std::error_code ignored;
        for (const std::string& path : paths) {
            std::filesystem::remove_all(path, ignored);
        }
    }
    void Add(const std::string& path) {
        std::lock_guard<std::mutex> guard(mutex);
        paths.push_back(path);
    }

private:
    const pid_t owner = getpid();
    std::mutex mutex;
    std::vector<std::string> paths;
};

// A scratch file name of this test process: ctest runs the tests of one program side by side,
// each in its own process, so a fixed name would be shared between them.
inline std::string TempPath(std::string_view name) {
    static TempPathRegistry registry;
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "-" + std::string(name);
    registry.Add(path);
    return path;
}

// A fresh folder of its own under the test temporary folder, removed with its contents at the end of
// the scope: runs of several builds or clones on one machine never share it. Empty when none could be made.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix) {
        std::string pattern = ::testing::TempDir() + std::string(prefix) + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) {
            std::filesystem::remove_all(path, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace zubo::testing
