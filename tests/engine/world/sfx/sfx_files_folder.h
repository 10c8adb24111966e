#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world::testing {

// A resource folder of small effect descriptions, published as the resource file system while it lives:
// "fx/plain.sfx" has two dummies, "fx/fallback.sfx" one and loops, "fx/refused.sfx" and
// "fx/refused_too.sfx" a member of a kind that has no creator, and "fx/bad.sfx" does not parse. Tests add their own
// files.
class SfxFilesFolder {
public:
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Copy(const std::string& from, const std::string& name) {
        const std::filesystem::path path = folder.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing);
    }
    // The name as the resource file system normalises it.
    std::string Normalised(const char* name) {
        std::string out;
        files.resFiles.NormalizePath(out, name);
        return out;
    }

    zubo::testing::ScratchFolder folder{"sfx_files"};

private:
    bool Seed() {
        Write("fx/plain.sfx", "<Effect Name=\"root\"><Dummy Name=\"a\"/><Dummy Name=\"b\"/></Effect>");
        Write("fx/fallback.sfx", "<Effect Name=\"root\" Loop=\"true\"><Dummy Name=\"fallback member\"/></Effect>");
        Write("fx/refused.sfx", "<Effect Name=\"root\"><GpuParticle Name=\"light\"/></Effect>");
        Write("fx/refused_too.sfx", "<Effect Name=\"root\"><GpuParticle Name=\"light\"/></Effect>");
        Write("fx/bad.sfx", "not a document <");
        return true;
    }

    bool seeded = Seed();

public:
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
};

}  // namespace zubo::world::testing
