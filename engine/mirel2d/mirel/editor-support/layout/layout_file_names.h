#pragma once

#include <string>

namespace mirelstudio {

// How the loader and the timeline cache read a layout file's name.

// The text after the last "." (the whole name when it has none): it chooses the file's form.
std::string fileSuffixOf(const std::string& name);

// The name up to and including its last "/", empty without one: the folder that the file's own
// references are relative to.
std::string directoryPartOf(const std::string& name);

}  // namespace mirelstudio
