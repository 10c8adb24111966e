#pragma once

#include <string>

#include "engine/python/i_script_files.h"

namespace zubo::game {
class IFileSystem;
}

namespace zubo::pyclient {

// The game's script file system ("IScriptFileSystem_1.3") as the script host reads it.
class PyScriptFiles final : public python::IScriptFiles {
public:
    // Null finds no file.
    void SetFileSystem(game::IFileSystem* fileSystem) { files = fileSystem; }

    bool FindFile(const char* path) override;
    bool ReadFile(const char* path, std::string& content) override;

private:
    game::IFileSystem* files = nullptr;
};

}  // namespace zubo::pyclient
