#include "engine/game/res_list_file_reader.h"

#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"

namespace zubo::game {

bool ResListFileReader::ReadAll(const std::string& path, std::string& text) {
    IFile* file = res.Open(path.c_str(), false);
    if (file == nullptr)
        return false;
    text.assign(file->GetSize(), '\0');
    uint32_t read = text.empty() ? 0 : file->Read(text.data(), static_cast<uint32_t>(text.size()));
    file->Release();
    text.resize(read);
    return true;
}

}  // namespace zubo::game
