// What the terrain pixel suites share: the chunks' triangles and the run of flat_block_reference.py, and the
// frame's comparison with its picture.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/terrain/chunk_lod.h"
#include "tests/engine/terrain/block_texels.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"

namespace zubo::terrain::testing {

// The simple technique's files and the block texture "terrain/ground.png" of side x side texels; the path of
// the texels' raw file, empty on failure.
inline std::string ServeGroundFiles(render::material_test::ResFolder& res, int side) {
    world::ServeSampleFiles(
        res, "common/shader",
        {"simpletech.zfx", "simpletech_sp.zfx", "simpletech_gl.vs", "simpletech_gl.ps", "macro_const.xml"});
    return world::ServeTexture(res, "terrain/ground.png", BlockTexels(side), side, side, "");
}

// The "triangle" lines of the triangles the chunk's index list emits, placed at `at`, each line ending in
// `suffix` (" 1": drawn with the baked texture).
inline void WriteChunkTriangles(std::ostream& out, const ChunkLod& chunk, const Vector3& at,
                                const std::string& suffix = "") {
    const std::vector<uint16_t>& list = chunk.GetIndices();
    const std::vector<float>& positions = chunk.GetData().GetPositions();
    for (size_t t = 0; t + 2 < list.size(); t += 3) {
        std::vector<float> values;
        for (size_t k = 0; k < 3; ++k) {
            const float* p = &positions[size_t{3} * list[t + k]];
            values.insert(values.end(), {p[0] + at.x, p[1] + at.y, p[2] + at.z});
        }
        std::string line = world::Line("triangle", values.data(), values.size());
        out << line.insert(line.size() - 1, suffix);
    }
}

// The "watertriangle" lines of the chunk's water list over the flat water grid (cells of `cell`), at its level.
inline void WriteWaterTriangles(std::ostream& out, const ChunkLod& chunk, const Vector3& at, float cell) {
    const std::vector<uint16_t>& list = chunk.GetWaterIndices();
    const int32_t b = chunk.GetData().GetGridSize();
    const float level = chunk.GetData().GetWater()->level;
    for (size_t t = 0; t + 2 < list.size(); t += 3) {
        std::vector<float> values;
        for (size_t k = 0; k < 3; ++k) {
            const int32_t i = list[t + k] % (b + 1);
            const int32_t j = list[t + k] / (b + 1);
            values.insert(values.end(), {static_cast<float>(i - b / 2) * cell + at.x, level + at.y,
                                         static_cast<float>(j - b / 2) * cell + at.z});
        }
        out << world::Line("watertriangle", values.data(), values.size());
    }
}

// flat_block_reference.py's picture of the inputs file, into the named file and back.
inline std::vector<float> RunFlatBlockReference(const std::string& inputs, const std::string& expected) {
    const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_TERRAIN_GL_TESTS "/flat_block_reference.py " +
                                inputs + " " + expected;
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<float> reference(size_t{4} * world::kWidth * world::kHeight);
    std::ifstream in(expected, std::ios::binary);
    in.read(reinterpret_cast<char*>(reference.data()), static_cast<std::streamsize>(reference.size() * sizeof(float)));
    EXPECT_TRUE(in.good());
    return reference;
}

// Pixels numpy is sure of, how many the ground covers and how many channels are more than four levels off.
struct BlockComparison {
    int compared = 0;
    int covered = 0;
    int wrong = 0;
};
inline BlockComparison CompareWithBlockPicture(const std::vector<uint8_t>& pixels, const std::vector<float>& reference,
                                               const float (&background)[3]) {
    BlockComparison result;
    for (size_t i = 0; i < reference.size(); i += 4) {
        if (reference[i + 3] == 0.0f)
            continue;
        ++result.compared;
        result.covered += std::abs(reference[i] - background[0]) + std::abs(reference[i + 2] - background[2]) > 2.0f;
        for (int c = 0; c < 3; ++c)
            result.wrong += std::abs(static_cast<float>(pixels[i + c]) - reference[i + c]) > 4.0f ? 1 : 0;
    }
    return result;
}

}  // namespace zubo::terrain::testing
