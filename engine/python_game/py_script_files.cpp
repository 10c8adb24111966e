/*
 * Loads whole script files for the interpreter through a file system that is only borrowed; the
 * one opened file is released before the read result is judged.
 */
#include "engine/python_game/py_script_files.h"

#include "engine/game/i_file.h"
#include "engine/game/i_file_system.h"

namespace zubo::pyclient {

bool PyScriptFiles::FindFile(const char* path) { return files != nullptr && path != nullptr && files->Exists(path); }

bool PyScriptFiles::ReadFile(const char* path, std::string& content) {
    if (files == nullptr || path == nullptr)
        return false;
    game::IFile* file = files->Open(path, false);
    if (file == nullptr)
        return false;
    const uint32_t size = file->GetSize();
    content.assign(size, '\0');
    uint32_t done = 0;
    // Read may deliver less than asked, so each pass goes on at done; zero bytes ends the loop,
    // which could otherwise spin.
    while (done < size) {
        uint32_t got = file->Read(content.data() + done, size - done);
        if (got == 0)
            break;
        done += got;
    }
    file->Release();
    // A short read would hand the interpreter a cut script.
    if (done != size) {
        content.clear();
        return false;
    }
    return true;
}

}  // namespace zubo::pyclient
