#pragma once

namespace zubo::python {

// Puts the importer of the game's script file system (i_script_files.h) at the end of
// sys.meta_path. It serves every sys.path entry (and package path) that is the script root or
// lies below it: "<entry>/<name>/__init__.py", "__init__.pyc", "<name>.py", "<name>.pyc", in
// that order; compiled files must carry our header. Other entries are left to the
// interpreter's own importer. False with a script exception set when it cannot be installed.
bool InstallScriptImporter(const char* scriptRoot);

}  // namespace zubo::python
