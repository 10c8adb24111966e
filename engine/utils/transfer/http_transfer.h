#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace zubo::common {

// How long a transfer may take and how much of the answer it keeps. A transfer never waits past its
// limits, never raises signals, and keeps at most maxAnswerBytes of the answer: past them it stops.
struct TransferLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 5000;
    size_t maxAnswerBytes = size_t{1} << 20;
};

// One HTTP or HTTPS request (or a local file's read, where allowed). Certificates are checked against the system's
// trust store, or against the file and folder SSL_CERT_FILE and SSL_CERT_DIR name, and must name the host.
struct TransferRequest {
    std::string url;
    std::vector<std::string> headers;  // "Name: value" lines
    bool post = false;
    const char* body = nullptr;
    size_t bodySize = 0;
    TransferLimits limits;
    bool verbose = false;  // libcurl's own trace on standard error
    // "file://" addresses too: the answer is the file's content, within the same limits.
    bool allowLocalFiles = false;
    // While set the transfer ends, as a failure, within about a second.
    const std::atomic<bool>* cancel = nullptr;
};

struct TransferResult {
    // libcurl's result code; 0 when the transfer completed.
    int code = -1;
    // The answer's HTTP status, 0 when none came.
    long status = 0;
    std::string answer;
    // The answer went past the limit and the transfer was stopped there.
    bool answerCut = false;
    std::string error;  // libcurl's text for a failure

    // The server answered: the transfer completed, or was stopped only for its answer's size.
    bool Answered() const { return status != 0 && (code == 0 || answerCut); }
};

// Runs the request on the calling thread and waits for it, at most its limits.
TransferResult PerformTransfer(const TransferRequest& request);

}  // namespace zubo::common
