#pragma once

// The live-streaming service's message library "VEVorUde.dll": its entries control(message, context)
// and fetch(buffer, capacity), bound on the first call that needs them. A library that loads is kept
// for the process; one that does not is looked for again at the next call. Main thread.

#include <optional>
#include <string>
#include <vector>

namespace zubo::qllive {

// The library's answer; nothing when it or its entry is not there.
std::optional<int> ControlMessage(const char* message, int context);

// The messages the library holds: the strings of the JSON array it hands over, in order. Empty when it
// has none, is not there, or hands over something else (an unparsable text is logged).
std::vector<std::string> FetchMessages();

}  // namespace zubo::qllive
