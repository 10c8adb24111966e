#include "engine/world/space/shared_block.h"

#include <gtest/gtest.h>

#include <string>

namespace zubo::world {
namespace {

std::string g_journal;

// The last reference runs the callback before the owner deletes the block; earlier ones only count down.
TEST(SharedBlockTest, TheLastReleaseCallsBackThenDeletes) {
    g_journal.clear();
    auto* block = new SharedBlock;
    block->callback = [](SharedBlock* b) { g_journal += "callback " + std::to_string(b->count) + ";"; };
    block->deleter = [](SharedBlock* b) {
        g_journal += "delete;";
        delete b;
    };
    IncrementCount(block);
    EXPECT_EQ(block->count, 2);
    EXPECT_EQ(ReleaseSharedBlock(block), 1);
    EXPECT_EQ(g_journal, "");
    InvokeBlockCallback(block);
    EXPECT_EQ(g_journal, "callback 1;");
    EXPECT_EQ(ReleaseSharedBlock(block), 0);
    EXPECT_EQ(g_journal, "callback 1;callback 1;delete;");
    EXPECT_EQ(ReleaseSharedBlock(nullptr), 0);
    InvokeBlockCallback(nullptr);
    IncrementCount(nullptr);
}

}  // namespace
}  // namespace zubo::world
