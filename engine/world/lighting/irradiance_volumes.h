#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::render {
class IRenderer;
class ITexture;
}  // namespace zubo::render

namespace zubo::world {

// The irradiance volume textures as the renderer samples them.
class IIrradianceVolumes {
public:
    virtual ~IIrradianceVolumes() = default;
    // The red, green and blue coefficient textures; each may be null.
    virtual void GetTextures(render::ITexture*& red, render::ITexture*& green, render::ITexture*& blue) = 0;
    // World coordinates times the scale are the texture coordinates of the wrapped window.
    virtual void GetTexCoordScale(Vector3& out) = 0;
};

// A scene's light probes of first-order spherical harmonics ("vol_gi.iv"): sparse blocks of 32 cells
// a side in a packed octree, or a dense grid of an older file, and the 32 x 32 x 32 window of cells
// about the camera that goes to three volume textures, addressed with wrap-around so that moving the
// window only moves the coordinates. Cells are (x, z, y). Main thread.
class IrradianceVolumes final : public IIrradianceVolumes {
public:
    static constexpr int32_t kWindow = 32;
    static constexpr uint32_t kWindowCells = 32 * 32 * 32;
    static constexpr float kDefaultInverseCellSize = 0.0666667f;
    static constexpr uint32_t kNeutralProbe = 0x80808080;
    // An older file's probes may cover at most this many cells each, on average: a grid that would
    // fill more is refused, so that a small file never costs unbounded time or memory.
    static constexpr uint64_t kMaxCellsPerGridProbe = 64;
    // The window is computed on every tenth update.
    static constexpr uint32_t kUpdatePeriod = 10;

    using Cell = std::array<int32_t, 3>;
    // The lookup's memory of the blocks and nodes it last went through.
    struct LookupCache {
        Cell key32{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
        Cell key16{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
        Cell key4{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
        uint32_t node16 = 0;
        uint32_t node4 = 0;
        uint32_t firstNode = 0;
        uint32_t probeBase = 0;
        // A block of an older file: its build octree.
        const void* grid = nullptr;
    };

    // Without a renderer no textures are made and the window is not uploaded.
    explicit IrradianceVolumes(render::IRenderer* renderer);
    ~IrradianceVolumes() override;

    // The whole file in memory; false (logged) for a wrong version or a damaged file, which adds nothing.
    bool Load(const uint8_t* bytes, size_t size);
    // Through the resource file system; false when it cannot be read.
    bool LoadFile(const char* path);

    void GetTextures(render::ITexture*& red, render::ITexture*& green, render::ITexture*& blue) override;
    void GetTexCoordScale(Vector3& out) override;
    float GetInverseCellSize() const { return inverseCellSize; }
    Cell CellOf(const Vector3& point) const;
    // The probe index of a cell; 0 outside every block.
    uint32_t Lookup(const Cell& cell, LookupCache& cache) const;
    // The red, green and blue values of a probe.
    std::array<uint32_t, 3> GetProbe(uint32_t index) const;
    size_t GetProbeCount() const { return red.size(); }

    void SetWindowCenter(const Vector3& center) { windowCenter = center; }
    // Counts the calls process-wide and refreshes the window on every tenth.
    void UpdateWindow();
    // Fills the window about its centre and uploads it when the textures have storage.
    void RefreshWindow();
    // The window's values: red, green, blue, each 32768 values at (y x 32 + z) x 32 + x.
    const uint32_t* GetWindow() const;
    // The cell coordinate that each slot of an axis (x, z, y) holds.
    const std::array<int32_t, kWindow>& GetSlotCoordinates(int axis) const { return slots[axis]; }

private:
    struct GridLeaf;
    struct GridMid;
    struct GridRoot;
    struct PackedBlock {
        uint32_t firstNode = 0;
        uint32_t probeBase = 0;
    };

    void MakeTextures();
    bool LoadBlocks(const uint8_t* bytes, size_t size);
    bool LoadGrid(const uint8_t* bytes, size_t size);
    void PushProbe(uint32_t r, uint32_t g, uint32_t b);
    uint32_t LookupGrid(const GridRoot& root, const Cell& cell) const;
    void Upload();

    render::IRenderer* renderer;
    bool started = false;
    float inverseCellSize = kDefaultInverseCellSize;
    std::vector<uint32_t> red;
    std::vector<uint32_t> green;
    std::vector<uint32_t> blue;
    // Nodes of 136 bytes: a 64-bit child mask (two little-endian words) and 64 16-bit entries.
    std::vector<uint8_t> nodes;
    std::map<Cell, PackedBlock> packed;
    std::map<Cell, std::unique_ptr<GridRoot>> grid;
    Vector3 windowCenter;
    std::array<render::ITexture*, 3> textures{};
    std::array<std::array<int32_t, kWindow>, 3> slots{};
    // The three parts of the window, shared with the volume surfaces handed to the textures.
    std::shared_ptr<uint8_t> window;
};

}  // namespace zubo::world
