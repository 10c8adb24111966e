/*
 * Exercises the printf-style log functions through a capturing sink: formatting, the length limit,
 * and what happens while no sink is set.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/fx/log_interface.h"
#include "tests/engine/fx/capturing_log_sink.h"

namespace zubo::fx {
namespace {

TEST(LogInterface, MessagesReachTheirSlotsAndAreCutAt1023Characters) {
    testing::CapturingLogSink log;
    const std::string longText(2000, 'x');
    // Formatted in full this is 2001 characters, so the cut at 1023 also drops the exclamation
    // mark.
    LogError("%s!", longText.c_str());
    LogWarning("%d %s", 7, "seven");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], std::string(1023, 'x'));
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"7 seven"});
}

TEST(LogInterface, WithoutASinkNothingIsFormattedOrKept) {
    testing::CapturingLogSink log;
    // Holds the capturing sink so that it can be put back below; the calls in between must leave
    // nothing in it.
    const std::shared_ptr<LogInterface> sink = GetLogInterface();
    SetLogInterface(nullptr);
    // Formatting this argument would read unmapped memory.
    const auto* unreadable = reinterpret_cast<const char*>(16);
    LogError("%s", unreadable);
    LogWarning("%s", unreadable);
    SetLogInterface(sink);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty()) << "nothing waits for the next sink";
    LogWarning("%s", "after");
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace zubo::fx
