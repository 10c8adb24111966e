/*
 * Runs PerformTransfer end to end over TLS. The fixture makes certificates in a scratch folder,
 * and Serve starts a server whose mode decides how it answers. A test fills a TransferRequest,
 * runs it, and compares the curl code, the HTTP status and the answer with what the server was
 * told to send or has recorded. Limits and the cancel flag travel inside the request, so a test
 * changes them there before the call.
 */
#include "engine/utils/transfer/http_transfer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/utils/transfer/transfer_library.h"
#include "tests/support/https_test_server.h"
#include "tests/support/temp_path.h"

namespace zubo::common {
namespace {

// A test authority and a loopback server per test; SSL_CERT_FILE points the transfers at the
// authority, as the client's own trust store would hold the service's.
class HttpTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_TRUE(testing::MakeTestCertificates(scratch.Path(), certificates));
        // The last argument replaces a value already set. The variable belongs to the whole
        // process, so TearDown removes it before the folder holding the authority goes away.
        setenv("SSL_CERT_FILE", certificates.authority.c_str(), 1);
    }
    void TearDown() override { unsetenv("SSL_CERT_FILE"); }

    // An ASSERT in a helper ends the helper alone: after a failed start the calling test goes on,
    // with the failure recorded.
    void Serve(const std::string& mode, int status = 200) {
        ASSERT_TRUE(server.Start(certificates.serverCertificate, certificates.serverKey, scratch.Path() / "served",
                                 mode, status));
    }

    // Members are destroyed in reverse order, so the server goes before the folder that holds its
    // files.
    const testing::ScratchFolder scratch{"http-transfer"};
    testing::TestCertificates certificates;
    testing::HttpsTestServer server;
};

TEST_F(HttpTransferTest, APostCarriesItsBodyAndHeadersAndGetsTheAnswer) {
    Serve("answer", 201);
    // The explicit length keeps the zero byte: 4 letters, the zero and 5 letters make 10. A body
    // measured as a C string would stop at 4 and fail the comparison below.
    const std::string body("form\0bytes", 10);
    TransferRequest request;
    request.url = server.Url("/upload");
    request.headers = {"User-Agent: zubo-test", "X-Check: 1"};
    request.post = true;
    request.body = body.data();
    request.bodySize = body.size();
    const TransferResult result = PerformTransfer(request);
    EXPECT_EQ(result.code, 0) << result.error;
    EXPECT_EQ(result.status, 201);
    EXPECT_EQ(result.answer, "ok");
    EXPECT_TRUE(result.Answered());
    const std::vector<testing::ServedRequest> served = server.Requests();
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0].body, body);
    // A backward search from position 0 can match only there, so this is a prefix test.
    EXPECT_EQ(served[0].head.rfind("POST /upload\n", 0), 0u) << served[0].head;
    EXPECT_NE(served[0].head.find("User-Agent: zubo-test"), std::string::npos);
    EXPECT_NE(served[0].head.find("X-Check: 1"), std::string::npos);
}

TEST_F(HttpTransferTest, CertificatesMustBeTrustedAndNameTheHost) {
    for (const testing::RefusedCertificate& c : testing::RefusedCertificates(certificates)) {
        SCOPED_TRACE(c.label);
        testing::HttpsTestServer refused;
        ASSERT_TRUE(refused.Start(c.certificate, c.key, scratch.Path() / c.label, "answer"));
        TransferRequest request;
        request.url = refused.Url("/");
        const TransferResult result = PerformTransfer(request);
        EXPECT_EQ(result.code, CURLE_PEER_FAILED_VERIFICATION) << result.error;
        // The handshake fails before any HTTP is exchanged, so there is no status. The empty
        // request list shows that nothing was sent ahead of the certificate check.
        EXPECT_EQ(result.status, 0);
        EXPECT_FALSE(result.Answered());
        EXPECT_TRUE(refused.Requests().empty());
    }
}

TEST_F(HttpTransferTest, AServerThatNeverAnswersEndsAtTheTimeOut) {
    Serve("silent");
    TransferRequest request;
    request.url = server.Url("/");
    request.limits.totalTimeoutMs = 1000;
    const auto start = std::chrono::steady_clock::now();
    const TransferResult result = PerformTransfer(request);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(result.code, CURLE_OPERATION_TIMEDOUT);
    // With a limit of 1.0 s, the lower bound shows that the transfer waited instead of failing at
    // once; the upper one leaves room for a loaded machine.
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 5.0);
}

TEST_F(HttpTransferTest, AnEndlessAnswerIsCutAtTheCap) {
    Serve("endless");
    TransferRequest request;
    request.url = server.Url("/");
    request.limits.maxAnswerBytes = 256 * 1024;
    const TransferResult result = PerformTransfer(request);
    EXPECT_TRUE(result.answerCut);
    EXPECT_LE(result.answer.size(), request.limits.maxAnswerBytes);
    // The headers arrive before the cap of 262144 bytes is reached, so a cut answer still has its
    // status and counts as answered.
    EXPECT_EQ(result.status, 200);
    EXPECT_TRUE(result.Answered());
    // libcurl gives this code when the write callback takes fewer bytes than it was offered. A cut
    // answer therefore has a non-zero code, and answerCut tells it from other failures.
    EXPECT_EQ(result.code, CURLE_WRITE_ERROR);
}

TEST_F(HttpTransferTest, ALocalFileIsReadOnlyWhereTheCallerAllowsIt) {
    const std::filesystem::path file = scratch.Path() / "message.bin";
    const std::string content("#!AMR\n\0\x01", 8);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the transfer reads it.
    std::ofstream(file, std::ios::binary) << content;
    TransferRequest request;
    request.url = "file://" + file.string();
    const TransferResult refused = PerformTransfer(request);
    EXPECT_EQ(refused.code, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_TRUE(refused.answer.empty());
    request.allowLocalFiles = true;
    const TransferResult read = PerformTransfer(request);
    EXPECT_EQ(read.code, 0) << read.error;
    EXPECT_EQ(read.answer, content);
    // Four is below the file's eight bytes, so the cap is seen to hold for local files too.
    request.limits.maxAnswerBytes = 4;
    const TransferResult capped = PerformTransfer(request);
    EXPECT_TRUE(capped.answerCut);
    EXPECT_NE(capped.code, 0);
}

TEST_F(HttpTransferTest, ACancelledTransferEndsWithinAboutASecond) {
    Serve("silent");
    std::atomic<bool> cancel{false};
    TransferRequest request;
    request.url = server.Url("/");
    // Far above the 3 s checked below, so an early end can't be the time-out's doing.
    request.limits.totalTimeoutMs = 30000;
    // The request holds only the address, so the flag must outlive the transfer. It is atomic
    // because the other thread sets it while the transfer runs.
    request.cancel = &cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const TransferResult result = PerformTransfer(request);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A std::thread destroyed while still joinable ends the process, so the join comes before the
    // test can return.
    canceller.join();
    EXPECT_EQ(result.code, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_FALSE(result.Answered());
    EXPECT_LT(seconds, 3.0);
}

// libcurl's process-wide start happens once, whichever of the threads asks first.
TEST_F(HttpTransferTest, ThreadsTransferingAtOnceShareOneStart) {
    Serve("answer", 200);
    // Earlier tests in this process may have started libcurl already; stopping it here makes the
    // six threads meet a fresh start.
    StopTransfers();
    std::vector<long> statuses(6, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < statuses.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own element of a vector that isn't resized, so no lock is needed.
        threads.emplace_back([&, i] {
            TransferRequest request;
            request.url = server.Url("/thread");
            statuses[i] = PerformTransfer(request).status;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(statuses, std::vector<long>(6, 200));
    EXPECT_EQ(server.Requests().size(), 6u);
}

}  // namespace
}  // namespace zubo::common
