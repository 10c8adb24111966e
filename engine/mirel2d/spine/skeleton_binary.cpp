/*
 * Reads a skeleton from a compact tagged byte format by first rebuilding it as a rapidjson
 * document, which buildSkeletonData then turns into skeleton data. After the magic and version
 * comes one root value, and arrays and objects nest further values inside it. One cursor is shared
 * by the whole recursive descent, so each read starts where the last one ended. A failure anywhere
 * makes the whole read fail.
 */
#include "engine/mirel2d/spine/skeleton_binary.h"

#include <cmath>
#include <cstring>

#include <rapidjson/document.h>

#include "engine/mirel2d/spine/kit_log.h"
#include "engine/mirel2d/spine/skeleton_data.h"
#include "engine/mirel2d/spine/skeleton_document.h"
#include "engine/mirel2d/spine/skeleton_file.h"
#include "engine/utils/byte_cursor.h"

namespace spine {

namespace {

using zubo::common::ByteCursor;

// Decodes one value per call to read, recursing for the items of arrays and objects. On false, the
// output may be partly filled and should be dropped.
class TreeReader {
public:
    TreeReader(ByteCursor& cursor, rapidjson::Document::AllocatorType& allocator)
        : cursor(cursor), allocator(allocator) {}

    // Every record takes at least one byte, so no count can claim more than the bytes left.
    bool read(rapidjson::Value* out, int depth) {
        uint8_t tag = 0;
        // The root is at depth 0 and kMaxDepth itself is still accepted. The limit bounds the
        // recursion, so nested input cannot exhaust the stack.
        if (depth > SkeletonBinary::kMaxDepth || !cursor.ReadU8(tag)) {
            return false;
        }
        switch (tag) {
            case SkeletonBinary::kNull:
                out->SetNull();
                return true;
            case SkeletonBinary::kFalse:
            case SkeletonBinary::kTrue:
                out->SetBool(tag == SkeletonBinary::kTrue);
                return true;
            case SkeletonBinary::kNumber: {
                float value = 0.0f;
                // JSON has no infinities or NaN, and the integer cast below needs a finite value.
                if (!cursor.ReadF32LE(value) || !std::isfinite(value)) {
                    return false;
                }
                // Whole numbers stay whole, so that indices read as indices.
                if (value == std::floor(value) && std::fabs(value) < 2.0e9f) {
                    // 3.0 becomes the integer 3 and 2.5 stays a double. 3.0e9 is whole but also
                    // stays a double, because the bound keeps the cast within a 32-bit int.
                    out->SetInt(static_cast<int>(value));
                } else {
                    out->SetDouble(value);
                }
                return true;
            }
            case SkeletonBinary::kString:
                return readString(out);
            case SkeletonBinary::kArray: {
                uint64_t count = 0;
                if (!cursor.ReadVarint(count) || count > cursor.Remaining()) {
                    return false;
                }
                out->SetArray();
                // The count was checked against the bytes left, so a tiny input cannot ask for a
                // huge reservation.
                out->Reserve(static_cast<rapidjson::SizeType>(count), allocator);
                for (uint64_t i = 0; i < count; ++i) {
                    rapidjson::Value item;
                    if (!read(&item, depth + 1)) {
                        return false;
                    }
                    // PushBack moves the item into the array, which is why a fresh one is declared
                    // on each round.
                    out->PushBack(item, allocator);
                }
                return true;
            }
            case SkeletonBinary::kObject: {
                uint64_t count = 0;
                // A member takes at least two bytes, one for the key's length and one for the
                // value's tag. With 9 bytes left, at most 4 members pass.
                if (!cursor.ReadVarint(count) || count > cursor.Remaining() / 2) {
                    return false;
                }
                out->SetObject();
                for (uint64_t i = 0; i < count; ++i) {
                    rapidjson::Value key;
                    rapidjson::Value item;
                    // Keys carry no tag of their own: the length follows directly.
                    if (!readString(&key) || !read(&item, depth + 1)) {
                        return false;
                    }
                    out->AddMember(key, item, allocator);
                }
                return true;
            }
            default:
                return false;
        }
    }

private:
    bool readString(rapidjson::Value* out) {
        uint64_t length = 0;
        const uint8_t* bytes = nullptr;
        // The length is compared at 64 bits before it is narrowed to size_t.
        if (!cursor.ReadVarint(length) || length > cursor.Remaining() ||
            !cursor.ReadView(static_cast<size_t>(length), bytes)) {
            return false;
        }
        // Names are compared as C strings: a zero inside one would cut it.
        if (std::memchr(bytes, 0, static_cast<size_t>(length)) != nullptr) {
            return false;
        }
        // Passing the allocator makes rapidjson copy the characters, so the tree does not point
        // into the input bytes.
        out->SetString(reinterpret_cast<const char*>(bytes), static_cast<rapidjson::SizeType>(length), allocator);
        return true;
    }

    ByteCursor& cursor;
    rapidjson::Document::AllocatorType& allocator;
};

}  // namespace

std::unique_ptr<SkeletonData> SkeletonBinary::readSkeletonDataFile(const std::string& path) {
    std::string bytes;
    if (!readSkeletonFile(path, &bytes)) {
        return nullptr;
    }
    return readSkeletonData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::unique_ptr<SkeletonData> SkeletonBinary::readSkeletonData(const uint8_t* bytes, size_t size) {
    ByteCursor cursor(bytes, size);
    char magic[4] = {};
    uint8_t version = 0;
    if (!cursor.ReadBytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(magic)) != 0 ||
        !cursor.ReadU8(version) || version != kVersion) {
        SPINE_FAIL(nullptr, "not a binary skeleton file of version %d", kVersion);
    }
    rapidjson::Document document;
    // The tree is allocated from the document's own allocator and so lives as long as the
    // document. Bytes left over after the root value count as malformed too.
    if (!TreeReader(cursor, document.GetAllocator()).read(&document, 0) || cursor.Remaining() != 0) {
        SPINE_FAIL(nullptr, "the binary skeleton file is cut short or malformed at byte %zu", cursor.Position());
    }
    return buildSkeletonData(document, loader, scale);
}

}  // namespace spine
