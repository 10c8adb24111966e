// A connection the library's stop closed before it was ever used leaves its close notice queued
// for a poll that never comes; ending the process then frees the notice, and with it the
// connection, while the loop its strand and timer belong to still stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <boost/asio/io_context.hpp>

#include "zorodero/io/io_manager.h"
#include "zorodero/net/connection_manager.h"
#include "zorodero/net/udp/async_udp_connection.h"

namespace {

TEST(AsyncUdpConnectionExitTest, ExitWithTheCloseNoticeOfAnUnusedConnectionQueued) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            boost::asio::io_context& loop = async::io_manager::instance().get_io_service();
            auto unused = std::make_shared<async::async_udp_connection>(loop);
            unused->add_to_manager();
            async::connection_manager::instance().stop_all();
            // The close runs on the strand and queues the notice; nothing polls after it.
            loop.run();
            unused.reset();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
