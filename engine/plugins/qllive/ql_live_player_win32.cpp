#include "engine/plugins/qllive/ql_live_player_win32.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "engine/plugins/qllive/player_library.h"
#include "engine/plugins/qllive/ql_player_callback.h"
#include "engine/plugins/qllive/qllive_events.h"
#include "engine/plugins/qllive/qllive_log.h"
#include "engine/zbdyntex/frame_provider.h"
#include "platform/qlplayer/zaviz_ozidezir.h"

namespace zubo::qllive {

namespace {

std::atomic<int32_t> g_instanceCounter{0};

const char* Text(const char* text) { return text != nullptr ? text : ""; }

// A channel number: an optional sign, then decimal digits only, within 32 bits.
bool ParseChannel(const char* text, int32_t* channel) {
    const char* digits = text[0] == '+' || text[0] == '-' ? text + 1 : text;
    if (digits[0] == '\0') {
        return false;
    }
    for (const char* c = digits; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    errno = 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (errno == ERANGE || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *channel = static_cast<int32_t>(value);
    return true;
}

FrameBuffer NewFrameBuffer(int32_t width, int32_t height) {
    return FrameBuffer(new (std::nothrow) uint8_t[size_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) *
                                                  dyntex::kFrameBytesPerPixel]);
}

}  // namespace

QLLivePlayerWin32::QLLivePlayerWin32() : instanceId(g_instanceCounter.fetch_add(1)) {}

QLLivePlayerWin32::~QLLivePlayerWin32() {
    if (callback != nullptr) {
        callback->Reset();
    }
    if (libraryPlayer != nullptr) {
        libraryPlayer->Stop();
        // The library calls the callback object no more once Release returns.
        libraryPlayer->Release();
        libraryPlayer = nullptr;
    }
    cJSON_Delete(login);
    // A provider a texture still holds keeps the frame buffer.
    providerPBO.reset();
    providerDX9.reset();
    frameBuffer.reset();
}

bool QLLivePlayerWin32::EnsurePlayer() {
    if (callback == nullptr) {
        callback = std::make_shared<MyQLPlayerCallback>(this);
    }
    if (libraryPlayer == nullptr) {
        const LibraryPlayer made = CreateLibraryPlayer(callback.get());
        if (!made.reached) {
            return false;
        }
        libraryPlayer = made.player;
    }
    std::lock_guard<std::mutex> guard(lock);
    currentPosition = 0;
    duration = 0;
    seeking = false;
    return true;
}

void QLLivePlayerWin32::Play(const char* url) {
    if (!EnsurePlayer() || libraryPlayer == nullptr) {
        return;
    }
    url = Text(url);
    if (std::strstr(url, "://") != nullptr) {
        char uid[16];
        std::snprintf(uid, sizeof(uid), "%d", gameUid);
        std::string variant;
        {
            std::lock_guard<std::mutex> guard(lock);
            variant = vbr;
        }
        libraryPlayer->PlayUrl(url, src.c_str(), urs.c_str(), uid, deviceId.c_str(), variant.c_str(),
                               extraInfo.c_str());
        return;
    }
    int32_t channel = 0;
    if (!ParseChannel(url, &channel)) {
        QLLiveLog().Error("%s is not valid qlid", url);
        return;
    }
    char* text = login != nullptr ? cJSON_PrintUnformatted(login) : nullptr;
    libraryPlayer->PlayLive(channel, text);
    cJSON_free(text);
}

void QLLivePlayerWin32::PlayVod(const char* url) {
    if (!EnsurePlayer() || libraryPlayer == nullptr) {
        return;
    }
    libraryPlayer->PlayVod(Text(url));
    libraryPlayer->SetLoopCount(loopCount);
}

void QLLivePlayerWin32::Login(const char* newSrc, const char* newUrs, const char* password) {
    cJSON_Delete(login);
    login = cJSON_CreateObject();
    src = Text(newSrc);
    urs = Text(newUrs);
    if (login == nullptr) {
        return;
    }
    if (!src.empty()) {
        cJSON_AddStringToObject(login, "src", src.c_str());
    }
    if (!urs.empty()) {
        cJSON_AddStringToObject(login, "urs", urs.c_str());
    }
    // The password lives in the login description alone.
    if (password != nullptr && password[0] != '\0') {
        cJSON_AddStringToObject(login, "password", password);
    }
}

void QLLivePlayerWin32::SetUserInfo(int32_t newGameUid, const char* newDeviceId) {
    gameUid = newGameUid;
    deviceId = Text(newDeviceId);
}

void QLLivePlayerWin32::SetExtraInfo(const char* newExtraInfo) { extraInfo = Text(newExtraInfo); }

void QLLivePlayerWin32::Stop() {
    if (libraryPlayer != nullptr) {
        libraryPlayer->Stop();
    }
    std::lock_guard<std::mutex> guard(lock);
    seeking = false;
    currentPosition = 0;
    duration = 0;
}

void QLLivePlayerWin32::SetVolume(float volume) {
    if (libraryPlayer != nullptr) {
        libraryPlayer->SetVolume(volume);
    }
}

void QLLivePlayerWin32::Refresh() {
    if (libraryPlayer != nullptr) {
        libraryPlayer->Refresh();
    }
}

void QLLivePlayerWin32::SetVbr(const char* newVbr) {
    {
        std::lock_guard<std::mutex> guard(lock);
        vbr = Text(newVbr);
    }
    if (libraryPlayer != nullptr) {
        libraryPlayer->SetVbr(Text(newVbr));
    }
}

void QLLivePlayerWin32::StoreCurrentVbr(const char* current) {
    std::lock_guard<std::mutex> guard(lock);
    vbr = Text(current);
}

std::shared_ptr<dyntex::IDataProvider> QLLivePlayerWin32::FetchDataProvider(int32_t providerType) {
    std::lock_guard<std::mutex> guard(lock);
    if (frameBuffer == nullptr) {
        return nullptr;
    }
    // Logged when a provider is made: a script asks every frame until the first picture has come.
    if (providerType == dyntex::kProviderTypePBO) {
        if (providerPBO == nullptr) {
            QLLiveLog().Info("FetchDataProvider instance_id:%d", instanceId);
            providerPBO = std::make_shared<MyDataProviderPBO>(width, height, frameBuffer);
        }
        return providerPBO;
    }
    if (providerType == dyntex::kProviderTypeDX9) {
        if (providerDX9 == nullptr) {
            QLLiveLog().Info("FetchDataProvider instance_id:%d", instanceId);
            providerDX9 = std::make_shared<MyDataProviderDX9>(width, height, frameBuffer);
        }
        return providerDX9;
    }
    return nullptr;
}

int32_t QLLivePlayerWin32::GetCurrentPosition() {
    std::lock_guard<std::mutex> guard(lock);
    return currentPosition;
}

int32_t QLLivePlayerWin32::GetDuration() {
    std::lock_guard<std::mutex> guard(lock);
    return duration;
}

void QLLivePlayerWin32::Pause() {
    if (libraryPlayer != nullptr) {
        libraryPlayer->Pause();
    }
}

void QLLivePlayerWin32::Resume() {
    if (libraryPlayer != nullptr) {
        libraryPlayer->Resume();
    }
}

void QLLivePlayerWin32::SeekTo(int32_t milliseconds) {
    float share = 0.0f;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (duration < 1 || milliseconds > duration) {
            QLLiveLog().Warning("Invalid SeekTo Operation");
            return;
        }
        if (seeking) {
            QLLiveLog().Warning("Already seeking");
            return;
        }
        if (libraryPlayer == nullptr) {
            return;
        }
        seeking = true;
        share = static_cast<float>(milliseconds) / static_cast<float>(duration);
    }
    // Outside the lock: a library may report progress from inside Seek, and that takes the lock.
    libraryPlayer->Seek(share);
}

void QLLivePlayerWin32::SetLoopCount(int32_t count) {
    loopCount = count < 0 ? 1 : count == 0 ? kEndlessLoopCount : count;
    if (libraryPlayer != nullptr) {
        libraryPlayer->SetLoopCount(loopCount);
    }
}

ILiveVideoProvider* QLLivePlayerWin32::FedProvider() {
    if (providerPBO != nullptr) {
        return providerPBO.get();
    }
    return providerDX9.get();
}

void QLLivePlayerWin32::OnVideoUpdated(int32_t newWidth, int32_t newHeight, const uint8_t* pixels) {
    std::lock_guard<std::mutex> guard(lock);
    // The size comes from the stream: one beyond the largest picture is refused before a buffer is made.
    if (pixels == nullptr || newWidth <= 0 || newHeight <= 0 || newWidth > TAMLORN_QL::kMaxFrameSide ||
        newHeight > TAMLORN_QL::kMaxFrameSide) {
        if (newWidth != refusedWidth || newHeight != refusedHeight) {
            refusedWidth = newWidth;
            refusedHeight = newHeight;
            QLLiveLog().Error("Video size %dx%d refused: beyond %dx%d", newWidth, newHeight, TAMLORN_QL::kMaxFrameSide,
                              TAMLORN_QL::kMaxFrameSide);
        }
        return;
    }
    const bool first = frameBuffer == nullptr;
    if (first || newWidth != width || newHeight != height) {
        if (!first) {
            QLLiveLog().Info("Video Size Changed %dx%d!", newWidth, newHeight);
        }
        FrameBuffer made = NewFrameBuffer(newWidth, newHeight);
        if (made == nullptr) {
            return;
        }
        width = newWidth;
        height = newHeight;
        frameBuffer = std::move(made);
        if (first) {
            QLLiveLog().Info("AddPluginEvent QLLIVE_EVENT_VIDEO_READY, instance_id:%d", instanceId);
            AddPluginEvent("qllive", QLLIVE_EVENT_VIDEO_READY, std::make_shared<QLLiveEventParam>(instanceId));
        } else if (ILiveVideoProvider* provider = FedProvider()) {
            provider->Resize(width, height, frameBuffer);
        }
    }
    if (ILiveVideoProvider* provider = FedProvider()) {
        provider->SetFrame(pixels);
    } else {
        std::memcpy(frameBuffer.get(), pixels,
                    size_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * dyntex::kFrameBytesPerPixel);
    }
}

void QLLivePlayerWin32::OnPlayProgress(int32_t position, int32_t newDuration) {
    std::lock_guard<std::mutex> guard(lock);
    currentPosition = position;
    duration = newDuration;
    if (seeking) {
        seeking = false;
        AddPluginEvent("qllive", QLLIVE_EVENT_SEEK_COMPLETE, std::make_shared<QLLiveEventParam>(instanceId));
    }
}

}  // namespace zubo::qllive
