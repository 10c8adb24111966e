#pragma once

#include <cstdint>

namespace zubo::python {

// The host's record-and-replay start: mode 1 registers the record table and the flag, trace and
// file kinds with the event recorder (which runs the table's install operations) and hooks open;
// mode 2 does the same with the replay table and factories. Other modes do nothing.
void InstallRecordHooks(int32_t mode);

}  // namespace zubo::python
