#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render::material_test {

// The engine's resource file system over a fresh folder, published while it lives.
class ResFolder {
public:
    ResFolder() {
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder.path, 0}});
        resFiles.SetCacheEnabled(false);
        SetEngineInterface(EngineInterface::kResFileSystem, &resFiles);
    }
    ~ResFolder() {
        SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
        game::FileSystem::Res().Renew();
    }
    ResFolder(const ResFolder&) = delete;
    ResFolder& operator=(const ResFolder&) = delete;

    // Writes the file and dates it the given seconds after the folder was made.
    void Write(const std::string& name, const std::string& text, int secondsLater) {
        folder.Write(name, text);
        std::filesystem::last_write_time(folder.File(name), base + std::chrono::seconds(secondsLater));
    }

    TempFolder folder;
    game::ResFileSystem resFiles{game::FileSystem::Res()};
    std::filesystem::file_time_type base = std::filesystem::file_time_type::clock::now();
};

// A current material-group document whose materials carry the letters as their "Diffuse"; a '!'
// makes that material fail to read.
inline std::string GroupDocument(const std::string& diffuses) {
    std::string text = "<MaterialGroup Version='0,0,1,3' MaterialCount='" + std::to_string(diffuses.size()) + "'>";
    for (size_t i = 0; i < diffuses.size(); ++i) {
        text += "<Material_" + std::to_string(i) + " Type='0' Diffuse='" + diffuses[i] + "'" +
                (diffuses[i] == '!' ? " Broken='1'" : "") + "/>";
    }
    return text + "</MaterialGroup>";
}

}  // namespace zubo::render::material_test
