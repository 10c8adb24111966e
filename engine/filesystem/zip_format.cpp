#include "engine/filesystem/zip_format.h"

#include "engine/filesystem/byte_cursor.h"

namespace zubo::filesystem::zip {

bool ReadLocalHeader(const uint8_t* bytes, size_t size, LocalHeader& header) {
    ByteCursor cursor(bytes, size);
    return cursor.ReadU32LE(header.signature) && cursor.ReadU16LE(header.version) && cursor.ReadU16LE(header.flags) &&
           cursor.ReadU16LE(header.method) && cursor.ReadU16LE(header.time) && cursor.ReadU16LE(header.date) &&
           cursor.ReadU32LE(header.crc) && cursor.ReadU32LE(header.compressedSize) &&
           cursor.ReadU32LE(header.uncompressedSize) && cursor.ReadU16LE(header.nameLength) &&
           cursor.ReadU16LE(header.extraLength);
}

void WriteLocalHeader(std::vector<uint8_t>& out, const LocalHeader& header) {
    ByteWriter writer(out);
    writer.PutU32LE(header.signature);
    writer.PutU16LE(header.version);
    writer.PutU16LE(header.flags);
    writer.PutU16LE(header.method);
    writer.PutU16LE(header.time);
    writer.PutU16LE(header.date);
    writer.PutU32LE(header.crc);
    writer.PutU32LE(header.compressedSize);
    writer.PutU32LE(header.uncompressedSize);
    writer.PutU16LE(header.nameLength);
    writer.PutU16LE(header.extraLength);
}

}  // namespace zubo::filesystem::zip
