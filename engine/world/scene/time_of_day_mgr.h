#pragma once

#include <cstddef>
#include <string>

namespace zubo::world {

// A scene's time of day as its content folder's "tod" files give it: the configuration document
// ("tod_conf.xml": a root element "TimeOfDay" whose "Enable" (bool, default true) switches it and whose
// "DayLength" (seconds above 0, default 86400) is the length of a game day) and the light-probe set
// ("tod_probe.xml", read by the renderer's light-probe system under the name of its base folder).
// Either file read whole or not at all: one that does not parse leaves the manager unconfigured. Scenes
// sharing a base folder share its probe set, dropped when the last of them lets it go. Main thread.
class TimeOfDayManager {
public:
    static constexpr float kDefaultDayLength = 86400.0f;

    TimeOfDayManager() = default;
    ~TimeOfDayManager();
    TimeOfDayManager(const TimeOfDayManager&) = delete;
    TimeOfDayManager& operator=(const TimeOfDayManager&) = delete;

    // True when the document switches the time of day on. A missing file leaves it off silently; one that
    // does not parse, is no time-of-day configuration or holds a day length that is no positive number is
    // logged and leaves it off.
    bool LoadConfig(const std::string& path);
    // The probe set of the document, named by the base folder; only while configured. False for a missing
    // file (silently), for one without probes (warned) and for one that does not parse (logged, and the
    // configuration goes too).
    bool LoadProbes(const std::string& path, const std::string& baseFolder);
    // Unconfigured, without a probe set.
    void Reset();

    bool IsEnabled() const { return enabled; }
    float GetDayLength() const { return dayLength; }
    // Empty while no probe set is held.
    const std::string& GetProbeSetName() const { return probeSet; }
    size_t GetProbeCount() const;

private:
    void DropProbeSet();

    bool enabled = false;
    float dayLength = kDefaultDayLength;
    std::string probeSet;
};

}  // namespace zubo::world
