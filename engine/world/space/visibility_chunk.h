#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <memory>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::game {
class IFile;
}

namespace zubo::world {

class VisibilityData;

// The precomputed visibility of one terrain chunk (one ".vis" file): a grid of N x N cells, each with a
// stack of height layers, every layer a row of one bit per object id. Read on a loader thread by its
// loading task, then owned by the scene's VisibilityData on the main thread.
class VisibilityChunk {
public:
    static constexpr uint32_t kVersion = 3;

    struct Layer {
        float height = 0.0f;
        const uint8_t* row = nullptr;
    };

    VisibilityChunk(int32_t row, int32_t col) : row(row), col(col) {}
    VisibilityChunk(const VisibilityChunk&) = delete;
    VisibilityChunk& operator=(const VisibilityChunk&) = delete;

    // Loader thread. False (logged) for a damaged file: a table past its end, an extra layer of a cell
    // outside the grid, or rows that do not add up to the rows block.
    bool Read(game::IFile& file);
    bool Read(const uint8_t* data, size_t size);

    int32_t GetRow() const { return row; }
    int32_t GetCol() const { return col; }
    uint32_t GetGridSize() const { return gridSize; }
    uint32_t GetRowBytes() const { return rowBytes; }
    // -1 for an id the chunk does not know.
    int32_t BitOf(uint32_t id) const;
    const std::vector<Layer>& GetLayers(size_t cell) const { return cells[cell]; }

    const Vector3& GetOffset() const { return offset; }
    void SetOffset(const Vector3& value) { offset = value; }
    float GetCellSize() const { return cellSize; }
    VisibilityData* GetOwner() const { return owner; }
    void SetOwner(VisibilityData* data, float chunkSize);

    // The view's choice of rows for the camera; null when none.
    const uint8_t* currentRow = nullptr;
    const uint8_t* secondRow = nullptr;

private:
    bool Fail(int32_t code);

    int32_t row;
    int32_t col;
    uint32_t gridSize = 0;
    uint32_t rowBytes = 0;
    // Bit positions by object id in pages of 256 ids, made as ids arrive: a table lookup per object with
    // memory after the ids the file names.
    using IdPage = std::array<int32_t, 256>;
    std::array<std::unique_ptr<IdPage>, 256> ids;
    std::vector<std::vector<Layer>> cells;
    std::vector<uint8_t> rows;
    float cellSize = 0.0f;
    Vector3 offset{0.0f, 0.0f, 0.0f};
    VisibilityData* owner = nullptr;
};

}  // namespace zubo::world
