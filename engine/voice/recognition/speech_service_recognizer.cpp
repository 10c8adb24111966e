#include "engine/voice/recognition/speech_service_recognizer.h"

#include <filesystem>
#include <fstream>

#include "engine/utils/transfer/http_transfer.h"
#include "engine/voice/recognition/recognition_options.h"
#include "engine/utils/transfer/url_encode.h"

namespace zubo::voice {
namespace {

using common::UrlEncode;

constexpr long kConnectTimeoutMs = 15000;

// The whole file, or false.
bool ReadWhole(const std::string& path, size_t limit, std::string& bytes, bool& tooLarge) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in)
        return false;
    if (size > limit) {
        tooLarge = true;
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

}  // namespace

const char* SpeechServiceRecognizer::LanguageCode(const std::string& language) {
    if (language == "english")
        return "en";
    if (language == "cantonese")
        return "ct";
    return "zh";
}

std::string SpeechServiceRecognizer::GetServiceUrl() {
    const std::string address = ServiceAddress();
    return address.empty() ? std::string() : address + ServicePath();
}

void SpeechServiceRecognizer::DoRecognize(const RecognizeRequest& request, RecognizeOutcome& outcome) {
    const std::string url = GetServiceUrl();
    if (url.empty()) {
        outcome = {-1, "No address is set for the " + GetName() + " speech service", {}};
        return;
    }
    const RecognitionSettings settings = ReadRecognitionSettings();
    std::string bytes;
    bool tooLarge = false;
    if (!ReadWhole(request.path, settings.maxFileBytes, bytes, tooLarge)) {
        outcome = {
            -1, tooLarge ? "File too large to recognize " + request.path : "Failed to open file " + request.path, {}};
        return;
    }
    common::TransferRequest transfer;
    // The token rides in the query: the address is never logged.
    transfer.url = url + "?cuid=" + UrlEncode(GetUserId()) + "&token=" + UrlEncode(GetToken()) +
                   "&lan=" + LanguageCode(request.language);
    transfer.headers = Headers(request, bytes.size());
    transfer.post = true;
    transfer.body = bytes.data();
    transfer.bodySize = bytes.size();
    transfer.cancel = &Stopping();
    transfer.limits.connectTimeoutMs = kConnectTimeoutMs;
    transfer.limits.totalTimeoutMs = settings.timeoutMs;
    transfer.limits.maxAnswerBytes = settings.maxReplyBytes;
    ReadRecognizeTransfer(common::PerformTransfer(transfer), outcome);
}

}  // namespace zubo::voice
