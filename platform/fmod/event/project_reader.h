#pragma once

#include <cstddef>
#include <memory>

#include "platform/fmod/byte_source.h"
#include "platform/fmod/event/project_model.h"

namespace fmodstandin {

// Limits of what one project file may hold, so a small file never makes a large project.
inline constexpr size_t kMaxProjectBytes = 4u << 20;
inline constexpr int kMaxGroupDepth = 16;
inline constexpr size_t kMaxProjectEvents = 65536;
inline constexpr size_t kMaxNameLength = 255;

// Reads a project file; null (FMOD_ERR_FORMAT in *result) for a file that is not a well-formed
// project, exceeds the limits or names something twice.
std::unique_ptr<ProjectModel> ReadProject(ByteSource& source, FMOD_RESULT* result);

}  // namespace fmodstandin
