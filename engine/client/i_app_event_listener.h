/*
 * A pure interface with no default bodies, so a concrete listener has to implement every callback,
 * even those its platform doesn't raise.
 */
#pragma once

#include <cstdint>

#include "engine/utils/i_base.h"

namespace zubo::toolkit {

class ZuboApp;

// What the application tells the client about the program's life and the device.
class IAppEventListener : public foundation::IBase {
public:
    // Must differ from the ids of other types that are told apart this way, such as FreeTypeFont's
    // 6014.
    static constexpr int32_t kTypeId = 6003;

    // Only this callback and the next two carry the application, so a listener that needs it in
    // the others has to remember it from here.
    virtual void OnAppCreated(ZuboApp* app) = 0;
    virtual void OnAppExiting(ZuboApp* app) = 0;
    virtual void OnWindowCreated(ZuboApp* app) = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    virtual void OnEnterBackground() = 0;
    virtual void OnRegisterPushService(const char* first, const char* second) = 0;
    virtual void OnNetworkChanged(int32_t first, int32_t second) = 0;
    virtual void OnLocationUpdated(double latitude, double longitude, double timestamp) = 0;
    virtual void OnMemoryWarning() = 0;
    virtual void OnQuickAction(const char* action, int32_t value) = 0;
    virtual void OnBackgroundFetchFinished(const char* kind, const char* data, bool success) = 0;
    virtual void OnSearchItem(const char* item) = 0;
    virtual void OnDeviceVolumeChanged(float volume) = 0;
    virtual void OnSilentSwitchChanged(int32_t state) = 0;
    virtual void OnVoiceEvent(int32_t value) = 0;
};

}  // namespace zubo::toolkit
