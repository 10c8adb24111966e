#pragma once

// The JSON texts the player hands its callback's OnMessage.

#include <string>
#include <vector>

namespace qlplayer {

std::string VariantsMessage(const std::string& current, const std::vector<std::string>& names);
// Seconds; whole 0 for a stream of unknown length.
std::string ProgressMessage(double position, double whole);
std::string CompletedMessage();

// The live channel's address: the pattern with every "{channel}" replaced by the number; empty without
// a pattern.
std::string LiveChannelUrl(const char* pattern, int channel);

}  // namespace qlplayer
