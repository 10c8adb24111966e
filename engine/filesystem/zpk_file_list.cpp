#include "engine/filesystem/zpk_file_list.h"

#include <mutex>

#include "engine/filesystem/all_zpk_files_hash.h"
#include "engine/filesystem/ccz_support.h"
#include "engine/filesystem/zb_file_system_log.h"

namespace zubo::filesystem {
namespace {

struct ListState {
    std::mutex lock;
    std::string path;
    bool needsLoading = false;
    bool everLoaded = false;
    bool keySet = false;
    std::shared_ptr<const AllZpkFilesHash> table;
    std::shared_ptr<ZBListFileReader> reader;
};

ListState& SharedListState() {
    static ListState* state = new ListState();
    return *state;
}

// The read goes through the resource file system, which asks this list again: it runs unlocked
// and only the swap of the table is locked.
void LoadIfNeeded() {
    ListState& state = SharedListState();
    std::string path;
    std::shared_ptr<ZBListFileReader> reader;
    bool installZeroKey = false;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.path.empty() || !state.needsLoading) {
            return;
        }
        state.needsLoading = false;
        if (!state.everLoaded) {
            state.everLoaded = true;
            installZeroKey = !state.keySet;
            state.keySet = true;
        }
        path = state.path;
        reader = state.reader;
    }
    if (installZeroKey) {
        const uint32_t zero[4] = {0, 0, 0, 0};
        CczSupport::SetKey(zero);
    }
    std::string text;
    auto table = std::make_shared<AllZpkFilesHash>();
    if (reader && reader->ReadAll(path, text) && table->Parse(std::move(text))) {
        {
            std::lock_guard<std::mutex> guard(state.lock);
            state.table = std::move(table);
        }
        FsLog(0, "AllZpkFilesHash::Load %s OK", path.c_str());
    } else {
        FsLog(0, "AllZpkFilesHash::Load %s error", path.c_str());
    }
}

}  // namespace

void ZpkFileList::SetReader(std::shared_ptr<ZBListFileReader> reader) {
    std::lock_guard<std::mutex> guard(SharedListState().lock);
    SharedListState().reader = std::move(reader);
}

void ZpkFileList::SetPath(const std::string& path) {
    std::lock_guard<std::mutex> guard(SharedListState().lock);
    SharedListState().path = path;
    if (!path.empty()) {
        SharedListState().needsLoading = true;
    }
}

void ZpkFileList::MarkNeedsLoading() {
    std::lock_guard<std::mutex> guard(SharedListState().lock);
    SharedListState().needsLoading = true;
}

void ZpkFileList::MarkKeySet() {
    std::lock_guard<std::mutex> guard(SharedListState().lock);
    SharedListState().keySet = true;
}

int ZpkFileList::Gate(std::string_view name) {
    ListState& state = SharedListState();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.table && state.path.empty()) {
            return kNoList;
        }
    }
    LoadIfNeeded();
    std::shared_ptr<const AllZpkFilesHash> table;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        table = state.table;
    }
    if (!table) {
        return kNoList;
    }
    return table->Find(name) == AllZpkFilesHash::kListed ? kListed : kNotListed;
}

}  // namespace zubo::filesystem
