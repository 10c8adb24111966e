#include "engine/filesystem/zip_format.h"

#include "engine/utils/byte_cursor.h"

namespace zubo::filesystem::zip {

namespace {

// The layout, read and written through the same list.
template <typename Io, typename H>
bool LocalHeaderFields(Io& io, H& header) {
    return FieldsLE(io, header.signature, header.version, header.flags, header.method, header.time, header.date,
                    header.crc, header.compressedSize, header.uncompressedSize, header.nameLength, header.extraLength);
}

}  // namespace

bool ReadLocalHeader(const uint8_t* bytes, size_t size, LocalHeader& header) {
    common::ByteCursor cursor(bytes, size);
    return LocalHeaderFields(cursor, header);
}

void WriteLocalHeader(std::vector<uint8_t>& out, const LocalHeader& header) {
    common::ByteWriter writer(out);
    LocalHeaderFields(writer, header);
}

}  // namespace zubo::filesystem::zip
