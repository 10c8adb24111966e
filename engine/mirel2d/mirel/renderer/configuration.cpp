/*
 * Keeps one process-wide set of device capabilities and text-keyed facts. The constructor fills in
 * the build facts, and gatherDeviceInfo must run once the device layer exists to add limits and
 * format support; until then the getters answer zero or false. Limits and compressed-format
 * results are stored twice, as members for the typed getters and as dictionary values for getValue
 * and getInfo.
 */
#include "engine/mirel2d/mirel/renderer/configuration.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/zbimage/pixel_format.h"

namespace mirel2d {

namespace {

Configuration* configuration = nullptr;

// The engine's pixel-format numbers of the compressed families.
constexpr uint64_t kFormatEtc1 = 35;
constexpr uint64_t kFormatsS3tc[] = {28, 29, 30};
constexpr uint64_t kFormatsPvrtc[] = {31, 33, 32, 34};

// A family counts as supported only if the device takes each of its formats.
template <size_t N>
bool allSupported(hal::Renderer* device, const uint64_t (&formats)[N]) {
    return std::all_of(std::begin(formats), std::end(formats),
                       [device](uint64_t format) { return device->isEngineFormatSupported(format); });
}

}  // namespace

const char* mirel2dVersion() { return "mirel2d 3.4"; }

Configuration* Configuration::getInstance() {
    if (configuration == nullptr) {
        // The nothrow form gives null when memory runs out, so callers can receive null.
        configuration = new (std::nothrow) Configuration();
    }
    return configuration;
}

void Configuration::destroyInstance() {
    // After this the next getInstance builds a fresh object, whose device facts must be gathered
    // again.
    if (configuration != nullptr) {
        configuration->release();
        configuration = nullptr;
    }
}

Configuration::Configuration() {
    values["mirel2d.version"] = Value(mirel2dVersion());
    values["mirel2d.compiled_with_profiler"] = Value(false);
    values["mirel2d.compiled_with_gl_state_cache"] = Value(false);
    values["mirel2d.build_type"] = Value("RELEASE");
}

void Configuration::gatherDeviceInfo() {
    hal::Renderer* device = hal::getRenderer();
    // Without a device layer nothing changes and gathered stays false, so the call can be repeated
    // later.
    if (device == nullptr) {
        return;
    }
    device->getLimits(&maxTextureSize, &maxSamplesAllowed);
    values["gl.max_texture_size"] = Value(maxTextureSize);
    values["gl.max_samples_allowed"] = Value(maxSamplesAllowed);
    etc1 = device->isEngineFormatSupported(kFormatEtc1);
    values["gl.supports_ETC1"] = Value(etc1);
    s3tc = allSupported(device, kFormatsS3tc);
    values["gl.supports_S3TC"] = Value(s3tc);
    pvrtc = allSupported(device, kFormatsPvrtc);
    values["gl.supports_PVRTC"] = Value(pvrtc);
    // These two get no dictionary key and are read through their getters alone.
    redTexture = device->isEngineFormatSupported(zubo::image::PixelFormat::R8.value);
    luminanceTexture = device->isEngineFormatSupported(zubo::image::PixelFormat::L8.value);
    gathered = true;
}

Value Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

std::string Configuration::getInfo() const {
    // Sorted keys: the log reads the same from run to run.
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    std::string text = "{\n";
    for (const std::string& key : keys) {
        text += "\t\"" + key + "\": " + values.at(key).getDescription() + "\n";
    }
    return text + "}";
}

}  // namespace mirel2d
