#pragma once

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

// What the stand-in answers where the library would answer from its build or the machine: the
// version every system reports (FMOD_VERSION unless a test sets an older one) and the output a new
// system starts with (SDL2's device unless a test asks for a mix without a device).
unsigned int ReportedVersion();
void SetReportedVersion(unsigned int version);
FMOD_OUTPUTTYPE DefaultOutput();
void SetDefaultOutput(FMOD_OUTPUTTYPE output);

}  // namespace fmodstandin
