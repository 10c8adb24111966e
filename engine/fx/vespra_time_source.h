#pragma once

namespace Vespra {

// The engine time in milliseconds, as the host installs it.
using TimeSource = double (*)();

// Null uninstalls it.
void SetTimeSource(TimeSource source);
// Null until one is installed.
TimeSource GetTimeSource();

}  // namespace Vespra
