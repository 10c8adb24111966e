/*
 * Packs one report into a multipart form, sends it in one blocking transfer and tells the outcome
 * twice, through the return value and through the completion. The return value says only whether
 * the service answered; the completion also carries the HTTP status.
 */
#include "engine/crashreport/crash_poster.h"

#include "engine/crashreport/kestrix_log.h"
#include "engine/crashreport/machine_facts.h"
#include "engine/crashreport/multipart_form.h"
#include "engine/crashreport/system_info.h"
#include "engine/utils/transfer/http_transfer.h"

namespace zubo::crashreport {
namespace {

constexpr long kTransferTimeoutMs = 5000;
// The service's answer is not read: a short one is kept, a longer one ends the transfer.
constexpr size_t kMaxAnswerBytes = 64 * 1024;
constexpr int kTransferFailed = 1;

}  // namespace

CrashPoster::CrashPoster(KestrixLog& owner, SystemInfo& record) : log(owner), system(record) {
    // The header has to name the boundary that separates the parts of the body, or the receiver
    // cannot split the form.
    headers.push_back(std::string("Content-Type: multipart/form-data; boundary=") + kFormBoundary);
    headers.push_back("User-Agent: mymain");
}

int CrashPoster::postFileData(const std::string& url, const char* data, size_t size, const std::string& path,
                              const ParamTable& params, const Completion& done) {
    log.Write("================== postFileData start==================\n");
    // This exit does not call done, so a caller that waits for the completion must look at the -1
    // as well.
    if (path.empty() || url.empty()) {
        return -1;
    }
    const std::string body = encodeMultipartFormData(data, size, path, params, system.makeTransId(), NowMillis(), log);
    log.Write("newUrl = %s\n", url.c_str());
    common::TransferRequest request;
    request.url = url;
    request.headers = headers;
    request.post = true;
    // The request holds only a pointer and a size, so body has to live until PerformTransfer
    // returns.
    request.body = body.data();
    request.bodySize = body.size();
    request.limits.connectTimeoutMs = kTransferTimeoutMs;
    request.limits.totalTimeoutMs = kTransferTimeoutMs;
    request.limits.maxAnswerBytes = kMaxAnswerBytes;
    request.verbose = log.IsEnabled();
    const common::TransferResult result = common::PerformTransfer(request);
    log.Write("CURLINFO_RESPONSE_CODE = %d\n", static_cast<int>(result.status));
    log.Write("curl_easy_perform return %d\n", result.code);
    if (!result.Answered()) {
        log.Write("upload failed\n");
        if (done) {
            // HTTP statuses start at 100, so the 1 passed here cannot be mistaken for one.
            done(path, kTransferFailed);
        }
        return -1;
    }
    log.Write("upload success\n");
    if (done) {
        // An answered 404 gives done the value 404 while the method still returns 0.
        done(path, static_cast<int>(result.status));
    }
    log.Write("================== postFileData end==================\n");
    return 0;
}

}  // namespace zubo::crashreport
