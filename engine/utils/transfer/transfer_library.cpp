/*
 * Starts and stops libcurl's process-wide state, with a mutex and a flag keeping the two calls in
 * step.
 */
#include "engine/utils/transfer/transfer_library.h"

#include <curl/curl.h>

#include <mutex>

namespace zubo::common {
namespace {

std::mutex g_mutex;
bool g_started = false;

}  // namespace

bool StartTransfers() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_started) {
        // A failed start leaves the flag false, so the next call tries again.
        g_started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }
    return g_started;
}

void StopTransfers() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_started) {
        curl_global_cleanup();
        g_started = false;
    }
}

}  // namespace zubo::common
