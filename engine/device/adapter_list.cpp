/*
 * Unpacks driver versions, names PCI vendors and picks an adapter record by index with two
 * fallbacks.
 */
#include "engine/device/adapter_list.h"

#include <cstdio>

#include "engine/device/pixel_format.h"

namespace zubo::device {

DisplayMode::DisplayMode() : format(PixelFormat::UNKNOWN()) {}

// Each part is 16 bits: 0x00090012000D0FA0 gives 9, 18, 13 and 4000, printed as "9.18.13.4000".
// The build number survives only in the text. Four parts of at most five digits fit the 48 bytes
// easily.
void AdapterInfo::SetDriverVersion(uint64_t version) {
    driverProduct = static_cast<uint32_t>(version >> 48 & 0xFFFF);
    driverVersion = static_cast<uint32_t>(version >> 32 & 0xFFFF);
    driverSubVersion = static_cast<uint32_t>(version >> 16 & 0xFFFF);
    const auto build = static_cast<uint32_t>(version & 0xFFFF);
    char text[48];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", driverProduct, driverVersion, driverSubVersion, build);
    driverVersionText = text;
}

const char* VendorName(uint32_t vendorId) {
    switch (vendorId) {
        case 0x1002:
            return "ATI";
        case 0x102B:
            return "Matrox";
        case 0x1039:
            return "Sis";
        case 0x10DE:
            return "NVIDIA";
        case 0x163C:
        case 0x8086:
            return "Intel";
        case 0x3D3D:
            return "3DLabs";
        case 0x5333:
            return "S3";
        default:
            return "UNKNOWN";
    }
}

const AdapterInfo& AdapterList::GetAdapter(unsigned index) const {
    if (index < adapters.size()) {
        return adapters[index];
    }
    // The default index is checked too, as it may be stale or the list empty.
    if (defaultAdapter < adapters.size()) {
        return adapters[defaultAdapter];
    }
    // Static because a reference is returned, which must outlive the call.
    static const AdapterInfo empty;
    return empty;
}

}  // namespace zubo::device
