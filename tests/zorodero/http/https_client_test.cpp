// The HTTPS client against `openssl s_server` and Python's ssl module, with a test CA and server
// certificates the openssl command makes (2048-bit RSA; names localhost and 127.0.0.1). The CA is
// trusted through SSL_CERT_FILE, which the default verify paths read.
#include <gtest/gtest.h>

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
using namespace async::http;
using zubo::testing::line_process;
using zubo::testing::outcome_log;
using zubo::testing::wait_until;
namespace fs = std::filesystem;

// ASSERT_EQ returns only from this helper, so a failed command marks the failure and the caller
// goes on to its next step. The command's own output is thrown away; the command text in the
// message is what is left to find the cause.
void run(const std::string& command) { ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command; }

// The keys, certificates and pages are made once for the suite and shared by its tests, which only
// read them. Each test starts its own server and client manager.
class HttpsClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("zubo-https-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        const std::string ssl = std::string(ZUBO_OPENSSL);
        const std::string at = "cd " + folder_.string() + " && ";
        run(at + ssl + " req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=ZuboTestCA");
        // Makes a key and a signing request, then a certificate signed by the CA, so ca.pem and
        // ca.key must exist first. The subject names go through an extension file, because they
        // are not part of the request.
        const auto issue = [&](const std::string& name, const std::string& names) {
            std::ofstream(folder_ / (name + ".ext")) << "subjectAltName=" << names << "\n";
            run(at + ssl + " req -newkey rsa:2048 -nodes -keyout " + name + ".key -out " + name +
                ".csr -subj /CN=" + name);
            run(at + ssl + " x509 -req -in " + name + ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -out " +
                name + ".pem -extfile " + name + ".ext");
        };
        issue("server", "DNS:localhost,IP:127.0.0.1");
        // Signed by the same CA but valid for another name: its chain verifies, so only the host
        // name check can refuse it.
        issue("other", "DNS:other.test");
        // The reverse case: the names are right, but no trusted CA signed it, so only the chain
        // check can refuse it.
        run(at + ssl + " req -x509 -newkey rsa:2048 -nodes -keyout self.key -out self.pem -days 2 -subj /CN=localhost" +
            " -addext subjectAltName=DNS:localhost,IP:127.0.0.1");
        std::string page;
        // The alphabet over and over: character 26 is 'a' again, and the page begins with "abc",
        // which a test looks for.
        for (int i = 0; i < 1000; ++i) {
            page.push_back(static_cast<char>('a' + i % 26));
        }
        std::ofstream(folder_ / "page.txt") << page;
        std::ofstream(folder_ / "big.bin") << std::string(300000, 'z');
        // Set before the first test makes a client, because the variable is read when the default
        // verify paths are loaded. The last argument replaces a value the environment may already
        // have.
        setenv("SSL_CERT_FILE", (folder_ / "ca.pem").c_str(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    // openssl s_server serving the folder's files (-WWW) for `connections` connections.
    static std::string s_server(const std::string& certificate, int connections) {
        // Port 0 lets the system pick a free port, which the tests read back through port(). The
        // server ends by itself after the given number of connections, so that number has to match
        // the requests a test makes.
        return "cd " + folder_.string() + " && " + ZUBO_OPENSSL + " s_server -accept 127.0.0.1:0 -cert " + certificate +
               ".pem -key " + certificate + ".key -WWW -naccept " + std::to_string(connections) + " </dev/null 2>&1";
    }

    // The connection manager is shared by the whole process. Once it is empty no connection is
    // left that could call a handler again, so the tests wait for this before they check that a
    // handler ran exactly once.
    static bool no_connection_left() {
        return wait_until([] { return async::connection_manager::instance().size() == 0; });
    }

    static inline fs::path folder_;
};

TEST_F(HttpsClientTest, ATrustedServerAnswersByNameAndByAddress) {
    zubo::testing::network_test_loop loop;
    // Two connections, one for each host: the requests do not ask for keep-alive, so the second
    // cannot use the first one's connection.
    line_process server(s_server("server", 2), "ACCEPT");
    http_client_manager manager(loop.io());
    // The counter belongs to the process and earlier tests may have raised it, so only the
    // difference counts. Unsigned subtraction keeps that right even if the counter wraps in
    // between.
    const uint32_t readBefore = async::connection_manager::instance().get_read_bytes();
    for (const char* host : {"localhost", "127.0.0.1"}) {
        outcome_log log;
        manager.ssl_request(host, server.port(), "/page.txt", "", 10000ms, log.handler(), false, "GET");
        // Waits for one call or more, not exactly one, so that a handler called twice fails the
        // count check below instead of running into the wait's limit.
        ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; })) << host;
        ASSERT_TRUE(no_connection_left()) << host;
        EXPECT_EQ(log.count.load(), 1) << host;
        const auto entry = log.at(0);
        EXPECT_EQ(entry.code, http_no_error) << host;
        EXPECT_EQ(entry.reply->status_code, "200") << host;
        ASSERT_EQ(entry.reply->content.size(), 1000u) << host;
        EXPECT_EQ(entry.reply->content.substr(0, 3), "abc") << host;
    }
    // The reads' byte counter went up by at least the two pages.
    EXPECT_GE(async::connection_manager::instance().get_read_bytes() - readBefore, 2000u);
}

TEST_F(HttpsClientTest, ABadChainOrNameFailsTheHandshake) {
    struct bad_case {
        const char* certificate;
        const char* host;
    };
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    // A chain to no trusted CA, and a trusted chain for another name.
    for (const bad_case c : {bad_case{"self", "localhost"}, bad_case{"other", "localhost"}}) {
        // A new server for each case, since the certificate is fixed when it starts; it has one
        // request to answer.
        line_process server(s_server(c.certificate, 1), "ACCEPT");
        outcome_log log;
        manager.ssl_request(c.host, server.port(), "/page.txt", "", 10000ms, log.handler(), false, "GET");
        ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; })) << c.certificate;
        ASSERT_TRUE(no_connection_left()) << c.certificate;
        EXPECT_EQ(log.count.load(), 1) << c.certificate;
        EXPECT_EQ(log.at(0).code, http_err_handshake) << c.certificate << " " << c.host;
    }
    // A refused handshake reaches the caller through the error code alone and puts no line in the
    // log cache.
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);
    EXPECT_TRUE(lines.empty());
}

// The peer's reply body is compared with the server name expected in the handshake, where "-"
// stands for none. The TLS extension carries DNS names only, so a literal address must not be sent
// in it.
TEST_F(HttpsClientTest, ServerNameIndicationOnlyForNames) {
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    for (const auto& [host, seen] :
         std::vector<std::pair<std::string, std::string>>{{"localhost", "localhost"}, {"127.0.0.1", "-"}}) {
        // This certificate covers both the name and the address, so both handshakes succeed and
        // the two cases differ only in the name sent.
        line_process server(std::string(ZUBO_PYTHON3) + " " + ZUBO_HTTPS_PEER + " " +
                            (folder_ / "server.pem").string() + " " + (folder_ / "server.key").string());
        outcome_log log;
        manager.ssl_request(host, server.port(), "/", "", 10000ms, log.handler(), false, "GET");
        ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; })) << host;
        EXPECT_EQ(log.at(0).code, http_no_error) << host;
        EXPECT_EQ(log.at(0).reply->content, seen) << host;
        ASSERT_TRUE(no_connection_left());
    }
}

TEST_F(HttpsClientTest, FailuresBeforeTheHandshake) {
    zubo::testing::network_test_loop loop;
    http_client_manager manager(loop.io());
    uint16_t closedPort = 0;
    {
        // Binding to port 0 finds a free port, and the end of the block closes the acceptor again.
        // The request below then meets a port where nothing listens.
        boost::asio::ip::tcp::acceptor probe(loop.io(), {boost::asio::ip::make_address("127.0.0.1"), 0});
        closedPort = probe.local_endpoint().port();
    }
    // One attempt of one second for the resolver, so that a name server that does not answer
    // cannot stretch the lookup past the wait below.
    setenv("RES_OPTIONS", "timeout:1 attempts:1", 1);
    struct failure_case {
        std::string host;
        uint16_t port;
        http_error_types code;
    };
    // The first case has an address and fails at the connect. The second never gets that far,
    // because names under .invalid are reserved and do not resolve.
    for (const failure_case& c : {failure_case{"127.0.0.1", closedPort, http_err_connect},
                                  failure_case{"no-such-host.invalid", 443, http_err_resolve}}) {
        outcome_log log;
        manager.ssl_request(c.host, c.port, "/", "", 10000ms, log.handler(), false, "GET");
        // The wait is longer than the 10000 ms given to the request, so a request that runs out of
        // time shows up as a wrong code and not as a missing answer.
        ASSERT_TRUE(wait_until([&] { return log.count.load() >= 1; }, 15s)) << c.host;
        ASSERT_TRUE(no_connection_left()) << c.host;
        EXPECT_EQ(log.count.load(), 1) << c.host;
        EXPECT_EQ(log.at(0).code, c.code) << c.host;
    }
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
