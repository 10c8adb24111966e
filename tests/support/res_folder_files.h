/*
 * Sets up global file-system and log state for a test and takes it down again in the destructor.
 * Since that state is process-wide, two of these must not overlap.
 */
#pragma once

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/utils/log_front.h"
#include "tests/support/recording_log.h"

namespace zubo::testing {

// The engine's resource file system over one folder and a recording log, published while it lives.
class ResFolderFiles {
public:
    // resFiles is a member, so it is already built from FileSystem::Res() before Renew and Init
    // run here.
    explicit ResFolderFiles(const char* folder) {
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder, 0}});
        resFiles.SetCacheEnabled(false);
        SetEngineInterface(EngineInterface::kResFileSystem, &resFiles);
        common::SetEngineLog(&log);
    }
    ~ResFolderFiles() {
        // Both published pointers are cleared before the members they point to are destroyed. The
        // engine log becomes null, not whichever log was set before.
        common::SetEngineLog(nullptr);
        SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
        game::FileSystem::Res().Renew();
    }
    // A copy's destructor would withdraw the pointers while the first object still lives.
    ResFolderFiles(const ResFolderFiles&) = delete;
    ResFolderFiles& operator=(const ResFolderFiles&) = delete;

    RecordingLog log;
    // Declared after the log, so it is destroyed first.
    game::ResFileSystem resFiles{game::FileSystem::Res()};
};

}  // namespace zubo::testing
