#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::render {

// The whole file through the resource file system; false, with the bytes unchanged, when it is
// missing or no resource file system is published.
bool ReadResFile(const std::string& name, std::vector<uint8_t>& bytes);
bool ReadResFile(const std::string& name, std::string& text);

// The name without its extension, followed by the tail (".ues", "_gl.smp").
std::string CompanionFileName(const std::string& name, const std::string& tail);

}  // namespace zubo::render
