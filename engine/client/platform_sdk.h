#pragma once

#include "engine/client/tm_pluvex.h"
#include "platform/win32/win32_types.h"

namespace zubo::client {

// The platform SDK library, loaded for as long as this object lives. Its allocation functions
// become the engine-wide ones while it is loaded. A missing library or entry point leaves no
// instance, silently: the program runs without the SDK.
class PlatformSdk {
public:
    explicit PlatformSdk(const char* libraryName);
    ~PlatformSdk();
    PlatformSdk(const PlatformSdk&) = delete;
    PlatformSdk& operator=(const PlatformSdk&) = delete;

    // Null without the SDK.
    TmPluvex::ITmPluvex* Instance() const { return instance; }

private:
    winapi::HMODULE library = nullptr;
    TmPluvex::ITmPluvex* instance = nullptr;
    bool ownsMemoryFunctions = false;
};

}  // namespace zubo::client
