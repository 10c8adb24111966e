#include "engine/voice/recognition/recognize_reply.h"

#include <cjson/cJSON.h>

#include <cstring>
#include <memory>

#include "engine/utils/transfer/http_transfer.h"

namespace zubo::voice {
namespace {

constexpr long kHttpOk = 200;

struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using Json = std::unique_ptr<cJSON, JsonDeleter>;

bool Named(const cJSON* member, const char* first, const char* second) {
    return member->string != nullptr &&
           (std::strcmp(member->string, first) == 0 || std::strcmp(member->string, second) == 0);
}

}  // namespace

void ParseRecognizeReply(const std::string& reply, RecognizeOutcome& outcome) {
    outcome.errorNumber = 0;
    const Json document(cJSON_ParseWithLength(reply.data(), reply.size()));
    if (document == nullptr || !cJSON_IsObject(document.get()))
        return;
    for (const cJSON* member = document->child; member != nullptr; member = member->next) {
        if (Named(member, "err_no", "ret_code") && cJSON_IsNumber(member)) {
            outcome.errorNumber = member->valueint;
        } else if (Named(member, "err_msg", "ret_msg") && cJSON_IsString(member)) {
            outcome.message = member->valuestring;
        } else if (member->string != nullptr && std::strcmp(member->string, "result") == 0 && cJSON_IsArray(member)) {
            for (const cJSON* item = member->child; item != nullptr; item = item->next)
                if (cJSON_IsString(item))
                    outcome.results.emplace_back(item->valuestring);
        }
    }
    if (!outcome.results.empty())
        outcome.errorNumber = 0;
}

void ReadRecognizeTransfer(const common::TransferResult& transfer, RecognizeOutcome& outcome) {
    if (transfer.code != 0) {
        outcome.errorNumber = -1;
        outcome.message = transfer.error;
        return;
    }
    const Json document(cJSON_ParseWithLength(transfer.answer.data(), transfer.answer.size()));
    if (document == nullptr && transfer.status != kHttpOk) {
        outcome.errorNumber = -1;
        outcome.message = "HTTP status " + std::to_string(transfer.status);
        return;
    }
    ParseRecognizeReply(transfer.answer, outcome);
}

}  // namespace zubo::voice
