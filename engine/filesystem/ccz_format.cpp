/*
 * Reads the header fields in their stored order and stops at the first that does not fit, leaving
 * later fields unset and returning false.
 */
#include "engine/filesystem/ccz_format.h"

#include "engine/utils/byte_cursor.h"

namespace zubo::filesystem::ccz {

bool ReadHeader(const uint8_t* bytes, uint32_t size, Header& header) {
    common::ByteCursor cursor(bytes, size);
    return cursor.ReadBytes(header.magic, 4) && cursor.ReadU16BE(header.compressionType) &&
           cursor.ReadU16BE(header.version) && cursor.ReadU32BE(header.checksum) && cursor.ReadU32BE(header.length);
}

}  // namespace zubo::filesystem::ccz
