/*
 * Tests Cube, which treats six surfaces as one level of a cube map and passes each operation on to
 * its faces. MakeFaces gives every face its own fill value, so a result can be traced back to the
 * face it came from. Size queries are answered from face 0, while conversions and relabelling
 * depend on all six faces.
 */
#include "engine/zbimage/cube.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

Cube::Faces MakeFaces(unsigned size) {
    Cube::Faces faces;
    for (unsigned i = 0; i < 6; ++i) {
        // Face i is filled with i x 10, so the first byte runs from 0 to 50. Halving a uniform
        // face keeps that value, which lets the level test recognise each face.
        faces[i] = std::make_shared<Surface>(
            testing::MakeSurface(P::A8R8G8B8, size, size, std::vector<uint8_t>(size * size * 4, uint8_t(i * 10))));
    }
    return faces;
}

TEST(CubeTest, CreateNeedsSixFaces) {
    testing::RecordingSink sink;
    Cube::Faces faces = MakeFaces(4);
    faces[3] = nullptr;
    EXPECT_EQ(Cube::Create(faces), nullptr);
    EXPECT_EQ(sink.errors, std::vector<std::string>{"Cube must be created with six non-null surface"});
    EXPECT_NE(Cube::Create(MakeFaces(4)), nullptr);
}

TEST(CubeTest, AnswersFromFaceZero) {
    Cube::Faces faces = MakeFaces(4);
    // Face 2 is 2 x 2 among 4 x 4 faces. Create accepts this, so equal face sizes are not
    // something a Cube guarantees.
    faces[2] = std::make_shared<Surface>(testing::MakeSurface(P::A8R8G8B8, 2, 2, std::vector<uint8_t>(16)));
    const auto cube = Cube::Create(faces);
    EXPECT_EQ(cube->GetSurfaceCount(), 6u);
    EXPECT_EQ(cube->GetDepth(), 1u);
    EXPECT_EQ(cube->GetType(), kMipmapCube);
    EXPECT_EQ(cube->GetWidth(), 4u);
    EXPECT_EQ(cube->GetHeight(), 4u);
    EXPECT_EQ(cube->GetSurface(5), faces[5]);
    EXPECT_EQ(cube->GetSurface(6), nullptr);
    EXPECT_EQ(cube->AllocateNextLevel(), nullptr);
    EXPECT_FALSE(cube->FlipDepth());
}

TEST(CubeTest, NextLevelsHalveEveryFace) {
    const auto cube = Cube::Create(MakeFaces(4));
    const auto next = cube->CreateNextLevel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetType(), kMipmapCube);
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(next->GetSurface(i)->GetWidth(), 2u);
        EXPECT_EQ(next->GetSurface(i)->GetData()->GetData()[0], i * 10);
    }
    EXPECT_TRUE(cube->ShrinkInPlace());
    EXPECT_EQ(cube->GetWidth(), 2u);

    // A 1 x 1 face has no smaller level. The failed shrink has to leave the old surfaces in place,
    // hence the pointer comparison.
    const auto tiny = Cube::Create(MakeFaces(1));
    const auto before = tiny->GetSurface(0);
    EXPECT_EQ(tiny->CreateNextLevel(), nullptr);
    EXPECT_FALSE(tiny->ShrinkInPlace());
    EXPECT_EQ(tiny->GetSurface(0), before);
}

TEST(CubeTest, EveryFaceIsAskedAndAllMustAgree) {
    Cube::Faces faces;
    for (unsigned i = 0; i < 5; ++i) {
        faces[i] = std::make_shared<Surface>(testing::MakeSurface(P::DXT1, 4, 4, std::vector<uint8_t>(8)));
    }
    faces[5] = std::make_shared<Surface>(testing::MakeSurface(P::A8R8G8B8, 4, 4, std::vector<uint8_t>(64)));
    const auto cube = Cube::Create(faces);
    // Faces 0 to 4 relabel as DXT1_A1; face 5 cannot be converted to it, so there is no converted cube.
    EXPECT_EQ(cube->Convert(P::DXT1_A1), nullptr);
    EXPECT_NE(cube->Convert(P::A8B8G8R8), nullptr);
    // Relabelling reaches every face even after the first ones refused.
    EXPECT_FALSE(cube->SetPixelFormat(P::s_A8R8G8B8));
    EXPECT_EQ(cube->GetSurface(0)->GetData()->GetPixelFormat(), P::DXT1);
    EXPECT_EQ(cube->GetSurface(5)->GetData()->GetPixelFormat(), P::s_A8R8G8B8);
    EXPECT_FALSE(cube->FlipVertical());
    // Size 3 grows to 4 and reports true. Size 4 needs no change and reports false, so false is
    // not an error here.
    const auto odd = Cube::Create(MakeFaces(3));
    EXPECT_TRUE(odd->MakePowerOfTwo());
    EXPECT_EQ(odd->GetSurface(5)->GetWidth(), 4u);
    EXPECT_FALSE(Cube::Create(MakeFaces(4))->MakePowerOfTwo());
}

}  // namespace
}  // namespace zubo::image
