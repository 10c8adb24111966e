#pragma once

#include <filesystem>

namespace zubo::testing {

// Makes a folder the process's working folder while it lives, then returns to the one before:
// tests of one program share a process, and a working folder left inside a removed scratch
// folder breaks every test after it.
class WorkingFolderScope {
public:
    explicit WorkingFolderScope(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolderScope() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
    }
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    std::filesystem::path previous;
};

}  // namespace zubo::testing
