#pragma once

#include <array>
#include <memory>

#include "engine/zbimage/mipmap.h"

namespace zubo::image {

// One mip level of a cube map: six faces in the order +X, -X, +Y, -Y, +Z, -Z. Nothing checks that the faces agree
// in size or format.
class Cube : public Mipmap {
public:
    using Faces = std::array<std::shared_ptr<Surface>, 6>;

    // Empty, with a message, unless all six faces are given.
    static std::shared_ptr<Cube> Create(const Faces& faces);

    explicit Cube(const Faces& faces);

    uint32_t GetDepth() const override { return 1; }
    // Empty past face 5.
    std::shared_ptr<Surface> GetSurface(unsigned index) const override;
    uint32_t GetSurfaceCount() const override { return 6; }
    // All faces or none: false, with no face changed, when any face cannot give its next level.
    bool ShrinkInPlace() override;
    std::shared_ptr<Mipmap> CreateNextLevel() const override;
    std::shared_ptr<Mipmap> AllocateNextLevel() const override { return nullptr; }
    // These ask every face, also after one has refused, and answer whether all agreed.
    bool FlipVertical() override;
    bool FlipHorizontal() override;
    bool SetPixelFormat(const PixelFormat& format) override;
    uint32_t GetType() const override { return kMipmapCube; }
    bool MakePowerOfTwo() override;
    std::shared_ptr<Mipmap> Convert(const PixelFormat& target) const override;

private:
    // Every present face's next level; false when any gives none.
    bool NextFaces(Faces* next) const;

    Faces faces;
};

}  // namespace zubo::image
