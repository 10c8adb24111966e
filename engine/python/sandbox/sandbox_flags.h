#pragma once

namespace zubo::python {

// The sandbox's two process-wide switches. While calls are not allowed, protected functions,
// variables, containers and imports refuse; while instances are tracked, object cleaners log and
// follow every instance of their classes. Both start off.
bool SandboxCallsAllowed();
void SetSandboxCallsAllowed(bool allowed);
bool SandboxTracksInstances();
void SetSandboxTracksInstances(bool track);

}  // namespace zubo::python
