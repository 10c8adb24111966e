#include "engine/filesystem/zip_format.h"

#include "engine/utils/byte_cursor.h"

namespace zubo::filesystem::zip {

namespace {

// The layouts, read and written through the same lists.
template <typename Io, typename H>
bool LocalHeaderFields(Io& io, H& header) {
    return FieldsLE(io, header.signature, header.version, header.flags, header.method, header.time, header.date,
                    header.crc, header.compressedSize, header.uncompressedSize, header.nameLength, header.extraLength);
}

template <typename Io, typename H>
bool CentralHeaderFields(Io& io, H& header) {
    return FieldsLE(io, header.signature, header.versionMadeBy, header.versionNeeded, header.flags, header.method,
                    header.time, header.date, header.crc, header.compressedSize, header.uncompressedSize,
                    header.nameLength, header.extraLength, header.commentLength, header.diskStart,
                    header.internalAttributes, header.externalAttributes, header.localHeaderOffset);
}

template <typename Io, typename R>
bool EndOfCentralFields(Io& io, R& record) {
    return FieldsLE(io, record.signature, record.disk, record.centralDisk, record.entriesOnDisk, record.entries,
                    record.centralSize, record.centralOffset, record.commentLength);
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

bool ReadCentralHeader(const uint8_t* bytes, size_t size, CentralHeader& header) {
    common::ByteCursor cursor(bytes, size);
    return CentralHeaderFields(cursor, header);
}

void WriteCentralHeader(std::vector<uint8_t>& out, const CentralHeader& header) {
    common::ByteWriter writer(out);
    CentralHeaderFields(writer, header);
}

bool ReadEndOfCentral(const uint8_t* bytes, size_t size, EndOfCentral& record) {
    common::ByteCursor cursor(bytes, size);
    return EndOfCentralFields(cursor, record);
}

void WriteEndOfCentral(std::vector<uint8_t>& out, const EndOfCentral& record) {
    common::ByteWriter writer(out);
    EndOfCentralFields(writer, record);
}

}  // namespace zubo::filesystem::zip
