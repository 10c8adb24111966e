#pragma once

#include <string>

namespace zubo::python {

// The game's script file system as the host reads it. Paths are relative to the script root
// with '/' separators ("redirect.zbs", "lib/os.py", "ui/__init__.pyc"); the game adapts its
// "IScriptFileSystem_1.3" to this and installs it before the host starts the interpreter.
class IScriptFiles {
public:
    virtual ~IScriptFiles() = default;
    virtual bool FindFile(const char* path) = 0;
    // The whole content; false when the file cannot be opened.
    virtual bool ReadFile(const char* path, std::string& content) = 0;
};

// Null until the game installs its file system; the host then finds no script file.
void SetScriptFiles(IScriptFiles* files);
IScriptFiles* GetScriptFiles();

}  // namespace zubo::python
