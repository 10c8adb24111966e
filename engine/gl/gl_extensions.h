#pragma once

#include <string_view>
#include <vector>

#include "engine/gl/gl_features.h"
#include "engine/gl/gl_interface.h"

namespace zubo::gl {

struct GLEntryPoints;

// The names of an extension string; null reads as empty, runs of spaces and tabs separate.
std::vector<std::string_view> SplitExtensionNames(const char* extensions);

// Logs every name and runs the loader of each name the table knows, in string order.
void LoadGLExtensions(const char* extensions, GLGetProcAddress getProcAddress, GLEntryPoints* table,
                      GLFeatures* features);

}  // namespace zubo::gl
