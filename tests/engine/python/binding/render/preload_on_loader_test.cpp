// pre_load_tech over the game's real asynchronous loader: the preload runs on its worker, the
// callback afterwards on the main thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/i_async_loader.h"
#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

class PreloadOnLoaderTest : public RenderModuleFixture {
protected:
    void SetUp() override {
        harness.Publish("IAsyncLoader_1.2", static_cast<game::IAsyncLoader*>(&loader));
        RenderModuleFixture::SetUp();
        loader.Start(nullptr);
    }
    void TearDown() override {
        loader.Stop();
        RenderModuleFixture::TearDown();
    }

    game::AsyncLoader& loader = game::AsyncLoader::Instance();
};

TEST_F(PreloadOnLoaderTest, ThePreloadRunsOnTheWorkerAndTheCallbackAfterIt) {
    ASSERT_TRUE(
        Exec("import threading\nheard = []\n"
             "def done(): heard.append(threading.current_thread().name)\n"
             "render.pre_load_tech('a.fx::tech', ['LIT', '1', 'FOG', '0'], done)\n"));
    // The bound only keeps a broken run from hanging.
    for (int step = 0; step < 200 && Eval("heard") == "[]"; ++step) {
        loader.WaitForDone(50);
        Step();
    }
    EXPECT_EQ(Eval("heard"), "['MainThread']");
    EXPECT_EQ(renderer.journal, std::vector<std::string>{"renderer PreLoadTech a.fx::tech (LIT, 1)(FOG, 0)"});
    EXPECT_NE(renderer.preLoadThread, std::this_thread::get_id());
    EXPECT_EQ(Events(), 0u);
}

}  // namespace
}  // namespace zubo::python::testing
