#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::game {
class IResFileSystem;
}

// The engine's resource file system as the UI's back ends read it: names are resource names
// relative to the resource roots.
namespace zubo::mirelui {

// The published resource file system; null before the game has made it.
game::IResFileSystem* ResFiles();
bool ResFileExists(const std::string& name);
// The whole file into bytes (replacing what they held); false when it cannot be opened.
bool ReadResFile(const std::string& name, std::vector<uint8_t>* bytes);

}  // namespace zubo::mirelui
