#include "engine/python/binding/game3d/game3d_reload_zpk_task.h"

#include <utility>

#include "engine/game/i_async_loader.h"
#include "engine/game/i_file_system_mgr.h"

namespace zubo::python::game3d {
namespace {

constexpr int32_t kPackagePriority = 5;

const common::SharedString& TaskName() {
    static const common::SharedString name("load zpk package");
    return name;
}

}  // namespace

ReloadZPKTask::ReloadZPKTask(std::string path, game::IAsyncLoader& loader, game::IFileSystemMgr& manager)
    : AsyncData(TaskName()), path(std::move(path)), loader(loader), manager(manager) {}

int32_t ReloadZPKTask::GetProgress() {
    const int32_t state = GetState();
    return state == kLoaded || state == kFailed ? 0 : 1;
}

void ReloadZPKTask::Start() { loader.Submit(this, kPackagePriority); }

int32_t ReloadZPKTask::Load() { return manager.LoadPackage(path.c_str()) ? 0 : -1; }

}  // namespace zubo::python::game3d
