#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/value.h"

namespace mirel2d {

// The toolkit's version text.
const char* mirel2dVersion();

// What the device can do, read through the device layer, and a small dictionary of toolkit facts
// read by key. UI thread only.
class Configuration : public Ref {
public:
    static Configuration* getInstance();
    static void destroyInstance();

    // Limits, compressed-format support and their keys, from the device layer.
    void gatherDeviceInfo();
    // A copy of the stored value, or the default when the key is absent.
    Value getValue(const std::string& key, const Value& defaultValue = Value()) const;
    void setValue(const std::string& key, const Value& value) { values[key] = value; }
    // A printable text of every key and value, sorted by key.
    std::string getInfo() const;

    int32_t getMaxTextureSize() const { return maxTextureSize; }
    int32_t getMaxSamplesAllowed() const { return maxSamplesAllowed; }
    bool supportsPVRTC() const { return pvrtc; }
    bool supportsETC() const { return etc1; }
    bool supportsS3TC() const { return s3tc; }
    // One-channel red and luminance textures, for alpha planes.
    bool supportsRedTexture() const { return redTexture; }
    bool supportsLuminanceTexture() const { return luminanceTexture; }
    bool isDeviceInfoGathered() const { return gathered; }

private:
    Configuration();

    int32_t maxTextureSize = 0;
    int32_t maxSamplesAllowed = 0;
    bool pvrtc = false;
    bool etc1 = false;
    bool s3tc = false;
    bool redTexture = false;
    bool luminanceTexture = false;
    bool gathered = false;
    ValueMap values;
};

}  // namespace mirel2d
