/*
 * Turns application events into calls on the client and the game, both held by reference. Creation
 * starts the client, window creation starts the game, and a failure of either ends in GiveUp; the
 * exiting event hands both objects to ShutDownEngine. Audio and voice events look their module up
 * in the client's registry each time and are dropped when it is absent, so no module pointer is
 * kept between events.
 */
#include "engine/client/client2_listener.h"

#include "engine/audio/i_audio.h"
#include "engine/client/client2.h"
#include "engine/client/engine_shutdown.h"
#include "engine/client/zubo_app.h"
#include "engine/game/game.h"
#include "engine/game/interface_mgr.h"
#include "engine/voice/i_voice.h"

namespace zubo::client {

namespace {

constexpr const char* kAudioInterfaceName = "IAudio_1.16";

}  // namespace

void* Client2Listener::QueryType(int32_t typeId) {
    // The same address answers three ids; any other id gets null.
    if (typeId == kTypeId || typeId == toolkit::IAppEventListener::kTypeId || typeId == foundation::IBase::kTypeId) {
        return this;
    }
    return nullptr;
}

// Shared failure path of the two start steps. The app may be null, since OnAppCreated comes here
// for exactly that case, so the client is shut down either way and only the quit depends on the
// app.
void Client2Listener::GiveUp(toolkit::ZuboApp* app) {
    client.Shutdown();
    if (app != nullptr) {
        app->Quit();
    }
}

void Client2Listener::OnAppCreated(toolkit::ZuboApp* app) {
    // The null test has to come first, because Start takes the app by reference.
    if (app == nullptr || !client.Start(game, *app)) {
        GiveUp(app);
    }
}

void Client2Listener::OnAppExiting(toolkit::ZuboApp* app) { ShutDownEngine(client, game); }

void Client2Listener::OnWindowCreated(toolkit::ZuboApp* app) {
    if (!game.Start()) {
        GiveUp(app);
    }
}

void Client2Listener::SetAudioActive(bool active) {
    auto* audio = static_cast<audio::IAudio*>(client.Registry().GetInterface(kAudioInterfaceName));
    // Unlike the two volume handlers below, this also asks IsInitialized, so a module that is
    // registered but not yet initialised is not switched.
    if (audio != nullptr && audio->IsInitialized()) {
        audio->SetActive(active);
    }
}

void Client2Listener::OnPause() {
    game.Pause();
    SetAudioActive(false);
}

void Client2Listener::OnResume() {
    game.Resume();
    SetAudioActive(true);
}

void Client2Listener::OnEnterBackground() { game.EnterBackground(); }

void Client2Listener::OnRegisterPushService(const char* first, const char* second) {
    game.OnRegisterPushService(first, second);
}

void Client2Listener::OnNetworkChanged(int32_t first, int32_t second) { game.OnNetworkChanged(first, second); }

void Client2Listener::OnLocationUpdated(double latitude, double longitude, double timestamp) {
    game.OnLocation(latitude, longitude, timestamp);
}

void Client2Listener::OnMemoryWarning() { game.OnMemoryWarning(); }

void Client2Listener::OnQuickAction(const char* action, int32_t value) { game.OnQuickAction(action, value); }

void Client2Listener::OnBackgroundFetchFinished(const char* kind, const char* data, bool success) {
    game.OnBackgroundFetch(kind, data, success);
}

void Client2Listener::OnSearchItem(const char* item) { game.OnSearchItem(item); }

void Client2Listener::OnDeviceVolumeChanged(float volume) {
    if (auto* audio = static_cast<audio::IAudio*>(client.Registry().GetInterface(kAudioInterfaceName))) {
        audio->OnVolumeChanged(volume);
    }
}

void Client2Listener::OnSilentSwitchChanged(int32_t state) {
    if (auto* audio = static_cast<audio::IAudio*>(client.Registry().GetInterface(kAudioInterfaceName))) {
        audio->OnVolumeSilent(state);
    }
}

void Client2Listener::OnVoiceEvent(int32_t value) {
    auto* voice = static_cast<voice::IVoice*>(client.Registry().GetInterface(voice::kVoiceInterfaceName));
    // A missing module and an unset callback both end as a null handler, so one test covers the
    // two cases.
    const voice::IVoice::PlayCallback handler = voice != nullptr ? voice->GetPlayCallback() : nullptr;
    if (handler != nullptr) {
        handler(value, 0);
    }
}

}  // namespace zubo::client
