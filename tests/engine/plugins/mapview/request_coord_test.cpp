// The position request against the loopback stand-in of the service: its query, the answers it reads
// and those it refuses, a stalled server ended by the request's bound, and requests one after another.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/plugins/mapview/mapview_events.h"
#include "engine/plugins/mapview/mapview_plugin.h"
#include "engine/zbwin32/app_desc.h"
#include "tests/engine/plugins/mapview/mapview_test_support.h"

namespace zubo::mapview {
namespace {

// A loopback port nothing listens on.
int ClosedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

const CoordEventParam* OnlyResult(const std::vector<MapViewEvent>& events) {
    EXPECT_EQ(events.size(), 1u);
    if (events.size() != 1 || events[0].kind != MAPVIEW_EVENT_COORD) {
        return nullptr;
    }
    return dynamic_cast<const CoordEventParam*>(events[0].payload.get());
}

class RequestCoordTest : public testing::ServedMapTest {};

TEST_F(RequestCoordTest, TheAnswersPointGivesLongitudeFirst) {
    RequestCoordProc("k3y+/", server->Address("/ok"));
    const std::vector<MapViewEvent> events = TakeMapViewEvents();
    const CoordEventParam* result = OnlyResult(events);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->coordType, COORD_BD09LL);
    EXPECT_EQ(result->latitude, 23.1200491);
    EXPECT_EQ(result->longitude, 113.30764968);
    EXPECT_EQ(result->altitude, 0.0);
    EXPECT_NE(server->Requests().find("GET /ok/location/ip?ak=k3y%2B%2F&ip=&coor=bd09ll\n"), std::string::npos)
        << server->Requests();
    EXPECT_EQ(lines->Errors(), 0u);
    EXPECT_EQ(lines->Count("M {\"address\""), 1u) << "the answer is logged";
}

TEST_F(RequestCoordTest, FailuresPostOneFailureAndOneLine) {
    testing::LoadMapViewOptions("RequestTimeout='1'");
    struct Case {
        std::string address;
        std::string line;
    };
    const Case cases[] = {
        {server->Address("/status2"), "E RequestCoordProc: status error."},
        {server->Address("/nostatus"), "E RequestCoordProc: status error."},
        {server->Address("/notjson"), "E RequestCoordProc: parse json failed!"},
        {server->Address("/missing"), "E RequestCoordProc: parse json failed!"},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()), "E RequestCoordProc: curl perform error 7"},
        // Ended by the request's whole bound, one second here.
        {server->Address("/stall"), "E RequestCoordProc: curl perform error 28"},
    };
    for (const Case& c : cases) {
        const size_t before = lines->Errors();
        const size_t beforeLine = lines->Count(c.line);
        RequestCoordProc("key", c.address);
        const std::vector<MapViewEvent> events = TakeMapViewEvents();
        const CoordEventParam* result = OnlyResult(events);
        ASSERT_NE(result, nullptr) << c.address;
        EXPECT_FALSE(result->success) << c.address;
        EXPECT_EQ(result->coordType, COORD_UNKNOWN);
        EXPECT_EQ(result->latitude, 0.0);
        EXPECT_EQ(result->longitude, 0.0);
        EXPECT_EQ(lines->Count(c.line), beforeLine + 1) << c.address;
        EXPECT_EQ(lines->Errors(), before + 1) << c.address;
    }
}

TEST_F(RequestCoordTest, RequestsRunOneAfterAnotherAndQuitWaitsForTheLast) {
    testing::LoadMapViewOptions("ServiceAddress='" + server->Address("/ok") + "'");
    ZBMapViewPlugin& plugin = *ZBMapViewPlugin::Instance();
    plugin.SetKey("first");
    EXPECT_EQ(plugin.RequestCoord(), 0);
    plugin.SetKey("second");
    EXPECT_EQ(plugin.RequestCoord(), 0);
    plugin.OnQuit(win32::AppDesc{}, nullptr);
    EXPECT_EQ(TakeMapViewEvents().size(), 2u);
    const std::string requests = server->Requests();
    const size_t first = requests.find("ak=first&");
    const size_t second = requests.find("ak=second&");
    ASSERT_NE(first, std::string::npos) << requests;
    ASSERT_NE(second, std::string::npos) << requests;
    EXPECT_LT(first, second);
}

}  // namespace
}  // namespace zubo::mapview
