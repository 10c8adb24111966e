/*
 * Parses a tree file held in memory into an AbtsFile, accepting two layouts. Both readers draw
 * from one bounds-checked cursor, and list counts from the file are compared with the bytes left
 * before a list is sized. Version 1 trees are fixed records followed by their lists, and they are
 * translated into the header that version 2 stores directly; version 2 trees are sequences of
 * tagged chunks. Once the trees are read, their nodes and indices are checked against each other,
 * and a failure in any tree discards all of them.
 */
#include "engine/open_world/abts_file.h"

#include <cstring>
#include <initializer_list>

namespace zubo::world {
namespace {

constexpr size_t kVersion1RecordBytes = 64;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kTreeHeaderBytes = 96;
constexpr size_t kAbtHeaderBytes = 36;
constexpr size_t kAbtNodeBytes = 40;
// The least a version 2 tree takes: the chunk headers of SNHD, ABTD and TEND with their payloads.
constexpr size_t kVersion2TreeMinimum = 3 * kChunkHeaderBytes + kTreeHeaderBytes + kAbtHeaderBytes;
constexpr uint32_t kTechniqueAlpha = 202;
constexpr uint32_t kTechniqueOpaque = 200;
constexpr uint32_t kOneUvSetSize = 20;
constexpr uint32_t kTwoUvSetSize = 28;

// A cursor over the file that refuses to read past its end.
class Bytes {
public:
    // The position stays at or below the size, because both ways to advance check first. Left
    // therefore cannot wrap below zero.
    Bytes(const uint8_t* data, size_t size) : data(data), size(size) {}
    size_t Left() const { return size - at; }
    bool Take(void* out, size_t count) {
        // Comparing with what is left, instead of adding count to the position, cannot overflow
        // however large the count is. A refused read moves nothing.
        if (count > Left())
            return false;
        // An empty list or an empty file may have a null pointer, which memcpy must not be given
        // even for zero bytes.
        if (count != 0)
            std::memcpy(out, data + at, count);
        at += count;
        return true;
    }
    // Copies the raw bytes of the value, so T has to be trivially copyable, its size must equal
    // the field's size in the file, and the number is taken in the machine's byte order.
    template <typename T>
    bool Get(T& out) {
        return Take(&out, sizeof out);
    }
    bool Floats(std::array<float, 3>& out) { return Take(out.data(), sizeof out); }
    bool Skip(size_t count) {
        if (count > Left())
            return false;
        at += count;
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

bool ReadNodes(Bytes& in, uint16_t count, std::vector<NodeAbt>& out) {
    // Checked before the resize, so a damaged count cannot claim memory the file does not back:
    // 100 nodes need 4000 bytes left.
    if (size_t{count} * kAbtNodeBytes > in.Left())
        return false;
    out.resize(count);
    for (NodeAbt& node : out) {
        // The fields are read one by one in file order, stepping over three unused bytes after the
        // leaf flag, so the struct's own memory layout does not matter.
        if (!in.Get(node.leaf) || !in.Skip(3) || !in.Get(node.leafId) || !in.Get(node.secondChild) ||
            !in.Get(node.firstIndex) || !in.Get(node.indexCount) || !in.Floats(node.centre) ||
            !in.Floats(node.halfExtents))
            return false;
    }
    return true;
}

bool ReadVertices(Bytes& in, uint32_t count, uint32_t stride, std::vector<uint8_t>& out) {
    // The product is taken in 64 bits: 300,000,000 vertices of 20 bytes make 6,000,000,000, which
    // would wrap in 32 bits and pass the test. A stride of 0 needs no bytes and succeeds with an
    // empty list.
    const uint64_t bytes = uint64_t{count} * stride;
    if (bytes > in.Left())
        return false;
    out.resize(static_cast<size_t>(bytes));
    return in.Take(out.data(), out.size());
}

bool ReadIndices(Bytes& in, uint32_t count, std::vector<uint16_t>& out) {
    // Each index takes two bytes, so 3 indices need 6 bytes left.
    if (uint64_t{count} * 2 > in.Left())
        return false;
    out.resize(count);
    return in.Take(out.data(), out.size() * 2);
}

// Takes the 64-byte record whole, picks fields from it by offset, then reads nodes, vertices and
// indices straight behind it. The header is filled in as a version 2 tree would have it, so later
// code can treat both alike.
bool ReadVersion1Tree(Bytes& in, AbtsTree& tree) {
    uint8_t record[kVersion1RecordBytes];
    if (!in.Take(record, sizeof record))
        return false;
    // The destination's type decides how many bytes are taken, so changing a member's type changes
    // what is read from the record. Copying instead of casting also avoids misaligned access.
    auto word = [&](size_t offset, auto& out) { std::memcpy(&out, record + offset, sizeof out); };
    uint32_t textureId = 0;
    uint32_t vertexSize = 0;
    tree.version1 = true;
    tree.record.alpha = record[1] != 0;
    tree.record.mergedTexture = record[2] != 0;
    word(4, tree.abt.nodeCount);
    word(6, tree.abt.contextCount);
    word(8, textureId);
    word(12, tree.record.lightmapId);
    word(16, tree.abt.vertexCount);
    word(20, tree.abt.indexCount);
    word(24, vertexSize);
    word(28, tree.abt.centre);
    word(40, tree.abt.halfExtents);
    word(52, tree.record.lightScale);
    AbtsTreeHeader& header = tree.header;
    header.technique = tree.record.alpha ? kTechniqueAlpha : kTechniqueOpaque;
    header.flags = static_cast<uint8_t>((record[2] != 0 ? AbtsTreeHeader::kMergedTexture : 0) |
                                        (record[0] != 0 ? AbtsTreeHeader::kFlagA : 0));
    // A vertex size of 28 gives kind 2, format 9 and a lightmap mask of 32; every other size gets
    // the values for one UV set. Formats 5 and 9 agree with the unpacked sizes 20 and 28 in
    // AbtsVertexSize.
    const bool twoUvSets = vertexSize == kTwoUvSetSize;
    header.vertexKind = twoUvSets ? 2 : 1;
    header.textureBaseId = textureId;
    // The record has one set of values, so all variants receive the same.
    for (AbtsVariant& variant : header.variants) {
        variant.vertexFormat = twoUvSets ? 9 : 5;
        variant.textureMask = 1;
        variant.lightmapMask = twoUvSets ? 32 : 0;
        variant.lightmapIds = {tree.record.lightmapId, 0, 0, 0};
        variant.materialId = AbtsVariant::kNoMaterial;
    }
    // A size that is neither of the two vertex kinds carries no vertex bytes.
    const uint32_t stride = vertexSize == kOneUvSetSize || twoUvSets ? vertexSize : 0;
    // The order of these calls is the order of the lists in the file. The first failure stops the
    // chain, since the cursor would no longer stand at the start of the next list.
    return ReadNodes(in, tree.abt.nodeCount, *tree.nodes) &&
           ReadVertices(in, tree.abt.vertexCount, stride, *tree.vertices) &&
           ReadIndices(in, tree.abt.indexCount, *tree.indices);
}

// Reads the fields in file order and steps over the unused gaps. On failure the header may be
// partly filled, which is harmless because the whole file is then rejected.
bool ReadTreeHeader(Bytes& in, AbtsTreeHeader& header) {
    if (!in.Get(header.technique) || !in.Get(header.flags) || !in.Get(header.vertexKind) || !in.Skip(2) ||
        !in.Get(header.textureBaseId))
        return false;
    for (AbtsVariant& variant : header.variants) {
        if (!in.Get(variant.vertexFormat) || !in.Get(variant.textureMask) || !in.Get(variant.lightmapMask) ||
            !in.Take(variant.lightmapIds.data(), sizeof variant.lightmapIds) || !in.Get(variant.materialId) ||
            !in.Skip(4))
            return false;
    }
    return in.Take(header.positionOffset.data(), sizeof header.positionOffset);
}

bool ReadVectors(Bytes& in, std::initializer_list<const char*> names, std::vector<AbtsMaterialVector>& out) {
    for (const char* name : names) {
        // The names are given by the chunk's kind, not stored in the file; the file holds just the
        // values, in the order of the list. They are appended, so vectors from an earlier chunk of
        // the tree stay.
        AbtsMaterialVector vector{name, {}};
        if (!in.Take(vector.value.data(), sizeof vector.value))
            return false;
        out.push_back(std::move(vector));
    }
    return true;
}

// The chunks of N trees, each ended by TEND; what a tree reads is checked against its own headers.
bool ReadVersion2Trees(Bytes& in, std::vector<AbtsTree>& trees) {
    // A tree goes from kNone through SNHD to kHeader, through ABTD to kLists, and through TEND
    // back to kNone. The list chunks need the counts and the vertex format, so they are accepted
    // just in kLists, where they may come in any order.
    enum class Stage { kNone, kHeader, kLists };
    Stage stage = Stage::kNone;
    size_t done = 0;
    // Ends with the TEND of the last tree; bytes behind it are not looked at.
    while (done < trees.size()) {
        AbtsTree& tree = trees[done];
        uint32_t tag = 0;
        // The second word of the chunk header is read to move past it and is not used. What a
        // chunk takes follows from its tag and the tree's headers, which is why an unknown tag
        // cannot be skipped and fails the read.
        uint32_t ignored = 0;
        if (!in.Get(tag) || !in.Get(ignored))
            return false;
        // Worked out for every chunk but used by VBDA alone, which the stage test admits only
        // after SNHD has filled the header. The first variant's format speaks for the whole tree;
        // an unknown format gives stride 0 and so no vertex bytes.
        const uint32_t stride = AbtsVertexSize(tree.header.variants[0].vertexFormat,
                                               (tree.header.flags & AbtsTreeHeader::kPackedVertices) != 0);
        switch (tag) {
            case AbtsTag("SNHD"):
                if (stage != Stage::kNone || !ReadTreeHeader(in, tree.header))
                    return false;
                stage = Stage::kHeader;
                break;
            case AbtsTag("ABTD"):
                if (stage != Stage::kHeader || !in.Get(tree.abt.nodeCount) || !in.Get(tree.abt.contextCount) ||
                    !in.Get(tree.abt.vertexCount) || !in.Get(tree.abt.indexCount) || !in.Floats(tree.abt.centre) ||
                    !in.Floats(tree.abt.halfExtents) || !ReadNodes(in, tree.abt.nodeCount, *tree.nodes))
                    return false;
                stage = Stage::kLists;
                break;
            case AbtsTag("VBDA"):
                if (stage != Stage::kLists || !ReadVertices(in, tree.abt.vertexCount, stride, *tree.vertices))
                    return false;
                break;
            case AbtsTag("IBDA"):
                if (stage != Stage::kLists || !ReadIndices(in, tree.abt.indexCount, *tree.indices))
                    return false;
                break;
            case AbtsTag("LMSU"):
                if (stage != Stage::kLists ||
                    !ReadVectors(in, {"baseLightMapScale_params", "baseLightMapAdd_params"}, tree.materialVectors))
                    return false;
                break;
            case AbtsTag("LMUE"):
                if (stage != Stage::kLists || !ReadVectors(in,
                                                           {"baseLightMapScale_params", "baseLightMapAdd_params",
                                                            "dirLightMapScale_params", "dirLightMapAdd_params"},
                                                           tree.materialVectors))
                    return false;
                break;
            case AbtsTag("LMCG"): {
                std::array<float, 3> abc{};
                if (stage != Stage::kLists || !in.Floats(abc))
                    return false;
                // The chunk holds three floats, which go behind a fixed 1: 0.5, 0.25 and 0 in the
                // file become 1, 0.5, 0.25, 0.
                tree.materialVectors.push_back({"LightMapScale", {1.0f, abc[0], abc[1], abc[2]}});
                break;
            }
            case AbtsTag("TEND"):
                // A tree may end without vertex or index chunks, but not before its ABTD. Its
                // lists are then empty.
                if (stage != Stage::kLists)
                    return false;
                stage = Stage::kNone;
                ++done;
                break;
            // These two are passed over by their 8-byte header alone, in any stage; the next chunk
            // header is expected right behind.
            case AbtsTag("COLM"):
            case AbtsTag("PREV"):
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

// Gives the bytes of one vertex, such as 28 for format 9, or 14 when packed. The result 0 marks an
// unknown format, and ReadVertices then reads nothing.
uint32_t AbtsVertexSize(uint32_t format, bool packed) {
    switch (format) {
        case 5:
            return packed ? 10 : 20;
        case 9:
            return packed ? 14 : 28;
        case 265:
        case 4105:
            return packed ? 17 : 32;
        case 777:
            return packed ? 20 : 36;
        case 1033:
        case 8201:
            return packed ? 18 : 32;
        case 3081:
            return packed ? 22 : 36;
        default:
            return 0;
    }
}

// Walks the tree from node 0 with a list of its own instead of recursion, so a deep tree cannot
// exhaust the call stack. Nodes the walk does not reach are not checked.
bool IsSoundAbt(const std::vector<NodeAbt>& nodes, size_t indexCount) {
    if (nodes.empty())
        return true;
    std::vector<uint8_t> seen(nodes.size(), 0);
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
        const uint32_t at = pending.back();
        pending.pop_back();
        // Reaching a node twice means a loop or a shared child. Refusing it bounds the walk by the
        // node count: a root whose second child is 0 fails when it comes up again.
        if (at >= nodes.size() || seen[at] != 0)
            return false;
        seen[at] = 1;
        const NodeAbt& node = nodes[at];
        if (node.leaf != 0) {
            // Added in 64 bits, as a first index near the 32-bit limit plus its count would wrap
            // to a small number and pass.
            if (uint64_t{node.firstIndex} + node.indexCount > indexCount)
                return false;
            continue;
        }
        pending.push_back(node.secondChild);
        // In an inner node leafId holds the index of the first child. It is pushed last and so
        // visited first.
        pending.push_back(node.leafId);
    }
    return true;
}

// Resets the result, reads the fixed front part, then the trees, then checks them. A file too
// short for the front part is reported as damaged whatever its version says.
AbtsReadResult ReadAbtsFile(const uint8_t* bytes, size_t size, AbtsFile& out) {
    out = AbtsFile{};
    // A null pointer is treated as an empty file, so the first read fails and the result is
    // kDamaged.
    Bytes in(bytes, bytes != nullptr ? size : 0);
    uint16_t count = 0;
    if (!in.Get(out.version) || !in.Get(count) || !in.Floats(out.regionCentre) || !in.Floats(out.regionHalfExtents) ||
        !in.Floats(out.boundsCentre) || !in.Floats(out.boundsHalfExtents))
        return AbtsReadResult::kDamaged;
    if (out.version != 1 && out.version != 2)
        return AbtsReadResult::kOtherVersion;
    // A version 2 tree takes at least 24 + 96 + 36 = 156 bytes, so a count of 2 needs 312 left.
    // This stops a damaged count before the trees are allocated.
    const size_t least = out.version == 1 ? kVersion1RecordBytes : kVersion2TreeMinimum;
    if (size_t{count} * least > in.Left())
        return AbtsReadResult::kDamaged;
    out.trees.resize(count);
    bool read = true;
    if (out.version == 1) {
        // Once a tree fails, the flag keeps the remaining ones from being read at a wrong
        // position.
        for (AbtsTree& tree : out.trees)
            read = read && ReadVersion1Tree(in, tree);
    } else {
        read = ReadVersion2Trees(in, out.trees);
    }
    for (const AbtsTree& tree : out.trees) {
        // A tree without indices draws nothing, whatever its leaves say.
        read = read && (tree.indices->empty() || IsSoundAbt(*tree.nodes, tree.indices->size()));
        // Every index names one of the tree's vertices, so that no draw reads beyond its buffer.
        for (uint16_t index : *tree.indices)
            read = read && index < tree.abt.vertexCount;
    }
    if (!read) {
        // The trees go, but the version, region and bounds read from the front part stay in the
        // result.
        out.trees.clear();
        return AbtsReadResult::kDamaged;
    }
    return AbtsReadResult::kRead;
}

}  // namespace zubo::world
