#pragma once

namespace fmodstandin {

// The version every system reports (FMOD_VERSION unless a test sets an older one).
unsigned int ReportedVersion();
void SetReportedVersion(unsigned int version);

}  // namespace fmodstandin
