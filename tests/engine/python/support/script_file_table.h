#pragma once

#include <map>
#include <mutex>
#include <string>

#include "engine/python/i_script_files.h"

namespace zubo::python::testing {

// A stand-in for the game's script file system: files added in memory, then, when a disk root
// is set, the files below that folder.
class ScriptFileTable final : public IScriptFiles {
public:
    void Add(const std::string& path, const std::string& content);
    void Remove(const std::string& path);
    void SetDiskRoot(const std::string& folder);

    bool FindFile(const char* path) override;
    bool ReadFile(const char* path, std::string& content) override;

    // Paths asked for through FindFile, in order.
    std::string FindLog() const;

private:
    mutable std::mutex mutex;
    std::map<std::string, std::string> files;
    std::string diskRoot;
    std::string findLog;
};

}  // namespace zubo::python::testing
