#pragma once

#include <string>

namespace zubo::qlmini {

inline constexpr const char* kVeriviInterfaceName = "IVERIVI0_1";

// The mini application of the live-streaming application, as the engine publishes it. Main
// thread only.
class IVERivi {
public:
    virtual ~IVERivi() = default;
    virtual void Start() = 0;
    virtual void Close() = 0;
    // Always empty; a failure of the mini application goes to the engine's error log.
    virtual std::string Control(const char* jsonCommand, int context) = 0;
    // Empty when there is no message.
    virtual std::string GetMessage() = 0;
    virtual void SetSpeaker() = 0;
    virtual void SetAudience() = 0;
};

}  // namespace zubo::qlmini
