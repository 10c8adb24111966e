/*
 * Reads whole files through the published resource file system into a byte vector or a string, and
 * builds the names of files that lie beside another.
 */
#include "engine/material/res_file_bytes.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"

namespace zubo::render {
namespace {

template <typename Bytes>
bool Read(const std::string& name, Bytes& bytes) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = files != nullptr ? files->Open(name.c_str(), false) : nullptr;
    if (file == nullptr) {
        return false;
    }
    const uint8_t* data = file->GetBuffer();
    if (data != nullptr) {
        bytes.assign(data, data + file->GetSize());
    } else {
        // A file that opens but has no buffer counts as empty, and the read still succeeds.
        bytes.clear();
    }
    file->Release();
    return true;
}

}  // namespace

bool ReadResFile(const std::string& name, std::vector<uint8_t>& bytes) { return Read(name, bytes); }

bool ReadResFile(const std::string& name, std::string& text) { return Read(name, text); }

std::string CompanionFileName(const std::string& name, const std::string& tail) {
    const size_t point = name.rfind('.');
    const size_t slash = name.find_last_of("\\/");
    // A point before the last slash belongs to a folder: "a.b/c" keeps its whole name, while
    // "a/b.fx" with ".ues" gives "a/b.ues".
    const bool hasExtension = point != std::string::npos && (slash == std::string::npos || point > slash);
    return (hasExtension ? name.substr(0, point) : name) + tail;
}

}  // namespace zubo::render
