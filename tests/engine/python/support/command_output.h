#pragma once

#include <string>

namespace zubo::python::testing {

// What a shell command prints, or "" when it fails.
std::string CommandOutput(const std::string& command);

}  // namespace zubo::python::testing
