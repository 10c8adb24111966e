#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::common {
struct TransferResult;
}

namespace zubo::voice {

// What a recognition delivers.
struct RecognizeOutcome {
    int32_t errorNumber = 0;
    std::string message;
    std::vector<std::string> results;
};

// Reads a speech service's JSON reply: members in document order, "err_no" or "ret_code" (an integer)
// the error number, "err_msg" or "ret_msg" (a text) the message, each text of a "result" array a
// result; any result makes it a success (error number 0). A reply that is not JSON leaves error number
// 0, the message as it was and no results.
void ParseRecognizeReply(const std::string& reply, RecognizeOutcome& outcome);

// A transfer's outcome: a failed transfer gives -1 with libcurl's text, an answer that is not JSON
// under a status other than 200 gives -1 with the status, anything else the reply's reading.
void ReadRecognizeTransfer(const common::TransferResult& transfer, RecognizeOutcome& outcome);

}  // namespace zubo::voice
