/*
 * Turns a vertex declaration into byte offsets, per-stream strides and a hash that stands for the
 * result. The constructor walks the elements once, appending each to its stream, and hashes last
 * because the hash reads the finished offsets and strides. Changing a stream's instancing hashes
 * again. A small set of common layouts is built on demand and shared.
 */
#include "engine/device/vertex_layout.h"

#include "engine/utils/hashing.h"

namespace zubo::device {

VertexLayout::VertexLayout(const VertexDeclaration& declaration) : declaration(declaration) {
    for (unsigned i = 0; i < declaration.GetElementCount(); ++i) {
        const VertexElement element = declaration.GetElement(i);
        Stream& stream = streams[element.Stream()];
        // Rounds up to a multiple of 4, so every offset stays 4-byte aligned: three half floats
        // take 6 bytes and occupy 8.
        const uint32_t size = (element.ByteSize() + 3) & ~3u;
        // The stride so far is the offset of the next element. Float3, UByte4 and Float2 in one
        // stream land at 0, 12 and 16, with a final stride of 24.
        elementOffsets.push_back(stream.stride);
        stream.elementIndices.push_back(i);
        stream.stride += size;
        vertexSize = static_cast<uint16_t>(vertexSize + size);
    }
    for (const Stream& stream : streams) {
        // Counts streams that hold data, not the highest index: using streams 0 and 2 gives 2.
        streamCount = static_cast<uint16_t>(streamCount + (stream.stride != 0 ? 1 : 0));
    }
    ComputeHash();
}

uint32_t VertexLayout::GetStreamIndex(unsigned element) const {
    return element < declaration.GetElementCount() ? declaration.GetElement(element).Stream() : 0xFFFF;
}

// The stream must be below kVertexStreamCount, as the array access is unchecked. On a stream with
// no stride the flag is stored but leaves the hash as it was.
void VertexLayout::SetInstanced(unsigned stream, bool instanced) {
    streams[stream].instanced = instanced;
    ComputeHash();
}

void VertexLayout::ComputeHash() {
    // Offsets, the declaration's hash, then the instanced flag of every stream in use: at most 92 bytes.
    std::vector<uint8_t> bytes;
    const auto putWord = [&bytes](uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(word >> shift));
        }
    };
    for (uint32_t offset : elementOffsets) {
        putWord(offset);
    }
    // Tells apart layouts whose offsets agree, such as one float and four bytes, which both take 4
    // bytes.
    putWord(declaration.GetHash());
    for (const Stream& stream : streams) {
        if (stream.stride != 0) {
            bytes.push_back(stream.instanced ? 1 : 0);
        }
    }
    common::MurmurHash3_x86_32(bytes.data(), static_cast<int>(bytes.size()), common::kNameHashSeed, &hash);
}

namespace {

// The order of the calls fixes the offsets: with everything on, position, normal, colour and
// texture coordinates lie at 0, 12, 24 and 28 in a 36-byte vertex.
std::shared_ptr<const VertexLayout> MakePredefined(bool normal, bool color, bool texture) {
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, true);
    if (normal) {
        declaration.AddElement(kUsageNormal, kComponentFloat, 3, 0, false, true);
    }
    if (color) {
        declaration.AddElement(kUsageColor0, kComponentUByte, 4, 0, true, true);
    }
    if (texture) {
        declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 0, false, true);
    }
    return std::make_shared<const VertexLayout>(declaration);
}

}  // namespace

// Each layout is a function-local static, built once on the first request even when threads race
// for it. Callers share one const object, so none of them can change its instancing.
std::shared_ptr<const VertexLayout> GetPredefinedLayout(PredefinedLayout which) {
    switch (which) {
        case PredefinedLayout::Position: {
            static const auto layout = MakePredefined(false, false, false);
            return layout;
        }
        case PredefinedLayout::PositionColor: {
            static const auto layout = MakePredefined(false, true, false);
            return layout;
        }
        case PredefinedLayout::PositionTexture: {
            static const auto layout = MakePredefined(false, false, true);
            return layout;
        }
        case PredefinedLayout::PositionColorTexture: {
            static const auto layout = MakePredefined(false, true, true);
            return layout;
        }
        case PredefinedLayout::PositionNormalColorTexture: {
            static const auto layout = MakePredefined(true, true, true);
            return layout;
        }
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

}  // namespace zubo::device
