#pragma once

#include <string>

namespace mirelstudio {

// The text from a file name's last ".", upper-cased; empty when it has none.
std::string upperCaseExtension(const std::string& fileName);

}  // namespace mirelstudio
