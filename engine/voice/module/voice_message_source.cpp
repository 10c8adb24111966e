/*
 * Turns a voice message's path into its bytes, whether it names an address, a disk file or a
 * packed resource. FetchVoiceMessage picks the one reader that fits, and each reader applies the
 * same size limit. Failures of every kind come back as an empty string, so callers cannot tell a
 * missing message from one that is too large.
 */
#include "engine/voice/module/voice_message_source.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/transfer/http_transfer.h"

namespace zubo::voice {
namespace {

constexpr long kConnectTimeoutMs = 15000;

bool IsAddress(std::string_view path) {
    return path.starts_with("http://") || path.starts_with("https://") || path.starts_with("file://");
}

std::string Download(const std::string& address, const VoiceMessageLimits& limits, const std::atomic<bool>* cancel) {
    common::TransferRequest request;
    request.url = address;
    request.allowLocalFiles = true;
    request.cancel = cancel;
    request.limits.connectTimeoutMs = kConnectTimeoutMs;
    request.limits.totalTimeoutMs = limits.downloadTimeoutMs;
    request.limits.maxAnswerBytes = limits.maxMessageBytes;
    common::TransferResult result = common::PerformTransfer(request);
    // An answer cut at the size limit is dropped whole, so a message is never decoded from its
    // first part alone.
    return result.code == 0 && !result.answerCut ? std::move(result.answer) : std::string();
}

std::string ReadDiskFile(const std::filesystem::path& path, const VoiceMessageLimits& limits) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before the buffer is allocated. With the error_code overload a file that
    // vanished sets error instead of throwing.
    if (error || size > limits.maxMessageBytes)
        return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, or that shrank since its size was taken, fails this read and
    // gives an empty result.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return {};
    return bytes;
}

std::string ReadResource(const std::string& name, const VoiceMessageLimits& limits) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = files != nullptr ? files->Open(name.c_str(), false) : nullptr;
    if (file == nullptr)
        return {};
    std::string bytes;
    const uint32_t size = file->GetSize();
    if (size <= limits.maxMessageBytes) {
        bytes.resize(size);
        file->Seek(0, 0);
        // The second resize trims the buffer to what Read returned, so a short read leaves no zero
        // bytes at the end.
        bytes.resize(file->Read(bytes.data(), size));
    }
    file->Release();
    return bytes;
}

}  // namespace

std::string FetchVoiceMessage(const std::string& path, const VoiceMessageLimits& limits,
                              const std::atomic<bool>* cancel) {
    if (IsAddress(path))
        return Download(path, limits, cancel);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::regular)
        return ReadDiskFile(path, limits);
    // Only a path with nothing on the disk falls through to the resources; a directory, or a path
    // whose status cannot be read, gives an empty result.
    if (status.type() == std::filesystem::file_type::not_found && !path.empty())
        return ReadResource(path, limits);
    return {};
}

}  // namespace zubo::voice
