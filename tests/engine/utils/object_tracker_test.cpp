/*
 * Checks that objects deriving from Tracked are listed in the global ObjectTracker under their
 * class name from construction to destruction. The tests read the list by count and by address,
 * first on one thread and then while others create and destroy objects.
 */
#include "engine/utils/object_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace zubo::utils {
namespace {

// Passing the class itself to the base lets the tracker tell the two types apart.
struct Listed : Tracked<Listed> {};
struct AlsoListed : Tracked<AlsoListed> {};

int32_t CountOf(const std::string& name) {
    for (const auto& [className, count] : ObjectTracker::Instance().CountByType()) {
        if (className == name) {
            return count;
        }
    }
    return 0;
}

TEST(ObjectTrackerTest, ObjectsAreListedWhileTheyLive) {
    // The temporary is destroyed at the end of this statement, after its name was copied, so the
    // next count is 0 again.
    const std::string name = Listed().GetClassName();
    EXPECT_EQ(name, "zubo::utils::(anonymous namespace)::Listed");
    EXPECT_EQ(CountOf(name), 0);
    {
        Listed first;
        // A copy is an object of its own and has to be listed too.
        Listed copy(first);
        AlsoListed other;
        EXPECT_EQ(CountOf(name), 2);
        EXPECT_EQ(CountOf(other.GetClassName()), 1);
        auto found = ObjectTracker::Instance().FindByType(name);
        // The tracker's order is not part of the test, so both lists are sorted by address before
        // they are compared.
        std::sort(found.begin(), found.end());
        std::vector<uint64_t> addresses = {reinterpret_cast<uintptr_t>(&first), reinterpret_cast<uintptr_t>(&copy)};
        std::sort(addresses.begin(), addresses.end());
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0], std::make_pair(addresses[0], name));
        EXPECT_EQ(found[1], std::make_pair(addresses[1], name));
    }
    EXPECT_EQ(CountOf(name), 0);
    EXPECT_TRUE(ObjectTracker::Instance().FindByType(name).empty());
}

// Threads that make and drop objects while the census reads: the lock keeps the list whole, and no
// object's type is read while it is being built or torn down.
TEST(ObjectTrackerTest, ConcurrentMakersLeaveNothingBehind) {
    const std::string name = Listed().GetClassName();
    std::vector<std::thread> makers;
    for (int t = 0; t < 4; ++t) {
        makers.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                auto made = std::make_unique<Listed>();
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        // Four threads hold at most one object each at a time, so a count above 4 would mean an
        // entry that outlived its object.
        EXPECT_LE(CountOf(name), 4);
    }
    for (std::thread& maker : makers) {
        maker.join();
    }
    EXPECT_EQ(CountOf(name), 0);
}

}  // namespace
}  // namespace zubo::utils
