/*
 * Sets the loader's worker against the main thread on a small set of effect files. Each round
 * posts a load and, without waiting for it, creates an effect of the same file, gives it to the
 * cache and in some rounds takes it back. The tasks are awaited after the last round and the
 * loader is stopped before the references are dropped, so the shared descriptions can then be
 * counted down to zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/res_task.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"

namespace zubo::world {
namespace {

// With 48 rounds over 8 files each file comes up six times, so later loads and creations meet
// descriptions that earlier rounds asked for.
constexpr int kThreadFiles = 8;
constexpr int kThreadRounds = 48;

std::string ThreadFileName(int index) { return "fx/threads_" + std::to_string(index) + ".sfx"; }

// The loader's worker loads descriptions while the main thread makes effects of the same files, keeps
// them in the cache and takes them out again: every effect is made, and every load ends loaded.
TEST(SfxLoadingThreads, LoaderLoadsBesideMainThreadCreationAndCaching) {
    testing::SfxFilesFolder folder;
    for (int i = 0; i < kThreadFiles; ++i)
        folder.Write(ThreadFileName(i),
                     "<Effect><Dummy Name=\"d" + std::to_string(i) + "\"/><FxGroup><Dummy/></FxGroup></Effect>");
    testing::RecordingSfxSettings settings;
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    // The data manager has to be known as the loader of this resource type before the first load
    // is requested.
    loader.RegisterResLoader(SfxFileData::kResourceType, &SfxDataMgr::Instance());
    loader.Start(nullptr);

    SfxFactory& factory = SfxFactory::Instance();
    SfxCache& cache = SfxCache::Instance();
    std::vector<game::ResTask*> tasks;
    std::vector<common::AsyncData*> loads;
    int made = 0;
    for (int round = 0; round < kThreadRounds; ++round) {
        const std::string name = ThreadFileName(round % kThreadFiles);
        game::ResTask* task = nullptr;
        // Yields two things to give back later: the data, released after the loader stops, and the
        // task, which is still to be posted.
        loads.push_back(loader.LoadRes(name.c_str(), SfxFileData::kResourceType, 1, &task, false));
        ASSERT_NE(task, nullptr);
        loader.PostTask(task);
        tasks.push_back(task);
        SfxBase* effect = factory.CreateSfx(name.c_str(), false, 0);
        if (effect == nullptr)
            continue;
        // A failed creation skips the rest of its round without ending the test; the total
        // compared at the end reveals it.
        ++made;
        cache.Put(effect);
        if (round % 3 == 0) {
            // The effect belongs to the cache now, but it is the newest record and so still alive
            // to be asked for its name.
            if (SfxBase* taken = cache.Take(effect->GetFilename().c_str()))
                taken->GetSpaceNode()->Release();
        }
    }
    for (game::ResTask* task : tasks) {
        loader.WaitAsyncTask(task);
        EXPECT_EQ(task->GetData()->GetState(), common::AsyncData::kLoaded);
        task->Release();
    }
    // Once the worker has stopped, nothing else uses the data while the references are dropped.
    loader.Stop();
    for (common::AsyncData* data : loads)
        data->Release();
    EXPECT_EQ(made, kThreadRounds);
    // Kept effects still hold their descriptions, so they must go before the shared count can
    // reach zero.
    cache.Clear();
    factory.DestroyAll();
    EXPECT_EQ(SfxDataMgr::Instance().GetSharedCount(), 0u);
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
}

}  // namespace
}  // namespace zubo::world
