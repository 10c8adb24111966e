// The HTTP client against loopback peers: a scripted Python socket server for each way a reply can
// end, and Python's http.server as a peer we did not write. Every request is reported exactly once.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/zorodero/http/http_test_support.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/http/http_client_manager.h"
#include "zorodero/net/connection_manager.h"

namespace {

using namespace std::chrono_literals;
using async::http::http_client_manager;
using async::http::http_error_types;
using namespace async::http;
using zubo::testing::http_peer;
using zubo::testing::outcome_log;
using zubo::testing::send_step;
using zubo::testing::wait_until;

// Each test starts an event loop, a manager on its io and a peer process or local socket, then
// sends requests whose results land in an outcome_log. It waits on the log's counter before it
// looks at an entry, because reports arrive asynchronously. Most tests then wait for the
// process-wide connection_manager to become empty, which gives a second report made during
// teardown the chance to show up before the count is compared with one. That manager is a
// singleton, so a connection left over from one case would disturb the wait of the next.
bool no_connection_left() {
    return wait_until([] { return async::connection_manager::instance().size() == 0; });
}

// The vector holds one script per accepted connection. The body is compared only for rows that
// expect http_no_error.
struct reply_case {
    const char* name;
    std::vector<std::string> script;
    http_error_types code;
    std::string body;
};

TEST(HttpClientTest, EachWayAReplyEndsIsReportedOnce) {
    // The chunked row is cut between the CR and LF of its size line and again inside the data, so
    // the client has to resume in both places. A reply without a length may end with the
    // connection and still succeed, while one that announces 10 bytes and delivers 3 is a read
    // error.
    const std::vector<reply_case> cases = {
        {"content_length",
         {"R," + send_step("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") + ",W"},
         http_no_error,
         "hello"},
        {"chunked_in_pieces",
         {"R," + send_step("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r") + ",P50," + send_step("\nhel") +
          ",P50," + send_step("lo\r\n0\r\n\r\n") + ",W"},
         http_no_error,
         "hello"},
        {"close_delimited",
         {"R," + send_step("HTTP/1.1 200 OK\r\n\r\nuntil") + ",P50," + send_step(" close") + ",C"},
         http_no_error,
         "until close"},
        {"reset_inside_close_delimited",
         {"R," + send_step("HTTP/1.1 200 OK\r\n\r\npartial") + ",P50,X"},
         http_err_read,
         ""},
        {"truncated_content_length",
         {"R," + send_step("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") + ",C"},
         http_err_read,
         ""},
        {"malformed", {"R," + send_step("HTTP/1.1 2x0 OK\r\n\r\n") + ",W"}, http_err_parse, ""},
        {"not_found_is_a_reply",
         {"R," + send_step("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope") + ",W"},
         http_no_error,
         "nope"},
        {"no_content_keeps_nothing",
         {"R," + send_step("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n") + ",W"},
         http_no_error,
         ""},
    };
    // Declared before the manager that uses its io, so the manager is destroyed first.
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    for (const reply_case& c : cases) {
        http_peer peer(c.script);
        // The handler keeps a raw pointer to this log, so the log must outlive each report.
        // Waiting until no connection is left comes before the end of its scope.
        outcome_log log;
        manager.request("127.0.0.1", peer.port(), "/x", "", 5000ms, log.handler(), false, "GET");
        // The handler stores the entry before it raises the counter, so a count of one means that
        // at(0) can be read.
        ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; })) << c.name;
        ASSERT_TRUE(no_connection_left()) << c.name;
        EXPECT_EQ(log.count.load(), 1) << c.name;
        const auto entry = log.at(0);
        EXPECT_EQ(entry.code, c.code) << c.name;
        // The reply pointer is followed only on success; the failing rows make no demand on what
        // comes with the error code.
        if (c.code == http_no_error) {
            EXPECT_EQ(entry.reply->content, c.body) << c.name;
        }
        // Eleven characters cover the method, the path and the start of the protocol name. The
        // rest of the request is checked byte for byte in RequestBytesOnTheWire.
        EXPECT_EQ(peer.request().substr(0, 11), "GET /x HTTP") << c.name;
    }
    std::vector<std::string> lines;
    // The failing rows may leave lines in the shared cache, so it is emptied for the tests that
    // count them.
    async::log_cache_instance().take_all(lines);
}

TEST(HttpClientTest, ParseErrorLineHoldsABoundedHexPrefix) {
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    std::vector<std::string> lines;
    // Emptied first, so that the single line expected below can only come from this request.
    async::log_cache_instance().take_all(lines);
    // The fourth byte already breaks the protocol name. The peer sends 904 bytes, which would be
    // 1808 hex digits if they were logged whole, so the limit of 400 characters below proves that
    // the dump is cut. The digits 48545451 are the letters HTTQ.
    http_peer peer({"R," + send_step("HTTQ" + std::string(900, 'z')) + ",W"});
    outcome_log log;
    manager.request("127.0.0.1", peer.port(), "/", "", 5000ms, log.handler(), false, "GET");
    ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; }));
    ASSERT_TRUE(no_connection_left());
    EXPECT_EQ(log.at(0).code, http_err_parse);
    async::log_cache_instance().take_all(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("async::http::http_client::handle_connected_read Error in reply parser:48545451"),
              std::string::npos)
        << lines[0];
    EXPECT_LT(lines[0].size(), 400u);
}

TEST(HttpClientTest, FailuresBeforeTheReply) {
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    uint16_t closedPort = 0;
    {
        // Port 0 makes the system pick a free port. The acceptor closes at the end of this block,
        // which leaves a port number where a connect is refused.
        boost::asio::ip::tcp::acceptor probe(loop.io(), {boost::asio::ip::make_address("127.0.0.1"), 0});
        closedPort = probe.local_endpoint().port();
    }
    // The glibc resolver takes its options from this variable when it initialises, so it is set
    // before the first lookup. One attempt of one second lets the name fail well inside its 10000
    // ms request timeout; otherwise the timeout could be reported in place of http_err_resolve.
    setenv("RES_OPTIONS", "timeout:1 attempts:1", 1);
    struct failure_case {
        const char* name;
        std::string host;
        uint16_t port;
        std::chrono::milliseconds timeout;
        http_error_types code;
    };
    // Accepts into its backlog and never answers.
    boost::asio::ip::tcp::acceptor silent(loop.io(), {boost::asio::ip::make_address("127.0.0.1"), 0});
    const uint16_t silentPort = silent.local_endpoint().port();
    // The .invalid domain is reserved and has no hosts. The last row pins down that a timeout of
    // zero expires at once and does not mean waiting without limit.
    const std::vector<failure_case> cases = {
        {"refused_port", "127.0.0.1", closedPort, 5000ms, http_err_connect},
        {"unresolvable_name", "no-such-host.invalid", 80, 10000ms, http_err_resolve},
        {"timeout_zero", "127.0.0.1", silentPort, 0ms, http_err_timeout},
    };
    for (const failure_case& c : cases) {
        outcome_log log;
        manager.request(c.host, c.port, "/", "", c.timeout, log.handler(), false, "GET");
        // The wait is longer than the longest request timeout of 10 seconds, so a request that
        // runs into its timeout shows up as a wrong code and not as a missing report.
        ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; }, 15s)) << c.name;
        ASSERT_TRUE(no_connection_left()) << c.name;
        EXPECT_EQ(log.count.load(), 1) << c.name;
        EXPECT_EQ(log.at(0).code, c.code) << c.name;
    }
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);
}

TEST(HttpClientTest, RequestBytesOnTheWire) {
    struct wire_case {
        const char* method;
        std::string headers;
        std::string content_type;
        std::string body;
        bool keep_alive;
        std::string expected;
    };
    // Extra headers are passed without a final line break, and the client adds it. Content-Length
    // and Content-Type depend on the body: a POST with an empty body carries neither, even when a
    // content type is given, and a body without a content type gets only its length. The method is
    // sent as given, so the lower-case one stays lower-case.
    const std::vector<wire_case> cases = {
        {"GET", "", "", "", true, "GET /p?q=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n"},
        {"POST", "", "", "hello", false,
         "POST /p?q=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: 5\r\n\r\nhello"},
        {"PUT", "X-A: 1\r\nX-B: 2", "text/plain", "hello", false,
         "PUT /p?q=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: text/plain\r\n"
         "Content-Length: 5\r\nX-A: 1\r\nX-B: 2\r\n\r\nhello"},
        {"POST", "", "text/plain", "", false, "POST /p?q=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"},
        {"post", "", "text/plain", "", false, "post /p?q=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"},
    };
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    for (const wire_case& c : cases) {
        http_peer peer({"R," + send_step("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") + ",W"});
        outcome_log log;
        manager.request_with_body("127.0.0.1", peer.port(), "/p?q=1", c.headers, c.content_type, c.body, 5000ms,
                                  log.handler(), c.keep_alive, c.method);
        // This blocks until the peer prints a line. If that line is not a request, the text comes
        // back in brackets, and the mismatch shows what the peer said.
        EXPECT_EQ(peer.request(), c.expected) << c.method;
        ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; }));
        EXPECT_EQ(log.at(0).code, http_no_error);
        // The kept-alive one waits in the pool until the peer's end closes it.
    }
    EXPECT_TRUE(no_connection_left());
}

// Python's own HTTP server answers with a HTTP/1.0 reply and a Content-Length.
TEST(HttpClientTest, PythonHttpServerServesAFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("zubo-http-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string payload;
    for (int i = 0; i < 70000; ++i) {
        // Since 31 is odd, the low byte runs through all 256 values, so zero bytes and line breaks
        // occur inside the body too.
        payload.push_back(static_cast<char>(i * 31));
    }
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the server starts.
    std::ofstream(folder / "blob.bin", std::ios::binary) << payload;
    // The port is flushed at once because line_process blocks on the first line. The script ends
    // after two connections, matching the two requests below, which lets pclose return when the
    // process object is destroyed.
    std::ofstream(folder / "serve.py")
        << "import functools, http.server, sys\n"
           "handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
           "server = http.server.HTTPServer(('127.0.0.1', 0), handler)\n"
           "print(server.server_address[1], flush=True)\n"
           "server.handle_request()\nserver.handle_request()\n";
    zubo::testing::line_process server(std::string(ZUBO_PYTHON3) + " " + (folder / "serve.py").string() + " " +
                                       folder.string() + " 2>/dev/null");
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    outcome_log found;
    outcome_log missing;
    manager.request("127.0.0.1", server.port(), "/blob.bin", "", 10000ms, found.handler(), true, "GET");
    ASSERT_TRUE(wait_until([&] { return found.count.load() >= 1; }));
    // Sent only after the first report, since the server handles one connection after the other.
    manager.request("127.0.0.1", server.port(), "/none", "", 10000ms, missing.handler(), false, "GET");
    ASSERT_TRUE(wait_until([&] { return missing.count.load() >= 1; }));
    ASSERT_TRUE(no_connection_left());
    EXPECT_EQ(found.at(0).code, http_no_error);
    EXPECT_EQ(found.at(0).reply->status_code, "200");
    EXPECT_EQ(found.at(0).reply->content, payload);
    // A 404 is a complete reply, so the error code stays clear and only the status code tells of
    // the missing file.
    EXPECT_EQ(missing.at(0).code, http_no_error);
    EXPECT_EQ(missing.at(0).reply->status_code, "404");
    std::filesystem::remove_all(folder);
}

}  // namespace
