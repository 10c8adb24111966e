#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_loading.h"
#include "engine/world/anim/gis_data.h"
#include "tests/engine/world/sfx/sfx_fixture.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {

// The resource file system over the animation fixtures (or another folder) and a recording log,
// published while it lives; lazy loading goes back to its start-up state on both ends.
class AnimFixtureFiles {
public:
    explicit AnimFixtureFiles(const std::string& folder = ZUBO_ANIM_FIXTURES) {
        ResetAnimLoading();
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder, 0}});
        resFiles.SetCacheEnabled(false);
        SetEngineInterface(EngineInterface::kResFileSystem, &resFiles);
        common::SetEngineLog(&log);
    }
    ~AnimFixtureFiles() {
        common::SetEngineLog(nullptr);
        SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
        game::FileSystem::Res().Renew();
        ResetAnimLoading();
    }
    AnimFixtureFiles(const AnimFixtureFiles&) = delete;
    AnimFixtureFiles& operator=(const AnimFixtureFiles&) = delete;

    zubo::testing::RecordingLog log;
    game::ResFileSystem resFiles{game::FileSystem::Res()};
};

struct GisDeleter {
    void operator()(GisData* data) const { delete data; }
};
using GisPtr = std::unique_ptr<GisData, GisDeleter>;

// A data object named after the fixture and loaded from it outside any manager.
inline GisPtr LoadGis(const std::string& file, int32_t* result = nullptr) {
    GisPtr data(new GisData());
    data->SetName(file.c_str(), 0);
    const int32_t loaded = data->Load();
    if (result != nullptr) {
        *result = loaded;
    }
    return data;
}

}  // namespace zubo::world::testing
