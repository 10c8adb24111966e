#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader_async_job.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "engine/mirel2d/mirel/ui/image_view.h"
#include "tests/engine/mirel2d/mirel/editor-support/layout/layout_disk.h"
#include "tests/support/mirel_recording/recording_hal.h"

namespace mirel2d {
namespace {

using mirelstudio::timeline::ActionTimeline;

std::vector<unsigned char> project(const std::string& file, const std::string& entryFile) {
    flatbuffers::FlatBufferBuilder builder(1024);
    const auto nested = zubo::testing::projectEntry(builder, "nested", entryFile);
    return zubo::testing::finishLayout(builder, zubo::testing::plainEntry(builder, file, {nested}));
}

std::vector<unsigned char> plain(const std::string& name) {
    flatbuffers::FlatBufferBuilder builder(1024);
    return zubo::testing::finishLayout(builder, zubo::testing::plainEntry(builder, name));
}

class CSLoaderAsyncTest : public ::testing::Test {
protected:
    CSLoaderAsyncTest() {
        disk->write("ui/a.csb", project("a", "sub/b.csb"));
        disk->write("ui/sub/b.csb", plain("b"));
    }
    ~CSLoaderAsyncTest() override {
        CSLoader::destroyInstance();
        FileUtils::setInstance(nullptr);
    }

    // The job the loader handed to the device layer, its reading done on a thread of its own.
    std::shared_ptr<hal::AsyncJob> readOffTheMainThread() {
        EXPECT_EQ(hal.jobs.size(), 1u);
        std::shared_ptr<hal::AsyncJob> job = hal.jobs.back();
        hal.jobs.clear();
        std::thread worker([&job] { job->execute(); });
        worker.join();
        return job;
    }

    struct Result {
        Node* node = nullptr;
        ActionTimeline* action = nullptr;
        int calls = 0;
    };
    CSLoader::AsyncCallback into(Result& result) {
        return [&result](Node* node, ActionTimeline* action) {
            result.node = node;
            result.action = action;
            ++result.calls;
        };
    }

    zubo::testing::RecordingHalRenderer hal;
    zubo::testing::LayoutDisk* disk = new zubo::testing::LayoutDisk();
    zubo::testing::DirectorActions actions;
};

// Both files are read on the worker and cached by full path, so the tree and timeline come from
// those bytes even when the files are gone by then, and look as a synchronous load does.
TEST_F(CSLoaderAsyncTest, ALayoutAndItsNestedFileAreReadInTheBackground) {
    Result result;
    CSLoader::createNodeAsync("ui/a.csb", true, into(result));
    std::shared_ptr<hal::AsyncJob> job = readOffTheMainThread();
    EXPECT_EQ(static_cast<CSLoaderAsyncJob*>(job.get())->getDataCache().size(), 2u);
    disk->remove("ui/a.csb");
    disk->remove("ui/sub/b.csb");
    EXPECT_EQ(result.calls, 0);
    job->finish();
    ASSERT_EQ(result.calls, 1);
    ASSERT_NE(result.node, nullptr);
    ASSERT_NE(result.action, nullptr);
    EXPECT_EQ(result.node->getName(), "a");
    ASSERT_EQ(result.node->getChildren().size(), 1u);
    EXPECT_EQ(result.node->getChildren().at(0)->getName(), "nested");
    CSLoader* loader = CSLoader::getInstance();
    EXPECT_FALSE(loader->getCsbDataFromCache(disk->root + "ui/a.csb").isNull());
    EXPECT_FALSE(loader->getCsbDataFromCache(disk->root + "ui/sub/b.csb").isNull());
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), disk->root);

    // The synchronous load of the same file builds the same tree.
    disk->write("ui/a.csb", project("a", "sub/b.csb"));
    disk->write("ui/sub/b.csb", plain("b"));
    Node* again = CSLoader::createNode("ui/a.csb");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getChildren().at(0)->getName(), "nested");
}

// A full path is read where it points, as the synchronous load reads it, its nested file beside it.
TEST_F(CSLoaderAsyncTest, AnAbsoluteNameIsReadWhereItPoints) {
    Result result;
    CSLoader::createNodeAsync(disk->root + "ui/a.csb", true, into(result));
    std::shared_ptr<hal::AsyncJob> job = readOffTheMainThread();
    EXPECT_EQ(static_cast<CSLoaderAsyncJob*>(job.get())->getDataCache().size(), 2u);
    job->finish();
    ASSERT_EQ(result.calls, 1);
    ASSERT_NE(result.node, nullptr);
    EXPECT_NE(result.action, nullptr);
    ASSERT_EQ(result.node->getChildren().size(), 1u);
    EXPECT_EQ(result.node->getChildren().at(0)->getName(), "nested");
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), disk->root);
}

TEST_F(CSLoaderAsyncTest, AMissingFileGivesNullAndNull) {
    for (const char* name : {"ui/missing.csb", "ui/a.json", "noSuffix"}) {
        SCOPED_TRACE(name);
        Result result;
        result.node = Node::create();
        CSLoader::createNodeAsync(name, true, into(result));
        readOffTheMainThread()->finish();
        EXPECT_EQ(result.calls, 1);
        EXPECT_EQ(result.node, nullptr);
        EXPECT_EQ(result.action, nullptr);
    }
}

// A file nesting itself under a longer name is the same file: read once on the worker, and its
// nested copy stays empty as the synchronous load leaves it.
TEST_F(CSLoaderAsyncTest, SelfNestingStopsOnTheWorker) {
    disk->write("ui/loop.csb", project("loop", "./loop.csb"));
    Result result;
    CSLoader::createNodeAsync("ui/loop.csb", false, into(result));
    std::shared_ptr<hal::AsyncJob> job = readOffTheMainThread();
    EXPECT_EQ(static_cast<CSLoaderAsyncJob*>(job.get())->getDataCache().size(), 1u);
    job->finish();
    ASSERT_NE(result.node, nullptr);
    ASSERT_EQ(result.node->getChildren().size(), 1u);
    EXPECT_TRUE(result.node->getChildren().at(0)->getChildren().empty());
    EXPECT_EQ(result.action, nullptr) << "not asked for";
}

// File utilities that count the reads of each normalised path.
class CountingDisk final : public zubo::testing::LayoutDisk {
public:
    Data readFileDataAtPath(const std::string& path) override {
        std::lock_guard<std::mutex> hold(lock);
        ++reads[FileUtils::normalizePath(path)];
        return LayoutDisk::readFileDataAtPath(path);
    }
    Data readFileData(const std::string& name) override {
        {
            std::lock_guard<std::mutex> hold(lock);
            ++reads[FileUtils::normalizePath(fullPathForFilename(name))];
        }
        return LayoutDisk::readFileData(name);
    }
    int readsOf(const std::string& name) {
        std::lock_guard<std::mutex> hold(lock);
        return reads[root + name];
    }

private:
    std::mutex lock;
    std::map<std::string, int> reads;
};

// Three spellings of one nested file read it once, on the worker and in the tree's build after it.
TEST(CSLoaderAsyncReadsTest, SpellingsOfOneFileReadItOnce) {
    zubo::testing::RecordingHalRenderer hal;
    auto* disk = new CountingDisk();
    zubo::testing::DirectorActions actions;
    std::filesystem::create_directories(disk->root + "ui/sub");
    {
        flatbuffers::FlatBufferBuilder builder(1024);
        const auto first = zubo::testing::projectEntry(builder, "first", "./b.csb");
        const auto second = zubo::testing::projectEntry(builder, "second", ".//b.csb");
        const auto third = zubo::testing::projectEntry(builder, "third", "sub/../b.csb");
        disk->write("ui/a.csb", zubo::testing::finishLayout(
                                    builder, zubo::testing::plainEntry(builder, "a", {first, second, third})));
    }
    {
        flatbuffers::FlatBufferBuilder builder(1024);
        const auto leaf = zubo::testing::plainEntry(builder, "leaf");
        disk->write("ui/b.csb", zubo::testing::finishLayout(builder, zubo::testing::plainEntry(builder, "b", {leaf})));
    }
    Node* node = nullptr;
    CSLoader::createNodeAsync("ui/a.csb", false, [&node](Node* made, ActionTimeline*) { node = made; });
    ASSERT_EQ(hal.jobs.size(), 1u);
    std::shared_ptr<hal::AsyncJob> job = hal.jobs.back();
    hal.jobs.clear();
    std::thread([&job] { job->execute(); }).join();
    EXPECT_EQ(static_cast<CSLoaderAsyncJob*>(job.get())->getDataCache().size(), 2u);
    job->finish();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildren().size(), 3u);
    for (Node* nested : node->getChildren()) {
        EXPECT_EQ(nested->getChildren().size(), 1u) << nested->getName();
    }
    EXPECT_EQ(disk->readsOf("ui/b.csb"), 1);
    EXPECT_EQ(disk->readsOf("ui/a.csb"), 1);
    CSLoader::destroyInstance();
    FileUtils::setInstance(nullptr);
}

// A widget's whole widget subtree is queued once; a child that is no widget ends the walk there.
TEST_F(CSLoaderAsyncTest, ReloadingChildrenQueuesTheWidgetSubtreeOnce) {
    ui::ImageView* root = ui::ImageView::create();
    ui::ImageView* child = ui::ImageView::create();
    ui::ImageView* grandchild = ui::ImageView::create();
    Node* plain = Node::create();
    ui::ImageView* underPlain = ui::ImageView::create();
    root->addChild(child);
    child->addChild(grandchild);
    root->addChild(plain);
    plain->addChild(underPlain);
    ui::DeferredTextureLoader* queue = ui::DeferredTextureLoader::getInstance();
    CSLoader* loader = CSLoader::getInstance();
    loader->reloadChildrenTexture(root);
    loader->reloadChildrenTexture(root);
    EXPECT_EQ(queue->getQueuedCount(), 3u);
    EXPECT_FALSE(underPlain->isDelayLoadTexture());
    while (queue->getQueuedCount() > 0) {
        queue->processLoadTextureQueue();
    }
    CSLoader::setIsLoadTexture(false);
    EXPECT_FALSE(CSLoader::isLoadTexture());
    CSLoader::setIsLoadTexture(true);
}

}  // namespace
}  // namespace mirel2d
