/*
 * Performs one blocking transfer with a libcurl handle of its own and reports the outcome in a
 * TransferResult. The request is turned into handle options, then libcurl calls back during the
 * transfer to store the answer and to ask about cancellation. Both callbacks end the transfer
 * through their return values, and the result code, status and error text are gathered afterwards.
 * The handle and header list are freed on return.
 */
#include "engine/utils/transfer/http_transfer.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

#include "engine/utils/transfer/transfer_library.h"

namespace zubo::common {
namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Answer {
    std::string* text;
    size_t limit;
    bool cut = false;
};

size_t KeepAnswer(char* bytes, size_t size, size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    const size_t length = size * count;
    // A chunk that would pass the limit is dropped whole: with a limit of 100 and 90 bytes held,
    // 20 more stop the transfer and 90 remain. Reaching exactly 100 is allowed.
    if (answer->text->size() + length > answer->limit) {
        answer->cut = true;
        return 0;  // stops the transfer
    }
    answer->text->append(bytes, length);
    return length;
}

int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero answer makes libcurl abort the transfer.
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so libcurl's default stays in force.
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

TransferResult PerformTransfer(const TransferRequest& request) {
    TransferResult result;
    // Comes before curl_easy_init, which would otherwise start the process-wide state itself,
    // outside the library's lock.
    if (!StartTransfers()) {
        result.error = "libcurl could not be started";
        return result;
    }
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (handle == nullptr) {
        result.error = "curl_easy_init failed";
        return result;
    }
    CURL* easy = handle.get();
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) {
        headers = curl_slist_append(headers, line.c_str());
    }
    // libcurl does not copy the list, so it has to live until the transfer is over.
    const std::unique_ptr<curl_slist, ListDeleter> headerList(headers);
    char errorText[CURL_ERROR_SIZE] = {};
    Answer answer{&result.answer, request.limits.maxAnswerBytes};

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for timeouts, which would affect the whole process and its
    // other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host being contacted.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* file = NonEmptyVariable("SSL_CERT_FILE")) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, file);
    }
    if (const char* folder = NonEmptyVariable("SSL_CERT_DIR")) {
        curl_easy_setopt(easy, CURLOPT_CAPATH, folder);
    }
    // Only the web's own schemes (and local files where the caller allows them); no redirection is followed.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, request.allowLocalFiles ? "http,https,file" : "http,https");
    if (request.cancel != nullptr) {
        // Progress reports are off by default, and without them the cancel callback would not be
        // called.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
        // The cast only fits libcurl's untyped pointer; the callback just reads the flag.
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepAnswer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, request.verbose ? 1L : 0L);
    if (request.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The body is not copied and must stay valid until the transfer ends. A null body becomes
        // an empty string, as libcurl would otherwise ask its read callback for data.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body != nullptr ? request.body : "");
        // An explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.bodySize));
    }

    const CURLcode code = curl_easy_perform(easy);
    result.code = static_cast<int>(code);
    // Read after failures too: an answer cut at the limit has an error code, yet its status lets
    // Answered return true.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.answerCut = answer.cut;
    if (code != CURLE_OK) {
        // libcurl may leave the buffer empty, and then the general text for the code is used.
        result.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    }
    return result;
}

}  // namespace zubo::common
