/*
 * Serialises a chunk into tagged blocks appended to the output, which is not cleared first. Write
 * fixes the order and each tag goes directly before its data; an optional part the chunk lacks is
 * left out together with its tag. The header goes first because the reader sizes and interprets
 * later blocks by it, and flow follows the water it belongs to. No common block length is stored,
 * so a block's size must be exactly what the reader derives.
 */
#include "engine/terrain/chunk_file_writer.h"

#include <algorithm>

#include "engine/terrain/blend_map_codec.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/chunk_device_colours.h"
#include "engine/utils/log_front.h"

namespace zubo::terrain {

// Copies memory as it stands, so values go out in the machine's byte order, as the reader takes
// them. A count of 0 adds nothing.
void ChunkFileWriter::Bytes(const void* data, size_t count) {
    const auto* from = static_cast<const uint8_t*>(data);
    out.insert(out.end(), from, from + count);
}

void ChunkFileWriter::Name(const std::string& name) {
    Value(static_cast<uint32_t>(name.size()));
    Bytes(name.data(), name.size());
}

void ChunkFileWriter::Write() {
    Value(ChunkData::kVersion);
    WriteHeader();
    if (!chunk.materialName.empty()) {
        Value(uint32_t{4});
        Name(chunk.materialName);
    }
    WriteGeometry();
    WriteLayers();
    WriteWater();
    // An array of zeros is dropped like an empty one.
    const bool anyAttribute =
        std::any_of(chunk.attributes.begin(), chunk.attributes.end(), [](uint32_t v) { return v != 0; });
    if (anyAttribute) {
        Value(uint32_t{5});
        Bytes(chunk.attributes.data(), chunk.attributes.size() * 4);
    }
    WriteBlendMaps();
    Value(uint32_t{11});
    Value(uint32_t{0});
    if (chunk.normalMapsPresent != 0) {
        Value(uint32_t{12});
        for (const ChunkTexture& map : chunk.normalMaps)
            Name(map.GetName());
    }
    WriteLightMap();
    WriteNodeFlagAndLightMapWord();
    Value(uint32_t{17});
    Bytes(chunk.layerUV, sizeof(chunk.layerUV));
    Value(uint32_t{18});
    Value(uint32_t{0});
    if (chunk.tangentsPresent != 0 && !chunk.packedTangents.empty()) {
        common::LogMessage(0, "[vemly] WriteTangent");
        Value(uint32_t{20});
        Bytes(chunk.packedTangents.data(), chunk.packedTangents.size() * 2);
    }
    Value(uint32_t{21});
    Value(chunk.tag21);
    // Position i holds the tag of scalar i, the inverse of ReadBlock's mapping: scalar 5 goes out
    // as 22 and scalar 6 as 35.
    constexpr uint32_t kScalarTags[] = {23, 24, 25, 26, 27, 22, 35};
    for (int32_t i = 0; i < ChunkData::kScalarCount; ++i) {
        Value(kScalarTags[i]);
        Value(chunk.scalars[i]);
    }
    for (uint32_t i = 0; i < 3; ++i) {
        Value(32 + i);
        Bytes(chunk.vectors[i], sizeof(chunk.vectors[i]));
    }
    for (uint32_t i = 0; i < 4; ++i) {
        Value(28 + i);
        Name(chunk.environment[i].GetName());
    }
}

// Field by field in the order of the reader's Header; the size written covers itself and all
// fields after it.
void ChunkFileWriter::WriteHeader() {
    Value(uint32_t{0});
    Value(ChunkData::kHeaderSize);
    Value(chunk.reserved);
    Value(chunk.gridSize);
    Value(chunk.x);
    Value(chunk.y);
    Value(chunk.blendMode);
    Value(chunk.cellSize);
    Value(chunk.holesPresent);
    Bytes(chunk.holes.words, sizeof(chunk.holes.words));
}

void ChunkFileWriter::WriteGeometry() {
    // A chunk read without geometry stays without it.
    if (!chunk.HasGeometry())
        return;
    common::LogMessage(0, "[vemly] WriteVertex");
    common::LogMessage(0, "[vemly] norma: %d", static_cast<int32_t>(reinterpret_cast<uintptr_t>(chunk.normals.data())));
    // The two flags are rebuilt from the arrays actually held, since the reader takes from them
    // which arrays follow. Other bits pass through.
    uint32_t flags = chunk.vertexFlags & ~(ChunkData::kFlagColours | ChunkData::kFlagBakeCoordinates);
    if (!chunk.colours.empty())
        flags |= ChunkData::kFlagColours;
    if (!chunk.bakeCoordinates.empty())
        flags |= ChunkData::kFlagBakeCoordinates;
    Value(uint32_t{9});
    Value(flags);
    Bytes(chunk.heights.data(), chunk.heights.size() * 4);
    Bytes(chunk.packedNormals.data(), chunk.packedNormals.size() * 2);
    for (uint32_t colour : chunk.colours)
        Value(ToDeviceColour(colour));
    Bytes(chunk.bakeCoordinates.data(), chunk.bakeCoordinates.size() * 4);
}

void ChunkFileWriter::WriteLayers() {
    Value(uint32_t{1});
    Value(static_cast<uint32_t>(chunk.layerCount));
    for (int32_t i = 0; i < chunk.layerCount; ++i)
        Name(chunk.layers[i].GetName());
}

void ChunkFileWriter::WriteWater() {
    if (chunk.water == nullptr)
        return;
    const ChunkWater& water = *chunk.water;
    Value(uint32_t{3});
    Value(static_cast<uint32_t>(water.gridSize));
    Value(water.level);
    Value(water.maskPresent);
    // The mask is written whole even when maskPresent is 0, because the reader takes its full size
    // regardless.
    Bytes(water.mask, sizeof(water.mask));
    for (uint32_t colour : water.colours)
        Value(ToDeviceColour(colour));
    Name(water.texture.GetName());
    if (!water.packedFlow.empty()) {
        Value(uint32_t{19});
        Bytes(water.packedFlow.data(), water.packedFlow.size() * 2);
    }
}

void ChunkFileWriter::WriteBlendMaps() {
    if (chunk.blendMode != ChunkData::kBlendMaps)
        return;
    const int32_t b = chunk.gridSize;
    const int32_t m = chunk.blendScale;
    const size_t side = static_cast<size_t>(b) * static_cast<size_t>(m);
    // The count precedes the maps, so it must use the same test as the loop below. A buffer counts
    // when it is a full square: b = 64 and m = 4 give 256 * 256 = 65536 bytes. The test for empty
    // matters when b is 0 and an empty buffer would match.
    uint32_t present = 0;
    for (const std::vector<uint8_t>& buffer : chunk.blendBuffers)
        present += buffer.size() == side * side && !buffer.empty() ? 1 : 0;
    Value(uint32_t{10});
    Value(static_cast<uint32_t>(m));
    Value(present);
    std::vector<uint8_t> encoded;
    for (uint32_t i = 0; i < 4; ++i) {
        const std::vector<uint8_t>& buffer = chunk.blendBuffers[i];
        if (buffer.empty() || buffer.size() != side * side)
            continue;
        EncodeBlendMap(buffer, b, m, encoded);
        Value(i);
        Value(static_cast<uint32_t>(encoded.size()));
        Bytes(encoded.data(), encoded.size());
    }
}

// The indirection texture is not stored, since the reader derives its name from the atlas.
void ChunkFileWriter::WriteLightMap() {
    if (!chunk.atlas.HasName())
        return;
    Value(uint32_t{13});
    Name(chunk.atlas.GetName());
    Bytes(chunk.atlasRect, sizeof(chunk.atlasRect));
}

void ChunkFileWriter::WriteNodeFlagAndLightMapWord() {
    Value(uint32_t{14});
    Value(chunk.nodeFlag);
    // Without an atlas or with a zero word the vector is not written either.
    if (chunk.atlas.HasName() && chunk.lightMapWord != 0) {
        Value(uint32_t{15});
        Value(chunk.lightMapWord);
        Bytes(chunk.lightMapVector, sizeof(chunk.lightMapVector));
    }
}

}  // namespace zubo::terrain
