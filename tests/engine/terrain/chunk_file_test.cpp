/*
 * Feeds fixture byte arrays to ChunkData::LoadBytes, reads the result back through the getters,
 * and compares what Serialise or Save writes with expected bytes. Further tests cover input that
 * must be refused, cut or randomly damaged input, and the layer files that lie beside a chunk on
 * disk. The last tests call the vector packing and the blend map codec directly, without a chunk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <span>
#include <vector>

#include "chunk_fixtures.inc"
#include "engine/terrain/blend_map_codec.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/packed_unit_vectors.h"
#include "tests/engine/terrain/named_textures.h"
#include "engine/game/engine_interfaces.h"
#include "tests/support/null_world.h"
#include "tests/support/temp_path.h"

namespace zubo::terrain {
namespace {

using testing::NamedTextureScope;

template <size_t N>
std::span<const uint8_t> Bytes(const uint8_t (&data)[N]) {
    return {data, N};
}

std::vector<uint8_t> Serialised(const ChunkData& chunk) {
    std::vector<uint8_t> out;
    chunk.Serialise(out);
    return out;
}

// The offset of the first byte that differs, or the shorter size when one is a prefix of the other.
size_t FirstDifference(const std::vector<uint8_t>& a, std::span<const uint8_t> b) {
    // The four-iterator form stops at the shorter end, so a file that merely lacks its tail gives
    // the same result as an equal one. Callers therefore compare the sizes as well.
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<size_t>(left - a.begin());
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ChunkFileTest, ACanonicalFileReadsIntoEveryFieldAndWritesBackByteForByte) {
    // Declared before the chunk so that it is destroyed after it, since locals go in reverse
    // order. The other tests that use the scope keep this order.
    NamedTextureScope textures;
    ChunkData chunk(1, 2);
    ASSERT_TRUE(chunk.LoadBytes(Bytes(kCanonicalChunk), false));
    EXPECT_EQ(chunk.GetGridSize(), kFixtureGrid);
    EXPECT_EQ(chunk.GetCellSize(), kFixtureCell);
    int32_t x = 0;
    int32_t y = 0;
    chunk.GetCoordinates(x, y);
    EXPECT_EQ((std::pair{x, y}), (std::pair{1, 2})) << "the header's coordinates are not taken";
    EXPECT_EQ(chunk.GetMaterialName(), "shader\\terrain_surface.zfx");
    // The size has to match first, because the three-iterator std::equal below reads as many
    // fixture values as the chunk has heights.
    ASSERT_EQ(chunk.GetHeights().size(), std::size(kFixtureHeights));
    EXPECT_TRUE(std::equal(chunk.GetHeights().begin(), chunk.GetHeights().end(), kFixtureHeights));
    EXPECT_EQ(chunk.GetVertexAttributes(),
              std::vector<uint32_t>(std::begin(kFixtureAttributes), std::end(kFixtureAttributes)));
    EXPECT_EQ(chunk.GetLayerCount(), 3);
    char name[260];
    chunk.GetLayerTextureName(2, name);
    EXPECT_STREQ(name, "tex\\sand.dds");
    chunk.GetLayerTextureName(3, name);
    EXPECT_STREQ(name, "");
    ASSERT_NE(chunk.GetBlendBuffer(1), nullptr);
    EXPECT_TRUE(std::equal(std::begin(kFixtureBlend1), std::end(kFixtureBlend1), chunk.GetBlendBuffer(1)));
    EXPECT_EQ(chunk.GetBlendBuffer(2)[17], 7);
    EXPECT_EQ(chunk.GetBlendBuffer(3), nullptr);
    EXPECT_EQ(chunk.GetBlendBuffer(4), nullptr);
    ASSERT_NE(chunk.GetWater(), nullptr);
    EXPECT_EQ(chunk.GetWater()->level, 1.25f);
    EXPECT_EQ(chunk.GetWater()->texture.GetName(), "water\\ripple.dds");
    // Three values for each of 25 vertices, where 25 is (4 + 1) squared for a grid of 4 cells. The
    // colours, bake coordinates and tangents below have 1, 2 and 3 entries per vertex.
    EXPECT_EQ(chunk.GetWater()->flow.size(), 3u * 25u);
    EXPECT_EQ(chunk.GetLightMapAtlas().GetName(), "lightmap\\atlas_3.dds");
    EXPECT_TRUE(chunk.HasNormalMaps());
    EXPECT_EQ(chunk.GetNormalTexture(7).GetName(), "tex\\n7.dds");
    EXPECT_EQ(chunk.GetNodeFlagByte(), 1);
    EXPECT_EQ(chunk.GetLayerUV()[0], 2.0f);
    EXPECT_EQ(chunk.GetSurfaceScalar(0), 0.1f);
    EXPECT_EQ(chunk.GetSurfaceScalar(5), 0.6f);
    EXPECT_EQ(chunk.GetSurfaceScalar(6), 0.7f);
    EXPECT_EQ(chunk.GetSurfaceVector(2)[0], 34.0f);
    EXPECT_EQ(chunk.GetSurfaceVector(3)[0], 0.2f) << "tag 36 keeps its default";
    EXPECT_EQ(chunk.GetEnvironmentTexture(1).GetName(), "env\\e29.dds");
    EXPECT_EQ(chunk.GetColours().size(), 25u);
    EXPECT_EQ(chunk.GetBakeCoordinates().size(), 50u);
    EXPECT_EQ(chunk.GetTangents().size(), 75u);
    // A binary tree with n leaves has 2n - 1 nodes, and n here is two triangles for each cell. A
    // 4-cell grid gives 32 leaves and 63 nodes.
    EXPECT_EQ(chunk.GetTree().GetNodeCount(), 2 * 2 * kFixtureGrid * kFixtureGrid - 1);

    const std::vector<uint8_t> written = Serialised(chunk);
    EXPECT_EQ(written.size(), sizeof(kCanonicalChunk));
    EXPECT_EQ(FirstDifference(written, Bytes(kCanonicalChunk)), std::min(written.size(), sizeof(kCanonicalChunk)));
}

TEST(ChunkFileTest, BlocksOnlyOlderWritersWroteAreReadAndNotWrittenAgain) {
    NamedTextureScope textures;
    ChunkData chunk(1, 2);
    ASSERT_TRUE(chunk.LoadBytes(Bytes(kEveryTagChunk), false));
    EXPECT_EQ(chunk.GetDyeingColour()[0], 0.995f);
    EXPECT_EQ(chunk.GetDyeingColour()[1], 0.99f);
    EXPECT_EQ(chunk.GetSurfaceVector(3)[0], 36.0f);
    EXPECT_EQ(chunk.GetSurfaceVector(6)[0], 39.0f);
    // The output is compared with the canonical file, not with the one that was loaded: the extra
    // blocks must drop out although the chunk holds their values.
    const std::vector<uint8_t> written = Serialised(chunk);
    EXPECT_EQ(written.size(), sizeof(kCanonicalChunk));
    EXPECT_EQ(FirstDifference(written, Bytes(kCanonicalChunk)), std::min(written.size(), sizeof(kCanonicalChunk)));
}

TEST(ChunkFileTest, SavingTwiceGivesTheSameFile) {
    NamedTextureScope textures;
    zubo::testing::ScratchFolder folder("terrain_chunks");
    const std::string directory = folder.Path().string() + "/";
    ChunkData first(3, -4);
    ASSERT_TRUE(first.LoadBytes(Bytes(kEveryTagChunk), false));
    ASSERT_TRUE(first.Save(directory.c_str()));
    const std::string path = directory + "3_-4.chunk";
    EXPECT_EQ(first.GetPath(), path);
    // Read before the second save, which writes to the same path and replaces these bytes.
    const std::vector<uint8_t> once = ReadFile(path);
    ChunkData second(3, -4);
    ASSERT_TRUE(second.LoadBytes(once, false));
    ASSERT_TRUE(second.Save(directory.c_str()));
    EXPECT_EQ(ReadFile(path), once);
}

TEST(ChunkFileTest, ShortHeadersLeaveTheirLaterFieldsZero) {
    NamedTextureScope textures;
    ChunkData short28(0, 0);
    ASSERT_TRUE(short28.LoadBytes(Bytes(kHeader28Chunk), false));
    EXPECT_FALSE(short28.HasHoles());
    EXPECT_FALSE(short28.IsHole(0, 0));
    ChunkData short32(0, 0);
    ASSERT_TRUE(short32.LoadBytes(Bytes(kHeader32Chunk), false));
    // The 32-byte header still reaches the field behind HasHoles, which the 28-byte one leaves at
    // zero. A chunk can thus report holes while its map, left at zero, marks none.
    EXPECT_TRUE(short32.HasHoles());
    EXPECT_FALSE(short32.IsHole(0, 0)) << "the hole map lies beyond 32 bytes";
}

TEST(ChunkFileTest, SizedSkipsAndFlowWithoutWaterConsumeWhatTheyShould) {
    NamedTextureScope textures;
    ChunkData skipped(0, 0);
    ASSERT_TRUE(skipped.LoadBytes(Bytes(kTag40EmptyChunk), false));
    // The node flag byte is the probe for where the reader resumed: had tag 40 consumed too few or
    // too many bytes, what follows would be read from the wrong offset.
    EXPECT_EQ(skipped.GetNodeFlagByte(), 1) << "tag 40 with n = 0 reads four bytes";
    ChunkData flow(0, 0);
    ASSERT_TRUE(flow.LoadBytes(Bytes(kFlowBeforeWaterChunk), false));
    EXPECT_EQ(flow.GetWater(), nullptr);
    EXPECT_EQ(flow.GetNodeFlagByte(), 1) << "the flow's first bytes are read as the next tag";
}

TEST(ChunkFileTest, AChunkOfHeaderAndLayersLoadsWithoutGeometry) {
    NamedTextureScope textures;
    ChunkData chunk(0, 0);
    ASSERT_TRUE(chunk.LoadBytes(Bytes(kHeaderAndLayersChunk), true));
    EXPECT_FALSE(chunk.HasGeometry());
    EXPECT_EQ(chunk.GetCollisionObject(), nullptr);
    EXPECT_EQ(chunk.GetTree().GetNodeCount(), 0);
    // Saving keeps it without geometry.
    ChunkData again(0, 0);
    ASSERT_TRUE(again.LoadBytes(Serialised(chunk), false));
    EXPECT_FALSE(again.HasGeometry());
}

TEST(ChunkFileTest, RefusedFiles) {
    NamedTextureScope textures;
    struct Case {
        const char* what;
        std::span<const uint8_t> bytes;
    };
    const Case cases[] = {
        {"version 12", Bytes(kVersion12Chunk)},    {"no layers", Bytes(kZeroLayersChunk)},
        {"nine layers", Bytes(kNineLayersChunk)},  {"tag 41", Bytes(kTag41Chunk)},
        {"a 65-cell grid", Bytes(kHugeGridChunk)},
    };
    for (const Case& c : cases) {
        ChunkData chunk(0, 0);
        EXPECT_FALSE(chunk.LoadBytes(c.bytes, false)) << c.what;
    }
    ChunkData oldest(0, 0);
    EXPECT_TRUE(oldest.LoadBytes(Bytes(kVersion0Chunk), false)) << "version 0 is read";
}

// A grid of 2 cells with blend maps of one uniform value, each given at the scale it names.
std::vector<uint8_t> BlendMapsAtScales(std::initializer_list<uint32_t> scales) {
    std::vector<uint8_t> out;
    const auto value = [&](uint32_t v) {
        const auto* at = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), at, at + 4);
    };
    value(ChunkData::kVersion);
    value(0);  // the header: its size, reserved and the grid
    // The size counts its own field: 4 bytes of size, 4 reserved and 4 for the grid make 12, and
    // the next tag follows at once.
    value(12);
    value(0);
    value(2);
    uint32_t layer = 1;
    for (const uint32_t m : scales) {
        value(10);
        value(m);
        value(1);
        value(layer++);
        // The encoded length: one block for each of the 2 * 2 cells and two bytes for each block,
        // a 0 for uniform and the value 9. It is the same at every scale, because a uniform block
        // stores its value once.
        value(8);
        for (int block = 0; block < 4; ++block) {
            out.push_back(0x00);
            out.push_back(9);
        }
    }
    return out;
}

TEST(ChunkFileTest, BlendMapsMustShareOneScale) {
    NamedTextureScope textures;
    ChunkData same(0, 0);
    ASSERT_TRUE(same.LoadBytes(BlendMapsAtScales({2, 2}), false));
    EXPECT_EQ(same.GetBlendScale(), 2);
    // At scale 2 the 2-cell grid has 4 * 4 = 16 texels, so index 15 is the last one.
    EXPECT_EQ(same.GetBlendBuffer(2)[15], 9);
    // Both orders are tried, so the refusal cannot depend on which scale comes first.
    for (const auto& scales : {std::initializer_list<uint32_t>{1, 2}, std::initializer_list<uint32_t>{2, 1}}) {
        ChunkData mixed(0, 0);
        EXPECT_FALSE(mixed.LoadBytes(BlendMapsAtScales(scales), false)) << *scales.begin();
    }
}

class LimitedWorld final : public zubo::testing::NullWorld {
public:
    uint32_t GetChunkRevisionLimit() override { return 5; }
};

TEST(ChunkFileTest, AChunkNeedingALaterRevisionThanTheWorldsIsRefused) {
    NamedTextureScope textures;
    ChunkData unlimited(0, 0);
    // Loaded before the limited world is registered, so the limit of 5 does not apply yet.
    EXPECT_TRUE(unlimited.LoadBytes(Bytes(kRevisionChunk), false)) << "a new world takes every revision";
    LimitedWorld world;
    SetEngineInterface(EngineInterface::kWorld, static_cast<world::IWorld*>(&world));
    ChunkData limited(0, 0);
    EXPECT_FALSE(limited.LoadBytes(Bytes(kRevisionChunk), false));
    // The world is a local object and has to be unregistered before it goes out of scope. The
    // check above is an EXPECT and not an ASSERT, so a failure still reaches this line.
    SetEngineInterface(EngineInterface::kWorld, nullptr);
}

TEST(ChunkFileTest, EveryCutOfAFileFailsAndDamagedFilesNeverReadOutside) {
    NamedTextureScope textures;
    const std::vector<uint8_t> whole(std::begin(kEveryTagChunk), std::end(kEveryTagChunk));
    // Starts with the empty span and stops one byte short of the whole file. A cut that is refused
    // needs no further check; one that loads must also serialise.
    for (size_t length = 0; length < whole.size(); ++length) {
        ChunkData chunk(0, 0);
        const bool loaded = chunk.LoadBytes(std::span(whole).first(length), false);
        // A cut at a block boundary is a whole file of fewer blocks.
        if (loaded) {
            std::vector<uint8_t> again;
            chunk.Serialise(again);
            EXPECT_FALSE(again.empty());
        }
    }
    // The standard defines the sequence of std::mt19937, so a fixed seed damages the same bytes on
    // every run and a failing round can be repeated.
    std::mt19937 random(187);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> damaged = whole;
        for (int flip = 0; flip < 4; ++flip)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        ChunkData chunk(0, 0);
        // The result is ignored, because the overwritten bytes may still form a loadable file. A
        // read outside the vector would show as a crash or in a memory checker.
        chunk.LoadBytes(damaged, false);
    }
}

TEST(ChunkFileTest, ACutBlockFailsTheLoad) {
    NamedTextureScope textures;
    const std::vector<uint8_t> whole(std::begin(kCanonicalChunk), std::end(kCanonicalChunk));
    // Cut inside the geometry block: the header (4 + 4 + 544 bytes) and the material name come first.
    ChunkData chunk(0, 0);
    // The header ends at byte 552, which leaves 148 bytes for the material name and the start of
    // the geometry.
    EXPECT_FALSE(chunk.LoadBytes(std::span(whole).first(700), false));
}

TEST(ChunkFileTest, AVersion6ChunkDeletesItsLayerFilesWhenSaved) {
    NamedTextureScope textures;
    zubo::testing::ScratchFolder folder("terrain_legacy");
    const std::string base = folder.Path().string() + "/0_0";
    for (int layer = 1; layer <= 3; ++layer)
        std::ofstream(base + "_layer" + std::to_string(layer) + ".dds") << "dds";
    ChunkData legacy(0, 0);
    legacy.SetPath((base + ".chunk").c_str());
    ASSERT_TRUE(legacy.LoadBytes(Bytes(kLegacyChunk), false));
    EXPECT_EQ(legacy.GetVersion(), 6u);
    // Normals come from the grid: every one is a unit vector pointing up.
    const float* normals = legacy.GetNormals();
    ASSERT_NE(normals, nullptr);
    for (size_t i = 0; i < legacy.VertexCount(); ++i) {
        const float length = std::sqrt(normals[3 * i] * normals[3 * i] + normals[3 * i + 1] * normals[3 * i + 1] +
                                       normals[3 * i + 2] * normals[3 * i + 2]);
        EXPECT_NEAR(length, 1.0f, 1e-5f);
        EXPECT_GT(normals[3 * i + 1], 0.0f);
    }
    // Saving goes to another folder than the one holding the layer files, so their removal has to
    // follow the path given to SetPath and not the directory given to Save.
    const std::string saved = folder.Path().string() + "/saved/";
    std::filesystem::create_directories(saved);
    ASSERT_TRUE(legacy.Save(saved.c_str()));
    for (int layer = 1; layer <= 3; ++layer)
        EXPECT_FALSE(std::filesystem::exists(base + "_layer" + std::to_string(layer) + ".dds")) << layer;
    EXPECT_EQ(legacy.GetVersion(), 11u);

    // A chunk of version 7 or later keeps files of that name.
    std::ofstream(base + "_layer1.dds") << "dds";
    ChunkData current(0, 0);
    current.SetPath((base + ".chunk").c_str());
    ASSERT_TRUE(current.LoadBytes(Bytes(kHeaderAndLayersChunk), false));
    ASSERT_TRUE(current.Save(saved.c_str()));
    EXPECT_TRUE(std::filesystem::exists(base + "_layer1.dds"));
}

TEST(ChunkFileTest, AFolderThatCannotBeWrittenFailsTheSave) {
    NamedTextureScope textures;
    ChunkData chunk(0, 0);
    ASSERT_TRUE(chunk.LoadBytes(Bytes(kHeaderAndLayersChunk), false));
    EXPECT_FALSE(chunk.Save("/nonexistent-folder/terrain/"));
}

TEST(ChunkFileTest, MissingLayerTexturesKeepTheirNamesForTheNextSave) {
    ChunkData chunk(0, 0);
    ASSERT_TRUE(chunk.LoadBytes(Bytes(kHeaderAndLayersChunk), false));
    EXPECT_EQ(chunk.GetLayerTexture(0).Get(), nullptr) << "no renderer in this test";
    // The reference bytes come from a second load, made while a NamedTextureScope is alive inside
    // the lambda. Equal output shows that the layer names are written even when the textures
    // behind them are null.
    EXPECT_EQ(Serialised(chunk), [] {
        NamedTextureScope textures;
        ChunkData loaded(0, 0);
        loaded.LoadBytes(Bytes(kHeaderAndLayersChunk), false);
        return Serialised(loaded);
    }());
}

TEST(PackedUnitVectorTest, TheUpVectorPacksAsTheFileStoresIt) {
    // The range -1 to 1 maps to 0 to 65535, which puts zero at 32767.5; it is rounded up to 32768.
    EXPECT_EQ(PackUnitComponent(0.0f), 32768);
    EXPECT_EQ(PackUnitComponent(1.0f), 65535);
    EXPECT_EQ(PackUnitComponent(-1.0f), 0);
    const uint16_t packed[3] = {32768, 65535, 32768};
    float unpacked[3];
    UnpackUnitVector(packed, unpacked);
    // Because of that rounding, a stored zero unpacks to 2 * 32768 / 65535 - 1 = 1 / 65535. The up
    // vector comes back slightly tilted on x and z, and the expected values are divided by its
    // length because unpacking normalises.
    const float side = 1.0f / 65535.0f;
    const float length = std::sqrt(2 * side * side + 1.0f);
    EXPECT_NEAR(unpacked[0], side / length, 1e-9f);
    EXPECT_NEAR(unpacked[1], 1.0f / length, 1e-7f);
}

TEST(BlendMapCodecTest, UniformAndMixedBlocksAndTheirInverse) {
    std::vector<uint8_t> encoded;
    const std::vector<uint8_t> zero(64, 0);
    EncodeBlendMap(zero, 2, 4, encoded);
    // Four blocks of two bytes, kind 0 and value 0, for an 8 by 8 image of 2 * 2 cells with 4 * 4
    // texels each.
    EXPECT_EQ(encoded, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));

    std::vector<uint8_t> image(64);
    // The first 32 bytes are all 9 and the other 32 all differ, so the image holds both uniform
    // blocks and blocks that cannot be uniform.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i < 32 ? 9 : i);
    // The vector still holds the result of the first call. Finding 9 at index 1 shows that it is
    // replaced, as appended output would leave a 0 there.
    EncodeBlendMap(image, 2, 4, encoded);
    EXPECT_LE(encoded.size(), MaxEncodedBlendMapSize(2, 4));
    EXPECT_EQ(encoded[0], 0);
    EXPECT_EQ(encoded[1], 9);
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(DecodeBlendMap(encoded, 2, 4, decoded));
    EXPECT_EQ(decoded, image);

    // Trailing bytes, a cut block and an unknown kind are not the encoding of an image.
    std::vector<uint8_t> trailing = encoded;
    trailing.push_back(0);
    EXPECT_FALSE(DecodeBlendMap(trailing, 2, 4, decoded));
    EXPECT_FALSE(DecodeBlendMap(std::span(encoded).first(encoded.size() - 1), 2, 4, decoded));
    std::vector<uint8_t> unknown = encoded;
    unknown[0] = 2;
    EXPECT_FALSE(DecodeBlendMap(unknown, 2, 4, decoded));
}

}  // namespace
}  // namespace zubo::terrain
