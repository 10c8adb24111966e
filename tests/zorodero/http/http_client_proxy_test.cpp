// The script request's time limit: seconds to whole milliseconds, truncated and clamped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "zorodero/http/http_client_proxy.h"

namespace {

TEST(HttpClientProxyTest, TimeoutInWholeMilliseconds) {
    struct timeout_case {
        double seconds;
        int64_t ms;
    };
    const timeout_case cases[] = {
        {0.0009, 0},
        {1.5, 1500},
        {0.0019, 1},
        {-3.0, 0},
        {std::nan(""), 0},
        {1e12, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const timeout_case& c : cases) {
        EXPECT_EQ(async::http::http_client_proxy::timeout_ms(c.seconds).count(), c.ms) << c.seconds;
    }
}

}  // namespace
