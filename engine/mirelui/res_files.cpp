/*
 * Reads named resources through the engine's published file system, treating an absent file system
 * or an empty name as a file that does not exist.
 */
#include "engine/mirelui/res_files.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"

namespace zubo::mirelui {

game::IResFileSystem* ResFiles() { return GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem); }

bool ResFileExists(const std::string& name) {
    game::IResFileSystem* files = ResFiles();
    return files != nullptr && !name.empty() && files->Exists(name.c_str());
}

bool ReadResFile(const std::string& name, std::vector<uint8_t>* bytes) {
    game::IResFileSystem* files = ResFiles();
    game::IFile* file = files != nullptr && !name.empty() ? files->Open(name.c_str(), false) : nullptr;
    if (file == nullptr) {
        return false;
    }
    bytes->resize(file->GetSize());
    // The buffer is cut to the count actually read, so a short read leaves no zero-filled tail. An
    // empty file skips the read and still returns true, with no bytes.
    const uint32_t read = bytes->empty() ? 0 : file->Read(bytes->data(), static_cast<uint32_t>(bytes->size()));
    bytes->resize(read);
    file->Release();
    return true;
}

}  // namespace zubo::mirelui
