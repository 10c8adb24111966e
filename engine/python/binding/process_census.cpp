#include "engine/python/binding/process_census.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "engine/game/async_loader.h"
#include "engine/game/res_task.h"
#include "engine/utils/md5.h"

namespace zubo::python {
namespace {

bool IsProcessFolder(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

GetAllProcessInfoData::GetAllProcessInfoData() : AsyncData("GetAllProcessInfoData") {}

int32_t GetAllProcessInfoData::GetProgress() {
    switch (GetState()) {
        case kLoaded:
            return 0;
        case kFailed:
            return GetResult();
        default:
            return 1;
    }
}

void GetAllProcessInfoData::Start() {
    game::AsyncLoader& loader = game::AsyncLoader::Instance();
    (new game::ResTask(loader, this, game::ResTask::kDefaultPriority, true))->Start();
}

// Processes that end during the walk, and those whose image this process may not read, are
// passed over. The digest is of the image the process runs (read through its /proc link), so a
// file replaced or deleted since cannot stand in for it. Many processes share one image: each
// file is read once, known by its device and inode.
int32_t GetAllProcessInfoData::Load() {
    namespace fs = std::filesystem;
    std::map<std::pair<dev_t, ino_t>, std::string> digests;
    std::error_code walkError;
    for (fs::directory_iterator it("/proc", walkError), end; !walkError && it != end; it.increment(walkError)) {
        if (!IsProcessFolder(it->path().filename().string()))
            continue;
        const fs::path link = it->path() / "exe";
        std::error_code linkError;
        const fs::path image = fs::read_symlink(link, linkError);
        if (linkError || image.empty())
            continue;
        struct stat file {};
        if (stat(link.c_str(), &file) != 0)
            continue;
        const auto key = std::make_pair(file.st_dev, file.st_ino);
        auto known = digests.find(key);
        if (known == digests.end()) {
            std::string digest;
            if (!common::Md5File(link.string(), digest))
                continue;
            known = digests.emplace(key, std::move(digest)).first;
        }
        images.emplace_back(image.string(), known->second);
    }
    return 0;
}

void GetAllProcessInfoData::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // A queued request would otherwise outlive the census; a running one is waited for.
    game::AsyncLoader::Instance().CancelTasksFor(this);
    delete this;
}

}  // namespace zubo::python
