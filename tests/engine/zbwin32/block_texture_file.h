#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/terrain/block_texels.h"
#include "tests/support/x_display.h"

namespace zubo::testing {

inline constexpr int kBlockTextureSide = 64;

// A 64 x 64 texture of 16-texel blocks in colours the ground references tell apart: its raw RGBA in the
// scratch folder (returned, for numpy) and the picture ImageMagick's convert makes of it.
inline std::string WriteBlockTexture(const std::filesystem::path& scratch, const std::filesystem::path& picture) {
    const std::vector<uint8_t> texels = terrain::testing::BlockTexels(kBlockTextureSide);
    const std::string raw = (scratch / "ground.rgba").string();
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(texels.data()), static_cast<std::streamsize>(texels.size()));
    std::filesystem::create_directories(picture.parent_path());
    ProgramOutput({"convert", "-size", "64x64", "-depth", "8", "rgba:" + raw, picture.string()});
    return raw;
}

}  // namespace zubo::testing
