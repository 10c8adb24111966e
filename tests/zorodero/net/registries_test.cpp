/*
 * Checks the server registry, which keeps started servers alive until stop_all(), and the table of
 * rpc handlers kept per service type. The server registry is shared by the whole process, so each
 * server test ends with stop_all() to leave it empty for the next one. The handler registry is a
 * local object and needs no such care.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <boost/asio/io_context.hpp>

#include "zorodero/net/rpc_handler_manager.h"
#include "zorodero/net/server.h"
#include "zorodero/net/server_manager.h"

namespace async {
// An empty class is enough, as the table test needs only two objects with different addresses.
class rpc_handler {};
}  // namespace async

namespace {

class counting_server : public async::server {
public:
    using server::server;
    void stop() override {
        // The base stop comes first, so onStop runs when this server's own stop is done but the
        // registry's stop_all() is still under way.
        server::stop();
        ++stops;
        if (onStop) {
            onStop();
        }
    }
    int stops = 0;
    std::function<void()> onStop;
};

TEST(ServerManagerTest, StartRegistersOnceAndStopAllReleases) {
    boost::asio::io_context io;
    auto& registry = async::server_manager::instance();
    registry.stop_all();  // nothing registered: nothing happens
    EXPECT_EQ(registry.size(), 0u);

    auto listener = std::make_shared<counting_server>(io);
    EXPECT_EQ(listener->get_state(), async::server::created);
    listener->start();
    listener->start();
    EXPECT_EQ(listener->get_state(), async::server::running);
    EXPECT_EQ(registry.size(), 1u);
    // One reference is the test's and one the registry's; the second start() added none.
    EXPECT_EQ(listener.use_count(), 2);

    registry.stop_all();
    EXPECT_EQ(listener->get_state(), async::server::stopped);
    EXPECT_EQ(listener->stops, 1);
    EXPECT_EQ(registry.size(), 0u);
    EXPECT_EQ(listener.use_count(), 1);

    listener->start();  // registered again
    EXPECT_EQ(registry.size(), 1u);
    // The registry would otherwise hold the server beyond the life of the local io_context it was
    // built on.
    registry.stop_all();
}

TEST(ServerManagerTest, AStopMayStartAnotherServer) {
    boost::asio::io_context io;
    auto& registry = async::server_manager::instance();
    auto replacement = std::make_shared<counting_server>(io);
    auto first = std::make_shared<counting_server>(io);
    // Starting a server here adds to the registry from inside its own stop_all(). The new entry
    // must survive that pass, so it is still running afterwards and needs a second stop_all().
    first->onStop = [&] { replacement->start(); };
    first->start();
    registry.stop_all();
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(replacement->get_state(), async::server::running);
    EXPECT_EQ(registry.size(), 1u);
    registry.stop_all();
    EXPECT_EQ(replacement->stops, 1);
}

TEST(RpcHandlerManagerTest, RecordsBoundHandlersPerServiceType) {
    async::rpc_handler_manager registry;
    async::rpc_handler a;
    async::rpc_handler b;
    struct Step {
        bool add;
        async::service_type type;
        const async::rpc_handler* handler;
        // Kept apart from type so that a row can look elsewhere: the row adding under -1 checks
        // that nothing landed under none.
        async::service_type counted;
        std::size_t count;
    };
    // The rows share one registry and build on each other, so their order matters. gate_client
    // goes 1, 1, 2 and, once a is removed, back to 1 with b left; a stays under hub_client until
    // its own removal.
    const Step steps[] = {
        {true, async::gate_client, &a, async::gate_client, 1},
        {true, async::gate_client, &a, async::gate_client, 1},  // twice: one entry
        {true, async::gate_client, &b, async::gate_client, 2},
        {true, async::hub_client, &a, async::hub_client, 1},
        {true, async::none, nullptr, async::none, 0},  // null: ignored
        {true, static_cast<async::service_type>(11), &a, static_cast<async::service_type>(11), 0},
        {true, static_cast<async::service_type>(-1), &a, async::none, 0},
        {false, async::gate_client, &a, async::gate_client, 1},
        {false, async::gate_client, &a, async::gate_client, 1},  // absent: nothing
        {false, async::hub_client, nullptr, async::hub_client, 1},
        {false, async::hub_client, &a, async::hub_client, 0},
    };
    for (const Step& step : steps) {
        if (step.add) {
            registry.add_handler(step.type, step.handler);
        } else {
            registry.remove_handler(step.type, step.handler);
        }
        EXPECT_EQ(registry.count(step.counted), step.count) << "type " << step.type;
    }
}

}  // namespace
