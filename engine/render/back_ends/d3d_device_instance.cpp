#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_options.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/system_info.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

DeviceOwnerSettings SettingsFromOptions() {
    const RenderOptions& options = GetRenderOptions();
    const common::SystemInfo& system = common::SystemInfo::Instance();
    DeviceOwnerSettings settings;
    settings.useD3D9 = options.useD3D9.value;
    settings.enableRenderThread = options.enableRenderThread.value;
    settings.coreCount = system.processorCount;
    settings.cpuName = system.cpuName.c_str();
    settings.deviceModel = common::GetDeviceModel();
    settings.writeRenderThread = [](bool on) {
        // Later readers of the document see the decision.
        utils::XmlDocHandle* config = GetRenderConfigDocument();
        if (config != nullptr && config->Get() != nullptr) {
            config->Get()->SetAttrBool("render", "EnableRenderThread", &on);
        }
    };
    return settings;
}

}  // namespace

D3DDevice& D3DDevice::Instance() {
    static D3DDevice owner(SettingsFromOptions(), std::make_unique<DeviceBackEnds>());
    return owner;
}

}  // namespace zubo::render
