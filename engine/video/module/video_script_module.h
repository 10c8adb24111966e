#pragma once

namespace zubo::python {
class IPython;
}

namespace zubo::video {

// Creates the script module `video` with its type `videoplayer`; false, with the script exception
// set when there is one, when the script host was not found at start or the type cannot be readied.
bool CreateVideoScriptModule(python::IPython* host);

}  // namespace zubo::video
