/*
 * Parses a version word and then tagged blocks, filling the chunk as it goes. One cursor runs
 * through the bytes: Read takes a tag, ReadBlock picks the handler, and the handler must stop
 * where its block ends, because no common length leads to the next tag. Order matters: grid size
 * and blend mode come from the header, and water flow needs its water. On failure the chunk keeps
 * what was stored before.
 */
#include "engine/terrain/chunk_file_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/terrain/blend_map_codec.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/chunk_device_colours.h"
#include "engine/terrain/packed_unit_vectors.h"
#include "engine/terrain/terrain_module_values.h"
#include "engine/utils/log_front.h"

namespace zubo::terrain {
namespace {

// Read refuses higher tags, and ReadBlock's default branch relies on it: tag 41 would index the
// scalars at 18.
constexpr uint32_t kLastTag = 40;
// Limits are exclusive: 256 admits at most 255 bytes.
constexpr size_t kShortNameLimit = 256;
constexpr size_t kLongNameLimit = 260;
// Beyond this, a few bytes of blend map would decode into megabytes.
constexpr int32_t kMaxBlendScale = 16;

struct Header {
    uint32_t size;
    uint32_t reserved;
    int32_t gridSize;
    int32_t x;
    int32_t y;
    int32_t blendMode;
    float cellSize;
    uint32_t holesPresent;
    uint32_t holeWords[HoleMap::kWords];
};
// Header is filled straight from file bytes, so its layout is the format: eight 4-byte fields and
// 128 hole words, 32 + 512 = 544 bytes.
static_assert(sizeof(Header) == ChunkData::kHeaderSize);

}  // namespace

// On failure neither the output nor the cursor changes. Every move of the cursor follows such a
// check, which keeps the unsigned subtraction in Left from wrapping.
bool ChunkFileReader::ReadBytes(void* out, size_t count) {
    if (!Left(count))
        return false;
    std::memcpy(out, bytes.data() + at, count);
    at += count;
    return true;
}

bool ChunkFileReader::ReadName(std::string& out, size_t limit) {
    uint32_t length = 0;
    if (!ReadValue(length) || length >= limit || !Left(length))
        return false;
    out.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
    at += length;
    return true;
}

bool ChunkFileReader::Read() {
    chunk.blendScale = 4;
    if (!ReadValue(chunk.version) || chunk.version > ChunkData::kVersion)
        return false;
    // Ends only on the exact last byte: one to three left over cannot hold a tag and fail the
    // read.
    while (at < bytes.size()) {
        uint32_t tag = 0;
        if (!ReadValue(tag) || tag > kLastTag || !ReadBlock(tag))
            return false;
    }
    return true;
}

// The stored size counts its own 4 bytes; a shorter header leaves the remaining fields zero. The
// file's x and y are read but not taken over, so the chunk keeps its own.
bool ChunkFileReader::ReadHeader() {
    Header header{};
    if (!ReadValue(header.size) || header.size < 4 || header.size > ChunkData::kHeaderSize)
        return false;
    if (!ReadBytes(reinterpret_cast<uint8_t*>(&header) + 4, header.size - 4))
        return false;
    if (header.gridSize < 0 || header.gridSize > ChunkData::kMaxGridSize)
        return false;
    // A grid that changes under existing arrays would leave them the wrong size.
    if (header.gridSize != chunk.gridSize && chunk.HoldsGridArrays())
        return false;
    chunk.reserved = header.reserved;
    chunk.gridSize = header.gridSize;
    chunk.blendMode = header.blendMode;
    chunk.cellSize = header.cellSize;
    chunk.holesPresent = header.holesPresent;
    std::memcpy(chunk.holes.words, header.holeWords, sizeof(header.holeWords));
    return true;
}

bool ChunkFileReader::ReadLayers() {
    uint32_t count = 0;
    if (!ReadValue(count) || count == 0 || count > ChunkData::kMaxLayers)
        return false;
    chunk.layerCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (!ReadName(name, kLongNameLimit))
            return false;
        chunk.layers[i].Load(name.c_str());
    }
    // The blend mode comes from the header, which must therefore precede the layers. The names are
    // in place before LoadLegacyLayerFiles runs.
    if (chunk.version < 7 && chunk.blendMode == ChunkData::kBlendMaps) {
        if (!TakeBlendScale(4))
            return false;
        chunk.LoadLegacyLayerFiles();
    }
    return true;
}

bool ChunkFileReader::TakeBlendScale(int32_t m) {
    // Blend maps already read at another scale would be read past their end at the new one.
    const bool held = std::any_of(std::begin(chunk.blendBuffers), std::end(chunk.blendBuffers),
                                  [](const std::vector<uint8_t>& buffer) { return !buffer.empty(); });
    if (held && m != chunk.blendScale)
        return false;
    chunk.blendScale = m;
    return true;
}

bool ChunkFileReader::ReadPackedVectors(std::span<uint16_t> out) { return ReadBytes(out.data(), out.size_bytes()); }

// Reads the optional arrays behind either vertex format: colours, then two floats a vertex. A flag
// not set empties its array, so a second geometry block leaves nothing of the first. Each size is
// checked before its resize, so ReadBytes cannot fail here.
bool ChunkFileReader::ReadGeometryExtras(uint32_t flags) {
    const size_t n = chunk.VertexCount();
    if ((flags & ChunkData::kFlagColours) != 0) {
        if (!Left(n * 4))
            return false;
        chunk.colours.resize(n);
        ReadBytes(chunk.colours.data(), n * 4);
        for (uint32_t& colour : chunk.colours)
            colour = ToDeviceColour(colour);
    } else {
        chunk.colours.clear();
    }
    if ((flags & ChunkData::kFlagBakeCoordinates) != 0) {
        if (!Left(n * 8))
            return false;
        chunk.bakeCoordinates.resize(2 * n);
        ReadBytes(chunk.bakeCoordinates.data(), n * 8);
    } else {
        chunk.bakeCoordinates.clear();
    }
    return true;
}

// A vertex is six floats, so 25 vertices need 600 bytes. The first three are the position, its
// second value also the height; the last three are dropped, and NormalsFromGrid runs where
// ReadGeometry decodes stored normals.
bool ChunkFileReader::ReadLegacyGeometry() {
    uint32_t flags = 0;
    const size_t n = chunk.VertexCount();
    if (!ReadValue(flags) || !Left(n * 24))
        return false;
    chunk.vertexFlags = flags;
    chunk.heights.resize(n);
    chunk.positions.resize(3 * n);
    for (size_t i = 0; i < n; ++i) {
        float record[6];
        ReadBytes(record, sizeof(record));
        std::memcpy(&chunk.positions[3 * i], record, 3 * sizeof(float));
        chunk.heights[i] = record[1];
    }
    if (!ReadGeometryExtras(flags))
        return false;
    chunk.BuildGeometry();
    chunk.NormalsFromGrid();
    return true;
}

// Two arrays follow each other, all heights and then all normals of three 16-bit components: 25
// vertices take 100 + 150 bytes. The packed normals are kept because the writer stores them
// unchanged.
bool ChunkFileReader::ReadGeometry() {
    uint32_t flags = 0;
    const size_t n = chunk.VertexCount();
    if (!ReadValue(flags) || !Left(n * 4 + n * 6))
        return false;
    chunk.vertexFlags = flags;
    chunk.heights.resize(n);
    ReadBytes(chunk.heights.data(), n * 4);
    chunk.packedNormals.resize(3 * n);
    ReadPackedVectors(chunk.packedNormals);
    if (!ReadGeometryExtras(flags))
        return false;
    chunk.DecodeNormals();
    chunk.BuildGeometry();
    return true;
}

// The water is built aside and moved in last, so a failure leaves the chunk's earlier water alone.
// An empty texture name is accepted, but a named texture that does not load fails the block.
bool ChunkFileReader::ReadWater() {
    auto water = std::make_unique<ChunkWater>();
    uint32_t side = 0;
    // Squared in 64 bits, since in 32 bits a side of 65536 would give 0 and pass.
    if (!ReadValue(side) || static_cast<uint64_t>(side) * side > ChunkWater::kMaskBytes)
        return false;
    water->gridSize = static_cast<int32_t>(side);
    if (!ReadValue(water->level) || !ReadValue(water->maskPresent) || !ReadBytes(water->mask, sizeof(water->mask)))
        return false;
    const size_t count = water->VertexCount();
    if (!Left(count * 4))
        return false;
    water->colours.resize(count);
    ReadBytes(water->colours.data(), count * 4);
    for (uint32_t& colour : water->colours)
        colour = ToDeviceColour(colour);
    std::string name;
    if (!ReadName(name, kLongNameLimit))
        return false;
    if (!name.empty() && !water->texture.Load(name.c_str()))
        return false;
    chunk.water = std::move(water);
    return true;
}

bool ChunkFileReader::ReadWaterFlow() {
    if (chunk.water == nullptr) {
        common::LogError("fatal error, water flow without water!");
        return true;
    }
    ChunkWater& water = *chunk.water;
    // The block stores no count, so the water's vertex count sets its size: 6 bytes a vertex. The
    // packed values stay for the writer.
    const size_t count = water.VertexCount();
    if (!Left(count * 6))
        return false;
    water.packedFlow.resize(3 * count);
    ReadPackedVectors(water.packedFlow);
    water.flow.resize(3 * count);
    for (size_t i = 0; i < water.flow.size(); ++i)
        water.flow[i] = UnpackFlowComponent(water.packedFlow[i]);
    return true;
}

// Without keep the maps are stepped over, lengths checked but layer numbers not. With it only
// layers 1 to 3 are accepted, decoded at the grid size and scale already in the chunk.
bool ChunkFileReader::ReadBlendMaps(bool keep) {
    uint32_t count = 0;
    // A map needs at least its layer and length words, 8 bytes, so an impossible count fails
    // before the loop.
    if (!ReadValue(count) || !Left(static_cast<uint64_t>(count) * 8))
        return false;
    const int32_t b = chunk.gridSize;
    const int32_t m = chunk.blendScale;
    const size_t limit = MaxEncodedBlendMapSize(b, m);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t layer = 0;
        uint32_t length = 0;
        if (!ReadValue(layer) || !ReadValue(length) || length > limit || !Left(length))
            return false;
        const std::span<const uint8_t> encoded = bytes.subspan(at, length);
        at += length;
        if (!keep)
            continue;
        if (layer == 0 || layer > 3 || !DecodeBlendMap(encoded, b, m, chunk.blendBuffers[layer]))
            return false;
    }
    return true;
}

bool ChunkFileReader::ReadLegacyBlock() {
    uint32_t count = 0;
    // With b = 64 an entry is 4 + 16 * 4096 = 65540 bytes, all skipped.
    const uint64_t each = 4 + 16ull * static_cast<uint64_t>(chunk.gridSize) * static_cast<uint64_t>(chunk.gridSize);
    if (!ReadValue(count) || !Left(count * each))
        return false;
    at += count * each;
    return true;
}

bool ChunkFileReader::SkipSized() {
    uint32_t count = 0;
    if (!ReadValue(count) || !Left(count))
        return false;
    at += count;
    return true;
}

// Runs of tags become array positions by subtraction, with breaks. Vectors 0 to 2 are tags 32 to
// 34 and vectors 3 to 6 tags 36 to 39, because 35 is scalar 6. Scalars 0 to 4 are tags 23 to 27,
// and 22 is scalar 5. The writer's tag table has to match.
bool ChunkFileReader::ReadBlock(uint32_t tag) {
    switch (tag) {
        case 0:
            return ReadHeader();
        case 1:
            return ReadLayers();
        case 2:
            return ReadLegacyGeometry();
        case 3:
            return ReadWater();
        case 4:
            return ReadName(chunk.materialName, kShortNameLimit);
        case 5: {
            const size_t n = chunk.VertexCount();
            if (!Left(n * 4))
                return false;
            chunk.attributes.resize(n);
            return ReadBytes(chunk.attributes.data(), n * 4);
        }
        case 6:
        case 40:
            return SkipSized();
        case 7:
            return ReadLegacyBlock();
        case 8:
            return ReadBlendMaps(false);
        case 9:
            return ReadGeometry();
        case 10: {
            uint32_t m = 0;
            // Tested unsigned, before the cast, so a huge value cannot turn negative. The scale
            // must be set before the maps are decoded with it.
            if (!ReadValue(m) || m < 1 || m > kMaxBlendScale || !TakeBlendScale(static_cast<int32_t>(m)))
                return false;
            return ReadBlendMaps(true);
        }
        case 11: {
            uint32_t ignored = 0;
            return ReadValue(ignored);
        }
        case 12:
            for (ChunkTexture& map : chunk.normalMaps) {
                std::string name;
                if (!ReadName(name, kShortNameLimit))
                    return false;
                map.Load(name.c_str());
            }
            chunk.normalMapsPresent = 1;
            return true;
        case 13: {
            std::string name;
            if (!ReadName(name, kShortNameLimit) || !ReadBytes(chunk.atlasRect, sizeof(chunk.atlasRect)))
                return false;
            chunk.atlas.Load(name.c_str());
            // Cleared first because the new atlas may have no indirection texture. The name is
            // derived, "maps/atlas_3" giving "maps/indirect\atlas_3", and loaded only if it
            // exists.
            chunk.indirection.Clear();
            const size_t found = name.find("atlas_");
            if (found != std::string::npos) {
                std::string indirect = name;
                indirect.replace(found, 6, "indirect\\atlas_");
                if (ResourceExists(indirect.c_str()))
                    chunk.indirection.Load(indirect.c_str());
            }
            return true;
        }
        case 14:
            return ReadValue(chunk.nodeFlag);
        case 15:
            return ReadValue(chunk.lightMapWord) && ReadBytes(chunk.lightMapVector, sizeof(chunk.lightMapVector));
        case 16:
            return ReadBytes(chunk.dyeing, sizeof(chunk.dyeing));
        case 17:
            return ReadBytes(chunk.layerUV, sizeof(chunk.layerUV));
        case 18: {
            uint32_t revision = 0;
            // Revision 0 passes under every limit, and it is what the writer stores.
            return ReadValue(revision) && (revision == 0 || revision <= ChunkRevisionLimit());
        }
        case 19:
            return ReadWaterFlow();
        case 20: {
            const size_t n = chunk.VertexCount();
            if (!Left(n * 6))
                return false;
            chunk.packedTangents.resize(3 * n);
            ReadPackedVectors(chunk.packedTangents);
            chunk.tangents.resize(3 * n);
            for (size_t i = 0; i < n; ++i)
                UnpackUnitVector(&chunk.packedTangents[3 * i], &chunk.tangents[3 * i]);
            chunk.tangentsPresent = 1;
            return true;
        }
        case 21:
            return ReadValue(chunk.tag21);
        case 28:
        case 29:
        case 30:
        case 31: {
            std::string name;
            if (!ReadName(name, kShortNameLimit))
                return false;
            chunk.environment[tag - 28].Load(name.c_str());
            return true;
        }
        case 22:
            return ReadValue(chunk.scalars[5]);
        case 35:
            return ReadValue(chunk.scalars[6]);
        case 32:
        case 33:
        case 34:
            return ReadBytes(chunk.vectors[tag - 32], sizeof(chunk.vectors[0]));
        case 36:
        case 37:
        case 38:
        case 39:
            return ReadBytes(chunk.vectors[tag - 33], sizeof(chunk.vectors[0]));
        default:
            // Tags 23 to 27.
            return ReadValue(chunk.scalars[tag - 23]);
    }
}

}  // namespace zubo::terrain
