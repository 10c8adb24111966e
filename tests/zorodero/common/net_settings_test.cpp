#include <gtest/gtest.h>

#include <cstdint>

#include "zorodero/common/net_settings.h"

namespace {

TEST(NetSettingsTest, ArqTimeoutIsClampedTo5500Through30000) {
    EXPECT_EQ(async::get_arq_timeout(), 30000u);
    struct Case {
        uint64_t set;
        uint64_t stored;
    };
    const Case cases[] = {
        {100, 5500},         {40000, 30000}, {10000, 10000}, {5500, 5500},
        {30000, 30000},      {5499, 5500},   {0, 5500},      {uint64_t{1} << 32, 30000},
        {UINT64_MAX, 30000},
    };
    for (const Case& each : cases) {
        async::set_arq_timeout(each.set);
        EXPECT_EQ(async::get_arq_timeout(), each.stored) << each.set;
    }
}

TEST(NetSettingsTest, SwitchesAndLimitsStartAsTheScriptsExpect) {
    EXPECT_FALSE(async::use_condition());
    EXPECT_FALSE(async::arq_fast_flush());
    EXPECT_FALSE(async::arq_rdc_check());
    EXPECT_EQ(async::max_rpc_processed_per_tick(), 200u);
    EXPECT_EQ(async::max_timer_processed_per_tick(), 200u);
    async::set_use_condition(true);
    async::set_arq_fast_flush(true);
    async::use_arq_rdc_check(true);
    async::set_max_rpc_processed_per_tick(0);
    async::set_max_timer_processed_per_tick(7);
    EXPECT_TRUE(async::use_condition() && async::arq_fast_flush() && async::arq_rdc_check());
    EXPECT_EQ(async::max_rpc_processed_per_tick(), 0u);
    EXPECT_EQ(async::max_timer_processed_per_tick(), 7u);
}

}  // namespace
