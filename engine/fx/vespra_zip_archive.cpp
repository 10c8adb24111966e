/*
 * Indexes a zip's central directory into two maps, one of entries and one of folders, and unpacks
 * an entry into a memory stream when it is asked for. Open hands out an archive only after Index
 * has succeeded. Index calls IndexEntry once per record, and OpenFile looks up a name and passes
 * its entry to ReadEntry. All reads share one stream and its position, so Index and OpenFile hold
 * the lock for their whole run. Map keys are lower case with forward slashes.
 */
#include "engine/fx/vespra_zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "engine/filesystem/zip_format.h"
#include "engine/fx/vespra_directory_info.h"
#include "engine/fx/vespra_log.h"
#include "engine/fx/vespra_memory_stream.h"
#include "engine/fx/vespra_zip_archive_impl.h"
#include "engine/utils/string_utils.h"

namespace Vespra {

namespace zip = zubo::filesystem::zip;

namespace {

constexpr int kLogLevel = 2;
constexpr uint16_t kMaxFieldLength = 1024;
constexpr uint64_t kInflateSlack = 1024;

// Builds the key used for lookups: "\Shaders\A.bin" becomes "shaders/a.bin". Only one leading
// slash is dropped.
std::string Normalised(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.front() == '/') {
        path.erase(0, 1);
    }
    return zubo::common::ToLowerCopy(path);
}

}  // namespace

std::shared_ptr<ZipArchive> ZipArchive::Open(std::shared_ptr<IStream> stream) {
    if (stream == nullptr) {
        return nullptr;
    }
    // Index calls weak_from_this, which works only once a shared_ptr owns the object, so indexing
    // can't move into the constructor.
    auto archive = std::make_shared<ZipArchiveImpl>(std::move(stream));
    if (!archive->Index()) {
        return nullptr;
    }
    return archive;
}

ZipArchiveImpl::ZipArchiveImpl(std::shared_ptr<IStream> stream) : stream(std::move(stream)) {}

ZipArchiveImpl::~ZipArchiveImpl() = default;

bool ZipArchiveImpl::SeekWithin(uint64_t offset) {
    // Seek takes a signed 32-bit offset, so places beyond 2147483647 are refused before the cast.
    // An offset equal to the size passes, with nothing left to read there.
    if (offset > stream->GetSize() || offset > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return false;
    }
    return stream->Seek(static_cast<int32_t>(offset), 0) && static_cast<uint64_t>(stream->Tell()) == offset;
}

bool ZipArchiveImpl::Index() {
    std::lock_guard<std::mutex> hold(lock);
    const std::string archiveName = stream->GetName();
    // The root folder has the empty name and must be entered before any record, since names
    // without a slash look it up as their parent.
    directories.emplace("", std::make_shared<DirectoryInfoImpl>(weak_from_this(), ""));

    const uint32_t size = stream->GetSize();
    // The size test comes first because the unsigned subtraction would wrap on a shorter stream.
    // The footer is expected in the very last bytes, so an archive with a comment after it fails
    // the signature check below.
    if (size < zip::kEndOfCentralSize || !SeekWithin(size - zip::kEndOfCentralSize)) {
        Log(kLogLevel, "ZipFileSystem::openZip Failed to seek to footer (opening %s)\n", archiveName.c_str());
        return false;
    }
    uint8_t footer[zip::kEndOfCentralSize];
    zip::EndOfCentral end;
    if (stream->Read(footer, sizeof footer) != sizeof footer || !zip::ReadEndOfCentral(footer, sizeof footer, end)) {
        Log(kLogLevel, "ZipFileSystem::openZip Failed to read footer (opening %s)\n", archiveName.c_str());
        return false;
    }
    if (end.signature != zip::kEndOfCentralSignature) {
        Log(kLogLevel, "ZipFileSystem::openZip Invalid footer signature (opening %s)\n", archiveName.c_str());
        return false;
    }
    if (!SeekWithin(end.centralOffset)) {
        Log(kLogLevel, "ZipFileSystem::openZip Failed to seek to directory start (opening %s)\n", archiveName.c_str());
        return false;
    }
    // A count larger than the stream holds runs out of records; nothing is reserved from it.
    for (uint32_t i = 0; i < end.entries; ++i) {
        if (!IndexEntry(archiveName)) {
            return false;
        }
    }
    return true;
}

// Reads one central record at the stream's position. False abandons the whole archive, while a
// file whose folder is unknown only costs a message.
bool ZipArchiveImpl::IndexEntry(const std::string& archiveName) {
    uint8_t record[zip::kCentralHeaderSize];
    zip::CentralHeader header;
    if (stream->Read(record, sizeof record) != sizeof record ||
        !zip::ReadCentralHeader(record, sizeof record, header)) {
        Log(kLogLevel, "ZipFileSystem::openZip Failed to read directory entry (opening %s)\n", archiveName.c_str());
        return false;
    }
    if (header.signature != zip::kCentralHeaderSignature) {
        Log(kLogLevel, "ZipFileSystem::openZip Invalid directory signature (opening %s)\n", archiveName.c_str());
        return false;
    }
    const struct {
        uint16_t length;
        const char* message;
    } limits[] = {
        {header.nameLength, "ZipFileSystem::openZip Filename is too long (opening %s)\n"},
        {header.extraLength, "ZipFileSystem::openZip Extra field is too long (opening %s)\n"},
        {header.commentLength, "ZipFileSystem::openZip File comment is too long (opening %s)\n"},
    };
    for (const auto& limit : limits) {
        // A field of 1024 bytes passes and one of 1025 is refused, before the name is allocated.
        if (limit.length > kMaxFieldLength) {
            Log(kLogLevel, limit.message, archiveName.c_str());
            return false;
        }
    }
    std::string name(header.nameLength, '\0');
    if (stream->Read(name.data(), header.nameLength) != header.nameLength) {
        Log(kLogLevel, "ZipFileSystem::openZip Failed to read directory entry (opening %s)\n", archiveName.c_str());
        return false;
    }
    // Skips the extra field and comment, relative to the position after the name, so that the next
    // record starts where the next read does.
    stream->Seek(header.extraLength + header.commentLength, 1);
    std::replace(name.begin(), name.end(), '\\', '/');

    // A folder's record ends in a slash: "Fx/" adds the folder "fx", then goes on to be entered
    // and listed under its parent like a file. A folder already known is kept with its contents.
    if (!name.empty() && name.back() == '/') {
        name.pop_back();
        const std::string folder = zubo::common::ToLowerCopy(name);
        directories.emplace(folder, std::make_shared<DirectoryInfoImpl>(weak_from_this(), folder));
    }
    Entry entry;
    entry.localHeaderOffset = header.localHeaderOffset;
    entry.sizesFollowData = (header.flags & zip::kFlagDataDescriptor) != 0;
    entry.compressedSize = header.compressedSize;
    entry.uncompressedSize = header.uncompressedSize;
    // A later record of a name already entered replaces it, and is listed once.
    const bool repeated = !entries.insert_or_assign(zubo::common::ToLowerCopy(name), entry).second;
    if (repeated) {
        return true;
    }

    // "Fx/Maps/a.bin" splits into the parent "Fx/Maps", looked up as "fx/maps", and the last part
    // "a.bin", which keeps its letter case.
    const size_t slash = name.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    const auto directory = directories.find(zubo::common::ToLowerCopy(parent));
    // Folders come only from their own records, so a folder's record must precede its contents. A
    // file that comes too early is missing from the listing but can still be opened by name.
    if (directory == directories.end()) {
        Log(kLogLevel, "ZipFileSystem::openZip Failed to find directory %s (opening %s)\n", parent.c_str(),
            archiveName.c_str());
        return true;
    }
    directory->second->Add(last);
    return true;
}

std::shared_ptr<IStream> ZipArchiveImpl::OpenFile(const std::string& name) {
    std::lock_guard<std::mutex> hold(lock);
    const auto found = entries.find(Normalised(name));
    if (found == entries.end()) {
        return nullptr;
    }
    return ReadEntry(found->second, name);
}

// Moves the shared stream, so the caller must hold the lock. The name asked for serves only the
// messages.
std::shared_ptr<IStream> ZipArchiveImpl::ReadEntry(const Entry& entry, const std::string& asked) {
    const std::string archiveName = stream->GetName();
    const char* names[] = {asked.c_str(), archiveName.c_str()};
    if (!SeekWithin(entry.localHeaderOffset)) {
        Log(kLogLevel, "ZipFileSystem::readFile Failed to seek to local header (%s in %s)\n", names[0], names[1]);
        return nullptr;
    }
    uint8_t record[zip::kLocalHeaderSize];
    zip::LocalHeader header;
    if (stream->Read(record, sizeof record) != sizeof record || !zip::ReadLocalHeader(record, sizeof record, header)) {
        Log(kLogLevel, "ZipFileSystem::readFile Failed to read local header (%s in %s)\n", names[0], names[1]);
        return nullptr;
    }
    if (header.signature != zip::kLocalHeaderSignature) {
        Log(kLogLevel, "ZipFileSystem::readFile Invalid local header signature (%s in %s)\n", names[0], names[1]);
        return nullptr;
    }
    // The lengths come from the local header, since its extra field may differ from the central
    // one. Offset 100 with a 30-byte header, a 9-byte name and 4 extra bytes puts the data at 143.
    // The sum is made in 64 bits so that it can't wrap.
    const uint64_t dataStart =
        uint64_t{entry.localHeaderOffset} + zip::kLocalHeaderSize + header.nameLength + header.extraLength;
    if (!SeekWithin(dataStart)) {
        Log(kLogLevel, "ZipFileSystem::readFile Failed to seek to data (%s in %s)\n", names[0], names[1]);
        return nullptr;
    }
    if (header.method != zip::kMethodStored && header.method != zip::kMethodDeflate) {
        Log(kLogLevel, "ZipFileSystem::readFile Compression method %d not yet supported (%s in %s)\n", header.method,
            names[0], names[1]);
        return nullptr;
    }
    // This must come before the size checks, so that they test the sizes actually used.
    if (entry.sizesFollowData) {
        header.compressedSize = entry.compressedSize;
        header.uncompressedSize = entry.uncompressedSize;
    }
    // Sizes are checked against what the stream can hold before anything is allocated.
    const uint64_t left = stream->GetSize() - dataStart;
    if (header.compressedSize > left) {
        Log(kLogLevel, "ZipFileSystem::readFile Data read error (%s in %s)\n", names[0], names[1]);
        return nullptr;
    }
    std::vector<uint8_t> packed(header.compressedSize);
    if (stream->Read(packed.data(), header.compressedSize) != header.compressedSize) {
        Log(kLogLevel, "ZipFileSystem::readFile Data read error (%s in %s)\n", names[0], names[1]);
        return nullptr;
    }
    if (header.method == zip::kMethodStored) {
        // A stored entry's length is its compressed size; the uncompressed size isn't consulted.
        return std::make_shared<MemoryStream>(packed.data(), header.compressedSize, std::string());
    }
    // Ten packed bytes may claim at most 10 * 1032 + 1024 = 11344 bytes; the slack keeps very
    // small entries from being refused.
    if (header.uncompressedSize > uint64_t{header.compressedSize} * kMaxInflateRatio + kInflateSlack) {
        Log(kLogLevel, "ZipFileSystem::readFile Failed to alloc data buffer (%s in %s)\n", names[0], names[1]);
        return nullptr;
    }
    // One spare byte lets an empty entry finish its stream and shows an entry longer than stated.
    std::vector<uint8_t> data(uint64_t{header.uncompressedSize} + 1);
    z_stream inflater{};
    // Negative window bits select raw deflate, because zip entries carry no zlib header or
    // checksum.
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK) {
        Log(kLogLevel, "ZipFileSystem::readFile inflateInit2 failed (%s in %s)\n", names[0], names[1]);
        return nullptr;
    }
    inflater.next_in = packed.data();
    inflater.avail_in = header.compressedSize;
    inflater.next_out = data.data();
    inflater.avail_out = static_cast<uInt>(data.size());
    // All the input and room for the output are present, so a single call must reach the end, and
    // any result but Z_STREAM_END is a failure.
    int result = inflate(&inflater, Z_FINISH);
    // Only a stream that ends exactly at the stated size leaves no byte unwritten.
    if (result == Z_STREAM_END && inflater.total_out != header.uncompressedSize) {
        result = Z_DATA_ERROR;
    }
    // Runs before the result is tested, so zlib's state is released on both paths.
    inflateEnd(&inflater);
    if (result != Z_STREAM_END) {
        Log(kLogLevel, "ZipFileSystem::readFile Decompression error %d (%s in %s)\n", result, names[0], names[1]);
        return nullptr;
    }
    return std::make_shared<MemoryStream>(data.data(), header.uncompressedSize, std::string());
}

bool ZipArchiveImpl::Exists(const std::string& name) const {
    const std::string key = zubo::common::ToLowerCopy(name);
    return entries.count(key) != 0 || directories.count(key) != 0;
}

std::shared_ptr<DirectoryInfo> ZipArchiveImpl::GetDirectory(const std::string& name) {
    std::lock_guard<std::mutex> hold(lock);
    // An empty name or "/" gives the root folder. A trailing slash is not removed, though folder
    // keys were stored without theirs.
    const auto found = directories.find(Normalised(name));
    if (found == directories.end()) {
        return nullptr;
    }
    return found->second;
}

std::vector<std::string> ZipArchiveImpl::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& entry : entries) {
        names.push_back(entry.first);
    }
    // The map has no defined order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Vespra
