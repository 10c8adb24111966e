#pragma once

namespace zubo::python {
class IPython;
}

namespace zubo::client {

// Writes the calling thread's script call stack to the file, innermost frame first, one
// "file(line): function" line per frame. Only a thread that holds the interpreter lock has frames
// that stand still: on any other thread, without a started script host or without a running
// script nothing is written (false). For the crash path: it reads the frames without taking the
// interpreter's lock or any other, and allocates nothing.
bool WriteScriptStackFile(python::IPython* python, const char* systemPath);

}  // namespace zubo::client
