/*
 * Holds the process-wide version, default output and debug level, each in an atomic of its own, so
 * threads can read and set them without a lock. Setting one does not touch the others.
 */
#include "platform/fmod/stand_in_settings.h"

#include <atomic>

#include "platform/fmod/fmod_common.h"
#include "platform/fmod/fmod_system.h"

namespace fmodstandin {
namespace {

std::atomic<unsigned int> g_version{FMOD_VERSION};
std::atomic<FMOD_DEBUGLEVEL> g_debugLevel{0};
std::atomic<FMOD_OUTPUTTYPE> g_defaultOutput{FMOD_OUTPUTTYPE_AUTODETECT};

}  // namespace

unsigned int ReportedVersion() { return g_version.load(); }

void SetReportedVersion(unsigned int version) { g_version.store(version); }

FMOD_OUTPUTTYPE DefaultOutput() { return g_defaultOutput.load(); }

void SetDefaultOutput(FMOD_OUTPUTTYPE output) { g_defaultOutput.store(output); }

}  // namespace fmodstandin

namespace FMOD {

// Takes the level as it comes and keeps it for Debug_GetLevel to hand back.
FMOD_RESULT Debug_SetLevel(FMOD_DEBUGLEVEL level) {
    fmodstandin::g_debugLevel.store(level);
    return FMOD_OK;
}

FMOD_RESULT Debug_GetLevel(FMOD_DEBUGLEVEL* level) {
    if (level == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *level = fmodstandin::g_debugLevel.load();
    return FMOD_OK;
}

}  // namespace FMOD
