#pragma once

#include <string>

#include "engine/game/async_data.h"

namespace zubo::game {
class IAsyncLoader;
class IFileSystemMgr;
}  // namespace zubo::game

namespace zubo::python::game3d {

// Loads a zpk package on the asynchronous loader's thread, as load_package does on the
// caller's; the loader owns the task once it was started.
class ReloadZPKTask final : public common::AsyncData {
public:
    ReloadZPKTask(std::string path, game::IAsyncLoader& loader, game::IFileSystemMgr& manager);

    int32_t GetProgress() override;
    void Start() override;
    // 0 when the manager loaded the package, -1 when it refused.
    int32_t Load() override;
    void Release() override { delete this; }

    const std::string& GetPath() const { return path; }

private:
    std::string path;
    game::IAsyncLoader& loader;
    game::IFileSystemMgr& manager;
};

}  // namespace zubo::python::game3d
