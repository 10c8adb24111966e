/*
 * Gives the texture tests a disposable resource folder and a texture manager that draws on a
 * recording device. ResRoot copies the fixtures into a new temporary folder, mounts it as the
 * resource file system and registers it as an engine interface; its destructor undoes this, so
 * tests may overwrite files freely. TextureTest installs the log before building the manager over
 * that root, and takes the manager down first.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/log_front.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render::texture_test {

inline std::string FixturePath(const std::string& name) { return std::string(ZUBO_TEXTURE_FIXTURES) + "/" + name; }

// A file that cannot be opened yields an empty string, not an error.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command and takes its standard output; the status is -1 when it did not run.
inline int RunCommand(const std::string& command, std::string& output) {
    zubo::testing::CommandResult result = zubo::testing::RunShell(command);
    output += result.output;
    return result.status;
}

// The engine's resource file system over a fresh folder holding a copy of the texture fixtures.
class ResRoot {
public:
    ResRoot() {
        // mkdtemp needs the six trailing X characters and overwrites them in place, so the pattern
        // must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "zubo-texture-XXXXXX").string();
        folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        std::filesystem::copy(ZUBO_TEXTURE_FIXTURES, folder, std::filesystem::copy_options::recursive);
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder, 0}});
        // Tests rewrite files here between reads, and a cached copy would hide the change.
        files.SetCacheEnabled(false);
        SetEngineInterface(EngineInterface::kResFileSystem, &files);
    }
    ~ResRoot() {
        // The registered pointer does not own files, so it is cleared before that member is
        // destroyed.
        SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
        game::FileSystem::Res().Renew();
        // With an error code, a failed removal cannot throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A copy would remove the same folder a second time.
    ResRoot(const ResRoot&) = delete;
    ResRoot& operator=(const ResRoot&) = delete;

    std::string File(std::string name) const {
        std::replace(name.begin(), name.end(), '\\', '/');
        return folder + "/" + name;
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // return.
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    void Copy(const std::string& from, const std::string& to) const { Write(to, ReadBytes(File(from))); }

    std::string folder;
    game::ResFileSystem files{game::FileSystem::Res()};
};

// A recording device, a log and a texture manager over the fixture folder.
class TextureTest : public ::testing::Test {
protected:
    TextureTest() {
        common::SetEngineLog(&log);
        manager = std::make_unique<TextureMgr>(TextureServices{device.get(), &root.files, nullptr, false});
    }
    ~TextureTest() override {
        // Goes while the log is still installed, so messages from its teardown have somewhere to
        // go.
        manager.reset();
        common::SetEngineLog(nullptr);
    }

    TextureBase* Load(const char* path, int32_t levels = -1) {
        return static_cast<TextureBase*>(manager->CreateTexture(path, levels, 0, 0, nullptr));
    }

    testing::RecordingLog log;
    ResRoot root;
    std::unique_ptr<testing::RecordingDevice> device = std::make_unique<testing::RecordingDevice>();
    std::unique_ptr<TextureMgr> manager;
};

}  // namespace zubo::render::texture_test
