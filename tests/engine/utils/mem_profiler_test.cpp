/*
 * Tests memory accounting by load scope at two levels. MemLoaderInfo is tested directly with byte
 * counts passed to Begin and End, and MemProfiler through a fake tracker whose byte count takes
 * their place. A scope's bytes are the count at its end less the count at its start, and the bytes
 * of nested scopes are taken off to get its own share. The last test writes the trees of two
 * threads to XML and reads them back.
 */
#include "engine/utils/mem_profiler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/utils/i_mem_tracker.h"
#include "engine/utils/mem_loader_info.h"
#include "engine/utils/thread.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/i_xml_doc.h"
#include "tests/engine/utils/xml_test_support.h"

namespace zubo::utils {
namespace {

// A tracker whose byte count the test sets; it journals the calls it gets.
class FakeTracker final : public IMemTracker {
public:
    void Call0(int32_t value) override { calls.push_back("0:" + std::to_string(value)); }
    void Call1() override { calls.push_back("1"); }
    void Call2(const char* tag) override { calls.push_back(std::string("2:") + tag); }
    void Call3() override { calls.push_back("3"); }
    // The queries return their own numbers, so a call forwarded to the wrong one shows up in the
    // result. They are not journalled.
    uint64_t Query4() override { return 4; }
    uint64_t Query5() override { return 5; }
    uint64_t Query6() override { return 6; }
    uint64_t Query7() override { return 7; }
    // This is the count the profiler reads when a scope begins and ends; a test moves it between
    // the two to imitate allocation.
    uint64_t Query8() override { return bytes; }
    uint64_t Query9() override { return 9; }
    void Release() override { ++releases; }

    uint64_t bytes = 0;
    int releases = 0;
    std::vector<std::string> calls;
};

TEST(MemLoaderInfoTest, NestedScopesSplitTheirBytes) {
    MemLoaderInfo info(77);
    info.Begin("A", "", 1000, kMemModel, 5);
    info.Begin("B", "", 1100, kMemTexture, 6);
    // B ran from 1100 to 1400. End closes the innermost open scope, so B goes before A.
    EXPECT_EQ(info.End(1400), 300);
    EXPECT_EQ(info.End(1600), 300);  // 600 in all, 300 of them B's
    const MemScope& a = *info.Root().firstChild;
    EXPECT_EQ(a.name, "A");
    EXPECT_EQ(a.sumAllocSize, 600);
    EXPECT_EQ(a.allocSize, 300);
    ASSERT_NE(a.firstChild, nullptr);
    // The path joins the names from the outermost scope down, with a semicolon between them.
    EXPECT_EQ(a.firstChild->path, "A;B");
    EXPECT_EQ(a.firstChild->sumAllocSize, 300);
    EXPECT_EQ(info.TotalAllocSize(), 300);
    EXPECT_EQ(info.End(2000), 0);  // nothing open
}

TEST(MemLoaderInfoTest, DroppedScopesWithoutChildrenAreForgotten) {
    MemLoaderInfo info(1);
    info.Begin("Kept", "", 0, kMemSfx, 0);
    info.Begin("Dropped", "", 10, kMemSfx, 0);
    // Dropped is the innermost open scope and has no children, so it leaves the tree, and Inner
    // becomes the first child of Kept.
    info.Drop();
    info.Begin("Inner", "", 10, kMemSfx, 0);
    info.End(30);
    info.Drop();  // Kept has a child: it stays, holding what the child holds
    const MemScope* kept = info.Root().firstChild;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name, "Kept");
    // Inner ran from 10 to 30, which makes 20. Kept was dropped and not ended, so it gets no bytes
    // of its own and its sum is just Inner's 20.
    EXPECT_EQ(kept->sumAllocSize, 20);
    EXPECT_EQ(kept->allocSize, 0);
    ASSERT_NE(kept->firstChild, nullptr);
    EXPECT_EQ(kept->firstChild->name, "Inner");
    EXPECT_EQ(kept->firstChild->next, nullptr);
    EXPECT_EQ(info.OpenScopes(), 0u);
}

TEST(MemProfilerTest, WithoutTheTrackerLibraryEverythingIsANoOp) {
    MemProfiler profiler;
    profiler.Start(3);
    // Started tells that Start was called, not that a tracker was found.
    EXPECT_TRUE(profiler.Started());
    EXPECT_EQ(profiler.Tracker(), nullptr);  // no memwatcher library here
    profiler.SetObjectMemory(true);
    profiler.BeginLoad("scene", "", kMemModel);
    EXPECT_EQ(profiler.EndLoad(), 0);
    profiler.DropLoad();
    EXPECT_EQ(profiler.TrackerQuery8(), 0u);
    EXPECT_FALSE(profiler.WriteLoaderMemory());
    profiler.Command(5);
    EXPECT_TRUE(profiler.HandleHotKey(MemHotKey::kF7));
}

TEST(MemProfilerTest, AProfilerNeverStartedLoadsNothing) {
    MemProfiler profiler;
    EXPECT_FALSE(profiler.Started());
    EXPECT_EQ(profiler.Tracker(), nullptr);
}

TEST(MemProfilerTest, ScopesCountOnlyWithObjectMemoryAndATracker) {
    // The tracker is declared outside the block so that it outlives the profiler, which still uses
    // it on the way out.
    FakeTracker tracker;
    {
        MemProfiler profiler;
        profiler.AttachTracker(&tracker);
        tracker.bytes = 100;
        profiler.BeginLoad("off", "", kMemModel);
        // Object memory is still off here, so the scope gives 0 even with a tracker attached.
        EXPECT_EQ(profiler.EndLoad(), 0);
        profiler.SetObjectMemory(true);
        profiler.BeginLoad("on", "", kMemModel);
        tracker.bytes = 164;
        // The count went from 100 to 164 while the scope was open.
        EXPECT_EQ(profiler.EndLoad(), 64);
        profiler.Command(9);
        profiler.TrackerCall1();
        profiler.TrackerCall2("tag");
        profiler.TrackerCall3();
        // The three queries add up as 4 + 5 + 9 = 18.
        EXPECT_EQ(profiler.TrackerQuery4() + profiler.TrackerQuery5() + profiler.TrackerQuery9(), 18u);
        EXPECT_TRUE(profiler.HandleHotKey(MemHotKey::kF5));
        EXPECT_TRUE(profiler.HandleHotKey(MemHotKey::kF7));
        EXPECT_TRUE(profiler.HandleHotKey(MemHotKey::kF8));
    }
    // The first four entries come from Command and the three direct calls. The three hot keys add
    // only the last two, so one of them makes no journalled call, though all three return true.
    EXPECT_EQ(tracker.calls, (std::vector<std::string>{"0:9", "1", "2:tag", "3", "2:haha", "3"}));
    // This is read after the block, when the profiler is gone: by then it must have released the
    // tracker exactly once.
    EXPECT_EQ(tracker.releases, 1);
}

TEST(MemProfilerTest, LoaderMemoryIsWrittenPerThread) {
    xml_test::ScratchFolder folder;
    FakeTracker tracker;
    MemProfiler profiler;
    profiler.AttachTracker(&tracker);
    profiler.SetObjectMemory(true);
    profiler.SetOutputFolder(folder.Path());
    tracker.bytes = 1000;
    profiler.BeginLoad("scene", "", kMemModel);
    tracker.bytes = 1010;
    profiler.BeginLoad("rock.dds", "", kMemTexture);
    tracker.bytes = 1050;
    profiler.EndLoad();
    tracker.bytes = 1100;
    profiler.EndLoad();
    // Scopes are kept per thread, so this one starts a tree of its own instead of nesting in the
    // main thread's.
    std::thread other([&] {
        profiler.BeginLoad("fx", "", kMemSfx);
        profiler.EndLoad();  // the tracker still says 1100: nothing allocated
    });
    // The thread has to be finished before the hot key writes the file, or its scope might be
    // missing or still open.
    other.join();
    ASSERT_TRUE(profiler.HandleHotKey(MemHotKey::kF6));

    XmlDocHandle document;
    ASSERT_TRUE(document.LoadFile(folder.File("Loader_Memory.xml").c_str()));
    std::string text;
    EXPECT_TRUE(document->GetAttrString(nullptr, "all_alloc_size", &text, ""));
    // The scene took 1100 - 1000 = 100 bytes and the texture inside it 1050 - 1010 = 40, which
    // leaves 60.
    EXPECT_EQ(text, "60");
    ASSERT_EQ(document->GetChildCount(nullptr), 2);
    // the threads come in the order of their ids
    IXmlDoc* mine = nullptr;
    for (int i = 0; i < 2; ++i) {
        IXmlDoc* root = document->GetChild(nullptr, i);
        ASSERT_NE(root, nullptr);
        root->GetAttrString(nullptr, "thread_id", &text, "");
        // The thread ids are not known beforehand, so the main thread's element is found by its
        // id. It is kept for the checks below and released after them; the other one is released
        // at once.
        if (text == std::to_string(common::GetCurrentThreadId())) {
            mine = root;
        } else {
            root->GetAttrString("SFX", "alloc_size", &text, "");
            EXPECT_EQ(text, "0");
            root->Release();
        }
    }
    ASSERT_NE(mine, nullptr);
    mine->GetAttrString(nullptr, "name", &text, "");
    EXPECT_EQ(text, "root");
    mine->GetAttrString(nullptr, "sum_alloc_size", &text, "");
    EXPECT_EQ(text, "60");
    // Elements are named after the kind of load, and the name given to BeginLoad is stored in an
    // attribute.
    mine->GetAttrString("Model", "alloc_size", &text, "");
    EXPECT_EQ(text, "60");
    mine->GetAttrString("Model", "sum_alloc_size", &text, "");
    EXPECT_EQ(text, "100");
    mine->GetAttrString("Model/Texture", "name", &text, "");
    EXPECT_EQ(text, "rock.dds");
    mine->GetAttrString("Model/Texture", "alloc_size", &text, "");
    EXPECT_EQ(text, "40");
    mine->Release();
    profiler.AttachTracker(nullptr);
}

}  // namespace
}  // namespace zubo::utils
