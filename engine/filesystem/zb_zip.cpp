/*
 * Indexes a zip archive and opens its entries. LoadIndex walks the local headers from the start of
 * the archive and changes over to IndexFromCentralDirectory at the first entry whose sizes are not
 * in its local header; both record entries through Add. Open looks a name up and returns either a
 * window on the archive, for stored entries asked for as a stream, or a memory file filled by
 * copying or by Inflate. The lock covers the optional whole-archive cache and the reads that Open
 * makes on the shared real file.
 */
#include "engine/filesystem/zb_zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_stream_file.h"
#include "engine/filesystem/zip_central_directory.h"
#include "engine/filesystem/zip_format.h"

namespace zubo::filesystem {
namespace {

constexpr uint32_t kInflateBlock = 64 * 1024;

// Zip names use '/', so data\a.bin is looked up as data/a.bin. Letter case is left alone.
std::string ArchiveName(const std::string& name) {
    std::string key = name;
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

// Raw deflate into exactly output.size bytes, fed in blocks.
bool Inflate(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t outputLength,
             const std::string& key) {
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data without the zlib header and
    // trailer, which is how zip stores it; 15 stands for the largest window, 32 KB.
    if (inflateInit2(&stream, -15) != Z_OK) {
        return false;
    }
    stream.next_out = output;
    stream.avail_out = outputLength;
    uint32_t consumed = 0;
    bool failed = false;
    while (consumed < inputLength && stream.avail_out > 0) {
        // An input of 150000 bytes is fed as 65536, 65536 and 18928 when zlib takes each block
        // whole.
        const uint32_t block = std::min(kInflateBlock, inputLength - consumed);
        stream.next_in = const_cast<uint8_t*>(input + consumed);
        stream.avail_in = block;
        const int result = inflate(&stream, Z_NO_FLUSH);
        // Counts only what zlib really took, so bytes left over from a block are offered again in
        // the next round.
        consumed += block - stream.avail_in;
        if (result == Z_STREAM_END) {
            break;
        }
        // Z_BUF_ERROR means no progress was possible. With the output full that is no failure: the
        // loop ends and the length check below passes.
        if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_out == 0)) {
            failed = true;
            break;
        }
    }
    // data that ends before the promised length is as corrupt as data that does not inflate
    if (failed || stream.avail_out != 0) {
        FsError("Failed to inflate file %s", key.c_str());
        inflateEnd(&stream);
        return false;
    }
    if (inflateEnd(&stream) != Z_OK) {
        FsError("Failed to inflateEnd file %s", key.c_str());
        return false;
    }
    return true;
}

// A local header with its name, and where the entry's data begins.
struct LocalEntry {
    zip::LocalHeader header;
    std::string name;
    // Counted from the start of the archive, and set only when ReadLocalEntry succeeds.
    uint64_t dataAt = 0;
};

// False for anything that is not a complete local header, which is also how a scan notices that it
// has run past the last entry and into the central directory. The header and name are checked
// against size, but dataAt is not: callers must check the data range themselves.
bool ReadLocalEntry(ZBRealFile& file, uint64_t position, uint64_t size, LocalEntry& local) {
    uint8_t head[zip::kLocalHeaderSize];
    if (!common::RangeWithin(position, sizeof(head), size) || !ReadAt(file, position, head, sizeof(head)) ||
        !zip::ReadLocalHeader(head, sizeof(head), local.header) ||
        local.header.signature != zip::kLocalHeaderSignature) {
        return false;
    }
    const uint64_t nameAt = position + zip::kLocalHeaderSize;
    local.name.resize(local.header.nameLength);
    if (!common::RangeWithin(nameAt, local.header.nameLength, size) ||
        !ReadAt(file, nameAt, local.name.data(), local.header.nameLength)) {
        return false;
    }
    // With the 30 byte header at position 0, a name of 8 bytes and an extra field of 4, the data
    // begins at 42. The extra length has to come from the local header, as the central directory's
    // extra field may differ in length.
    local.dataAt = nameAt + local.header.nameLength + local.header.extraLength;
    return true;
}

}  // namespace

// Succeeds when at least one entry was found, so an archive with a damaged tail still opens with
// the entries before the damage.
bool ZBZip::LoadIndex(const std::shared_ptr<ZBRealFile>& file) {
    const uint64_t size = file->GetSize();
    uint64_t position = 0;
    LocalEntry local;
    while (position < size && ReadLocalEntry(*file, position, size, local)) {
        if ((local.header.flags & zip::kFlagDataDescriptor) != 0) {
            // the sizes follow the data: only the central directory tells where this entry and the
            // ones after it end
            return IndexFromCentralDirectory(*file, position);
        }
        // an entry whose data runs past the end of the archive is where the scan stops
        if (!common::RangeWithin(local.dataAt, local.header.compressedSize, size)) {
            break;
        }
        // The cast to 32 bits loses nothing: the range check has placed dataAt within size, which
        // comes from a 32-bit GetSize.
        Add(local.name, Entry{static_cast<uint32_t>(local.dataAt), local.header.compressedSize,
                              local.header.uncompressedSize, local.header.method, local.header.flags});
        position = local.dataAt + local.header.compressedSize;
    }
    return !entries.empty();
}

// Adds the entries from offset "from" onwards; the ones before it were already added by the scan.
// Unlike the scan it is all or nothing: one entry that does not match its local header clears the
// whole index.
bool ZBZip::IndexFromCentralDirectory(ZBRealFile& file, uint64_t from) {
    std::vector<zip::CentralEntry> directory;
    if (!zip::ReadCentralDirectory(file, directory)) {
        FsError("Zip file %s has entries sized only in its central directory, which cannot be read",
                file.GetPath().c_str());
        entries.clear();
        return false;
    }
    // Puts entries in archive order, as the scan would meet them, so that for a repeated name the
    // one nearest the start is added first.
    std::stable_sort(directory.begin(), directory.end(), [](const zip::CentralEntry& a, const zip::CentralEntry& b) {
        return a.header.localHeaderOffset < b.header.localHeaderOffset;
    });
    const uint64_t size = file.GetSize();
    LocalEntry local;
    for (const zip::CentralEntry& central : directory) {
        const zip::CentralHeader& header = central.header;
        if (header.localHeaderOffset < from) {
            continue;
        }
        // The directory supplies the sizes, because the local header may lack them, while the
        // local header supplies the place of the data.
        if (!ReadLocalEntry(file, header.localHeaderOffset, size, local) || local.name != central.name ||
            !common::RangeWithin(local.dataAt, header.compressedSize, size)) {
            FsError("Zip file %s: entry %s of the central directory has no matching data", file.GetPath().c_str(),
                    central.name.c_str());
            entries.clear();
            return false;
        }
        Add(central.name, Entry{static_cast<uint32_t>(local.dataAt), header.compressedSize, header.uncompressedSize,
                                header.method, header.flags});
    }
    return !entries.empty();
}

void ZBZip::Add(const std::string& name, const Entry& entry) {
    // emplace does not overwrite, so a later entry with the same name leaves the earlier one in
    // place.
    entries.emplace(name, entry);
    FsLog(-1, "Find zipped file %s, compress_method %d, compress_size %d, uncompress_size %d, flags %d, offset %d",
          name.c_str(), entry.method, static_cast<int>(entry.compressedSize), static_cast<int>(entry.uncompressedSize),
          entry.flags, static_cast<int>(entry.offset));
}

bool ZBZip::Exists(const std::string& name) { return entries.count(ArchiveName(name)) != 0; }

// Leaves file null on every failure, so callers test the pointer. The name given to the result is
// the caller's spelling, not the archive key.
void ZBZip::Open(std::shared_ptr<ZBFile>& file, const std::string& name, bool stream) {
    file.reset();
    const std::string key = ArchiveName(name);
    const auto found = entries.find(key);
    if (found == entries.end() || !realFile) {
        return;
    }
    const Entry entry = found->second;
    const std::string path = realFile->GetPath();
    const std::string tag = realFile->GetOpenerTag();
    if ((entry.flags & zip::kFlagEncrypted) != 0) {
        FsError("File %s in package %s opener %s is encrypted!", key.c_str(), path.c_str(), tag.c_str());
        return;
    }
    if (entry.method != zip::kMethodStored && entry.method != zip::kMethodDeflate) {
        FsError("Compress method %d is not available for file %s", entry.method, key.c_str());
        return;
    }
    // a stored entry is copied as is and a deflated one cannot outgrow deflate's ratio
    const bool sane = entry.method == zip::kMethodStored
                          ? entry.compressedSize == entry.uncompressedSize
                          : PlausibleExpansion(entry.compressedSize, entry.uncompressedSize);
    if (!sane) {
        FsError("Invalid zip file %s in package %s opener %s, compress_size %u, uncompress_size %u", key.c_str(),
                path.c_str(), tag.c_str(), entry.compressedSize, entry.uncompressedSize);
        return;
    }
    // An empty entry must not take this path: ZBStreamFile::Init reads a length of 0 as the whole
    // real file.
    if (stream && entry.method == zip::kMethodStored && entry.compressedSize > 0) {
        // The stream needs a real file with its own position, since ZBStreamFile keeps its place
        // in the real file itself.
        std::shared_ptr<ZBRealFile> own = realFile->Reopen();
        if (!own) {
            return;
        }
        auto streamFile = std::make_shared<ZBStreamFile>();
        streamFile->Init(std::move(own), entry.offset, entry.compressedSize);
        streamFile->SetName(name);
        file = std::move(streamFile);
        return;
    }
    std::shared_ptr<ZBMemoryFile> memory = ZBMemoryFile::Create(entry.uncompressedSize);
    if (!memory) {
        return;
    }
    memory->SetName(name);
    std::unique_ptr<uint8_t[]> stored;
    std::shared_ptr<const uint8_t[]> copy;
    const uint8_t* source = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (cache) {
            // Holds a reference past the end of the lock, so that SetCache(false) on another
            // thread cannot free the bytes while Inflate is still reading them.
            copy = cache;
            source = copy.get() + entry.offset;
            if (entry.method == zip::kMethodStored) {
                std::memcpy(memory->GetBuffer(), source, entry.uncompressedSize);
            }
        } else {
            // A stored entry is read straight into the result's buffer; a deflated one goes into a
            // temporary buffer first, because its bytes still have to be inflated.
            uint8_t* target = memory->GetBuffer();
            if (entry.method != zip::kMethodStored) {
                // The nothrow form gives null when memory runs out, which the test below treats
                // like a failed read.
                stored.reset(new (std::nothrow) uint8_t[entry.compressedSize == 0 ? 1 : entry.compressedSize]);
                target = stored.get();
            }
            if (target == nullptr || !ReadAt(*realFile, entry.offset, target, entry.compressedSize)) {
                FsError("Failed to read file %s in package %s opener %s", key.c_str(), path.c_str(), tag.c_str());
                return;
            }
            source = target;
        }
    }
    // An entry with no output is finished already, whatever its method. Deflating runs after the
    // lock is released, so slow entries do not hold up other threads.
    if (entry.method == zip::kMethodStored || entry.uncompressedSize == 0) {
        file = std::move(memory);
        return;
    }
    if (Inflate(source, entry.compressedSize, memory->GetBuffer(), entry.uncompressedSize, key)) {
        file = std::move(memory);
    }
}

// Enabling while a cache exists keeps the present one. The archive is read with the lock held, so
// an Open that needs the lock waits until the cache is in place.
void ZBZip::SetCache(bool enable) {
    std::lock_guard<std::mutex> guard(lock);
    if (enable && !cache && realFile) {
        cache = ReadWhole(*realFile);
    } else if (!enable) {
        // Frees the bytes only once no Open is still holding its own reference to them.
        cache.reset();
    }
}

bool ZBZip::IsCached() {
    std::lock_guard<std::mutex> guard(lock);
    return cache != nullptr;
}

}  // namespace zubo::filesystem
