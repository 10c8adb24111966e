/*
 * Passes SDK events on to the channel listener of the client's window. ListenerOf looks the
 * listener up anew for each forwarded event, so one that is set or replaced later is found without
 * any registration here. The shared pointer held during the call keeps the listener alive until it
 * returns.
 */
#include "engine/client/sdk_delegate.h"

#include <memory>

#include "engine/client/interface/i_channel_listener.h"
#include "engine/client/i_client.h"
#include "engine/client/win32_window.h"
#include "engine/utils/log_front.h"

namespace zubo::client {

namespace {

constexpr int32_t kInitFinishLevel = 0;

std::shared_ptr<toolkit::IChannelListener> ListenerOf(IClient& client) {
    toolkit::Win32Window* window = client.GetWindow();
    return window != nullptr ? window->GetChannelListener() : nullptr;
}

}  // namespace

void SdkDelegate::onInitFinish(int32_t code) {
    const std::shared_ptr<toolkit::IChannelListener> listener = ListenerOf(client);
    if (listener != nullptr) {
        listener->OnInitFinish(code);
    }
    // Logged even when no listener took the event.
    common::LogMessage(kInitFinishLevel, "SdkDelegate onInitFinish : %d", code);
}

void SdkDelegate::onLoginFinish(int32_t code) {
    if (const std::shared_ptr<toolkit::IChannelListener> listener = ListenerOf(client)) {
        listener->OnLogin(code);
    }
}

void SdkDelegate::onLogoutFinish(int32_t code) {
    if (const std::shared_ptr<toolkit::IChannelListener> listener = ListenerOf(client)) {
        listener->OnLogout(code);
    }
}

void SdkDelegate::onOrderCheck(const TmPluvex::PluvexOrderRecord* record) {
    const std::shared_ptr<toolkit::IChannelListener> listener = ListenerOf(client);
    // The record's fields are read below, so a null record ends the event here.
    if (listener != nullptr && record != nullptr) {
        listener->OnOrderCheck(record->orderId, record->status, record->text);
    }
}

}  // namespace zubo::client
