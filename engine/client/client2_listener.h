#pragma once

#include <cstdint>

#include "engine/client/i_app_event_listener.h"

namespace zubo::game {
class Game;
}

namespace zubo::client {

class Client2;

// The client's receiver of the application's events: it starts the client and the game, takes
// the engine down when the application exits, and hands the device's notices to the game and to
// the audio and voice modules.
class Client2Listener final : public toolkit::IAppEventListener {
public:
    static constexpr int32_t kTypeId = 2000;

    Client2Listener(Client2& client, game::Game& game) : client(client), game(game) {}

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "Client2Listener"; }

    // The client's start; on failure the client shuts down and the application quits.
    void OnAppCreated(toolkit::ZuboApp* app) override;
    // The engine's shut-down, in its one order (engine_shutdown.h).
    void OnAppExiting(toolkit::ZuboApp* app) override;
    // The game's start; on failure the client shuts down and the application quits.
    void OnWindowCreated(toolkit::ZuboApp* app) override;
    void OnPause() override;
    void OnResume() override;
    void OnEnterBackground() override;
    void OnRegisterPushService(const char* first, const char* second) override;
    void OnNetworkChanged(int32_t first, int32_t second) override;
    void OnLocationUpdated(double latitude, double longitude, double timestamp) override;
    void OnMemoryWarning() override;
    void OnQuickAction(const char* action, int32_t value) override;
    void OnBackgroundFetchFinished(const char* kind, const char* data, bool success) override;
    void OnSearchItem(const char* item) override;
    void OnDeviceVolumeChanged(float volume) override;
    void OnSilentSwitchChanged(int32_t state) override;
    void OnVoiceEvent(int32_t value) override;

private:
    void SetAudioActive(bool active);
    void GiveUp(toolkit::ZuboApp* app);

    Client2& client;
    game::Game& game;
};

}  // namespace zubo::client
