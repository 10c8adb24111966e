#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::device {

class PixelFormat;

// Display-mode usage flags.
inline constexpr uint32_t kModeWindowed = 1;
inline constexpr uint32_t kModeFullScreen = 2;

struct DisplayMode {
    DisplayMode();

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t usage = 0;
    uint32_t refreshRate = 0;
    std::shared_ptr<const PixelFormat> format;
};

// One display adapter.
struct AdapterInfo {
    uint32_t driverProduct = 0;
    uint32_t driverVersion = 0;
    uint32_t driverSubVersion = 0;
    std::string driverVersionText = "0.0.0";
    std::string vendorName;
    std::string description;
    uint32_t currentMode = 0;
    std::vector<DisplayMode> modes;

    // Splits the 64-bit driver version (product, version, sub-version, build from the top) and prints it.
    void SetDriverVersion(uint64_t version);
};

// The vendor's name by PCI vendor id; "UNKNOWN" for any other.
const char* VendorName(uint32_t vendorId);

struct AdapterList {
    uint32_t apiKind = 0;
    std::string apiName;
    uint32_t defaultAdapter = 0;
    std::vector<AdapterInfo> adapters;

    // The record at index, else the default adapter's; an empty record when neither exists.
    const AdapterInfo& GetAdapter(unsigned index) const;
};

}  // namespace zubo::device
