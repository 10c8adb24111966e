#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::filesystem::zip {

// Local file headers are scanned in order; the central directory is read only for entries whose
// sizes follow their data (a data descriptor), as archives written to a stream have them.
inline constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr uint32_t kLocalHeaderSize = 30;
inline constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
inline constexpr uint32_t kCentralHeaderSize = 46;
inline constexpr uint32_t kEndOfCentralSignature = 0x06054B50;
inline constexpr uint32_t kEndOfCentralSize = 22;
inline constexpr uint32_t kMaxCommentLength = 0xFFFF;
inline constexpr uint16_t kFlagEncrypted = 0x0001;
// The local header's crc and sizes are 0; the real ones follow the data.
inline constexpr uint16_t kFlagDataDescriptor = 0x0008;
inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflate = 8;
// A 32-bit field holding this value has its real value in a zip64 extra field.
inline constexpr uint32_t kZip64Marker = 0xFFFFFFFF;

struct LocalHeader {
    uint32_t signature = kLocalHeaderSignature;
    uint16_t version = 20;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
};

// One entry of the central directory, followed by its name, extra field and comment.
struct CentralHeader {
    uint32_t signature = kCentralHeaderSignature;
    uint16_t versionMadeBy = 20;
    uint16_t versionNeeded = 20;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
    uint16_t commentLength = 0;
    uint16_t diskStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;
};

// The last record of an archive, followed by the archive comment.
struct EndOfCentral {
    uint32_t signature = kEndOfCentralSignature;
    uint16_t disk = 0;
    uint16_t centralDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t entries = 0;
    uint32_t centralSize = 0;
    uint32_t centralOffset = 0;
    uint16_t commentLength = 0;
};

bool ReadLocalHeader(const uint8_t* bytes, size_t size, LocalHeader& header);
void WriteLocalHeader(std::vector<uint8_t>& out, const LocalHeader& header);
bool ReadCentralHeader(const uint8_t* bytes, size_t size, CentralHeader& header);
void WriteCentralHeader(std::vector<uint8_t>& out, const CentralHeader& header);
bool ReadEndOfCentral(const uint8_t* bytes, size_t size, EndOfCentral& record);
void WriteEndOfCentral(std::vector<uint8_t>& out, const EndOfCentral& record);

}  // namespace zubo::filesystem::zip
