#pragma once

#include <cstddef>
#include <functional>

namespace Vespra {

// Receives each message of the material library with its length; the program installs none.
using Logger = std::function<void(int level, const char* text, size_t length)>;

void SetLogger(Logger logger);

// printf-style; at most 4095 characters reach the logger, and without one nothing is formatted.
void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace Vespra
