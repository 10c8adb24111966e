#pragma once

#include <functional>

namespace zubo::game {
class IAsyncLoader;
}

namespace zubo::render {

// Runs the work as a task on the loader's thread and returns once it has run there; false, with
// the work not run, when the loader's worker does not run.
bool RunOnLoaderThread(game::IAsyncLoader& loader, const std::function<void()>& work);

// Has the OpenGL device run its loader-context work as a task on the asynchronous loader's thread and
// wait for it, so that the loader thread gets a context sharing the main one. Null uninstalls.
void InstallLoaderContextRunner(game::IAsyncLoader* loader);

}  // namespace zubo::render
