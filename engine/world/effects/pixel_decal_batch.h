#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

// The unit cube a pixel decal draws: eight corners and twelve triangles.
inline constexpr uint32_t kDecalCubeVertices = 8;
inline constexpr uint32_t kDecalCubeIndices = 36;
// One shared pool serves a group of at most this many decals.
inline constexpr uint32_t kMergedDecalsPerDraw = 1000;
extern const std::array<Vector3, kDecalCubeVertices> kDecalCubeCorners;
extern const std::array<uint16_t, kDecalCubeIndices> kDecalCubeTriangles;

// Orders the groups of like pixel decals: the texture's identity hashed, low four bits cleared, plus the
// blend mode. Only the texture and blend mode themselves say which decals are alike.
uint32_t PixelDecalBatchKey(const render::ITexture* texture, int32_t blendMode);

// What one decal of a merged group puts in its eight vertices.
struct MergedDecalInput {
    Matrix world;
    std::array<float, 4> uvRect{0, 1, 0, 1};  // uMin, uMax, vMin, vMax
    std::array<float, 4> color{1, 1, 1, 1};
};

// A merged decal vertex: world position, the decal's local Y axis, its texture rectangle, the four rows of
// its inverse world matrix and its color, so that no per-decal constants are set.
struct MergedDecalVertex {
    float position[3];
    float direction[3];
    float uvRect[4];
    float inverse[16];
    float color[4];
};
static_assert(sizeof(MergedDecalVertex) == 120);

// Eight vertices and thirty-six indices per decal, into room for decals.size() of each; indices count from
// the first vertex written.
void BuildMergedDecalVertices(std::span<const MergedDecalInput> decals, MergedDecalVertex* vertices, uint16_t* indices);

// The frame's pixel decals collected into groups of one texture and one blend mode, ordered by batch key.
// Decals whose keys collide stay apart. T is the decal as the drawing sees it. A group drawn this frame
// keeps its storage for the next one; a group left empty for a frame goes.
template <typename T>
class PixelDecalGroups {
public:
    struct Likeness {
        uint32_t key = 0;
        const render::ITexture* texture = nullptr;
        int32_t blendMode = 0;
        bool operator<(const Likeness& b) const {
            return std::tie(key, texture, blendMode) < std::tie(b.key, b.texture, b.blendMode);
        }
    };

    void Add(T decal, const render::ITexture* texture, int32_t blendMode) {
        std::vector<T>& decals = groups[{PixelDecalBatchKey(texture, blendMode), texture, blendMode}];
        if (decals.empty())
            ++filled;
        decals.push_back(decal);
    }
    // Calls draw(span of at most kMergedDecalsPerDraw like decals) for each group in key order, then empties.
    // A group past that many keeps drawing in further spans; a frame where that begins says so once.
    template <typename Draw>
    void DrawAll(Draw&& draw) {
        bool overfull = false;
        for (const auto& [likeness, decals] : groups)
            overfull = overfull || decals.size() > kMergedDecalsPerDraw;
        if (overfull && !wasOverfull)
            common::LogWarning("decal of same type out of range---%d", static_cast<int>(kMergedDecalsPerDraw));
        wasOverfull = overfull;
        for (auto it = groups.begin(); it != groups.end();) {
            std::vector<T>& decals = it->second;
            if (decals.empty()) {
                it = groups.erase(it);
                continue;
            }
            for (size_t first = 0; first < decals.size(); first += kMergedDecalsPerDraw) {
                const size_t count = std::min<size_t>(kMergedDecalsPerDraw, decals.size() - first);
                draw(std::span<const T>(decals.data() + first, count));
            }
            decals.clear();
            ++it;
        }
        filled = 0;
    }
    // The groups that hold decals.
    size_t GetGroupCount() const { return filled; }

private:
    std::map<Likeness, std::vector<T>> groups;
    size_t filled = 0;
    bool wasOverfull = false;
};

}  // namespace zubo::world
