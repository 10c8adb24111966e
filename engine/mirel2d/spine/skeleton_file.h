#pragma once

#include <string>

namespace spine {

// A skeleton file's bytes through the toolkit's file lookup; false, with a log line, when it
// cannot be read or is empty.
bool readSkeletonFile(const std::string& path, std::string* bytes);

}  // namespace spine
