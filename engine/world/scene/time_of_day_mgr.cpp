/*
 * Reads a scene's time-of-day configuration and its light probes, and shares probe sets between
 * managers by counting their holders. LoadConfig has to come first, since LoadProbes refuses while
 * the time of day is off. A successful LoadProbes adds one holder to the map under the base
 * folder's name. Reset, the destructor and the next load give that hold back through DropProbeSet,
 * and the last holder removes the set from the light-probe system.
 */
#include "engine/world/scene/time_of_day_mgr.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "engine/render/light_probe_grid.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {
namespace {

constexpr const char* kConfigElement = "TimeOfDay";

// How many managers hold each probe set: scenes of one content folder share its set.
std::map<std::string, uint32_t>& ProbeSetHolders() {
    // One map for all managers, changed without a lock; this relies on their use from the main
    // thread.
    static std::map<std::string, uint32_t> holders;
    return holders;
}

// False for a missing file (found clear) and, logged, for one that does not parse.
bool ReadDocument(const std::string& path, utils::XmlDocHandle& document, bool& found) {
    ResFile file = OpenResFile(path.c_str());
    // Lets the caller tell a missing file, which is acceptable, from a broken one, as both return
    // false.
    found = file != nullptr;
    if (!found)
        return false;
    if (file->GetBuffer() == nullptr || !document.LoadBuffer(file->GetBuffer(), file->GetSize()) ||
        document.Get() == nullptr) {
        common::LogError("Time of day file %s does not parse!", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

TimeOfDayManager::~TimeOfDayManager() { DropProbeSet(); }

bool TimeOfDayManager::LoadConfig(const std::string& path) {
    // Resetting first means each early return below leaves the manager off, with the default day
    // length and no probes.
    Reset();
    utils::XmlDocHandle document;
    bool found = false;
    if (!ReadDocument(path, document, found))
        return false;
    utils::IXmlDoc& root = *document.Get();
    char name[32] = {};
    root.GetName(name, sizeof name, "");
    if (std::string(name) != kConfigElement) {
        common::LogError("Time of day file %s has no \"%s\" element!", path.c_str(), kConfigElement);
        return false;
    }
    std::string text;
    root.GetAttrString(nullptr, "Enable", &text, "");
    bool on = true;
    // The text was read first to tell an absent attribute from an unreadable one. Absent or empty
    // leaves the time of day on; text that does not read as a bool is an error.
    if (!text.empty() && !root.GetAttrBool(nullptr, "Enable", &on, true)) {
        common::LogError("Time of day file %s: Enable \"%s\" is neither true nor false!", path.c_str(), text.c_str());
        return false;
    }
    float length = kDefaultDayLength;
    root.GetAttrFloat(nullptr, "DayLength", &length, kDefaultDayLength);
    // Refuses NaN, infinity, zero and negative lengths.
    if (!std::isfinite(length) || !(length > 0.0f)) {
        common::LogError("Time of day file %s: a day length of %g seconds!", path.c_str(), static_cast<double>(length));
        return false;
    }
    // Members change only once both values have proved valid. A document with Enable false and
    // DayLength 3600 returns false, yet its length is kept.
    enabled = on;
    dayLength = length;
    return enabled;
}

bool TimeOfDayManager::LoadProbes(const std::string& path, const std::string& baseFolder) {
    // The old set goes before anything can fail, so false always means that no set is held. A sole
    // holder that reloads its own folder takes the count from 1 to 0, removing the set, and then
    // loads it afresh.
    DropProbeSet();
    if (!enabled)
        return false;
    utils::XmlDocHandle document;
    bool found = false;
    if (!ReadDocument(path, document, found)) {
        // Half a time of day is none.
        if (found)
            Reset();
        return false;
    }
    render::LightProbeSystem& probes = render::LightProbeSystem::Instance();
    if (!probes.HasManager())
        probes.CreateManager();
    const bool loaded = probes.Load(*document.Get(), baseFolder);
    // A set of this name that another manager holds must survive the failure, hence the holder
    // check before removal.
    if (!loaded) {
        // An empty set of the name nobody holds goes at once.
        if (ProbeSetHolders().count(baseFolder) == 0)
            probes.Remove(baseFolder);
        common::LogWarning("Time of day file %s holds no light probes!", path.c_str());
        return false;
    }
    probeSet = baseFolder;
    // Counted only after a successful load, to match the single decrement in DropProbeSet. A new
    // name starts at 0 and becomes 1; a second scene makes it 2.
    ++ProbeSetHolders()[probeSet];
    common::LogInfo("Light probes of %s loaded: %zu probes", probeSet.c_str(), probes.GetProbeCount(probeSet));
    return true;
}

void TimeOfDayManager::Reset() {
    DropProbeSet();
    enabled = false;
    dayLength = kDefaultDayLength;
}

size_t TimeOfDayManager::GetProbeCount() const {
    return probeSet.empty() ? 0 : render::LightProbeSystem::Instance().GetProbeCount(probeSet);
}

void TimeOfDayManager::DropProbeSet() {
    // An empty name means there is nothing to give back, so repeated calls do no harm.
    if (probeSet.empty())
        return;
    auto& holders = ProbeSetHolders();
    auto held = holders.find(probeSet);
    // With two holders the first drop goes from 2 to 1 and keeps the set; the second reaches 0,
    // erases the entry and removes the set.
    if (held != holders.end() && --held->second == 0) {
        holders.erase(held);
        render::LightProbeSystem::Instance().Remove(probeSet);
    }
    probeSet.clear();
}

}  // namespace zubo::world
