#include "zorodero/common/log_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Numbered(int first, int last) {
    std::vector<std::string> lines;
    for (int i = first; i <= last; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    return lines;
}

TEST(LogCacheTest, RingKeepsTheNewestLinesUpToOneBelowItsCapacity) {
    const struct {
        int filed;
        int firstKept;
    } cases[] = {
        {1, 1},    {2047, 1},     // full
        {2048, 2},                // the 2048th line drops the first
        {2049, 3}, {5000, 2954},  // several times round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filed);
        async::log_cache cache;
        for (const std::string& line : Numbered(1, c.filed)) {
            cache.push(line);
        }
        std::vector<std::string> taken;
        cache.take_all(taken);
        EXPECT_EQ(taken, Numbered(c.firstKept, c.filed));
        cache.take_all(taken);
        EXPECT_TRUE(taken.empty());
    }
}

TEST(LogCacheTest, TakeAllClearsTheListItIsGivenAndLeavesTheRingEmpty) {
    async::log_cache cache;
    std::vector<std::string> taken{"stale"};
    cache.take_all(taken);
    EXPECT_TRUE(taken.empty());

    cache.push("first");
    cache.push("");
    taken = {"stale"};
    cache.take_all(taken);
    EXPECT_EQ(taken, (std::vector<std::string>{"first", ""}));

    // Slots are reused once taken: a later line lands after the ring has wrapped.
    for (const std::string& line : Numbered(1, 3000)) {
        cache.push(line);
        cache.take_all(taken);
        ASSERT_EQ(taken, std::vector<std::string>{line});
    }
}

}  // namespace
