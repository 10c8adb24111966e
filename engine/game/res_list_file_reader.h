#pragma once

#include <string>

#include "engine/filesystem/zpk_file_list.h"

namespace zubo::game {

class IResFileSystem;

// Reads the list of every packed file through the resource file system.
class ResListFileReader final : public filesystem::ZBListFileReader {
public:
    explicit ResListFileReader(IResFileSystem& res) : res(res) {}

    bool ReadAll(const std::string& path, std::string& text) override;

private:
    IResFileSystem& res;
};

}  // namespace zubo::game
