#pragma once

namespace zubo::gl {

// Puts wrappers into the entry-point table that keep each context's binding record and skip buffer
// binds that change nothing; false puts the saved entries back. Called while no other thread uses GL.
void EnableGLStateCache(bool enable);
bool IsGLStateCacheEnabled();
// Reads the calling thread's current context's bindings from GL into its record.
void SyncGLStateCache();

}  // namespace zubo::gl
