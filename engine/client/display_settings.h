#pragma once

#include <cstdint>

namespace zubo::client {

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
};

// The display's modes as the client reads and changes them.
class IDisplaySettings {
public:
    virtual ~IDisplaySettings() = default;
    // The mode in force; false leaves the mode as it was.
    virtual bool ReadCurrent(DisplayMode* mode) = 0;
    // Full screen in that mode; false changes nothing.
    virtual bool ChangeForFullScreen(const DisplayMode& mode) = 0;
    // Back to the desktop's own mode.
    virtual void Restore() = 0;
};

// The primary display of the desktop.
class DesktopDisplaySettings final : public IDisplaySettings {
public:
    static DesktopDisplaySettings& Instance();

    bool ReadCurrent(DisplayMode* mode) override;
    bool ChangeForFullScreen(const DisplayMode& mode) override;
    void Restore() override;
};

}  // namespace zubo::client
