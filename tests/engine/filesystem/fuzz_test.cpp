// Truncated and corrupted packages, archives and CCZ files: every truncation length and a few
// thousand seeded byte flips of each sample go through the readers, which must fail cleanly.
// Run under AddressSanitizer this is the corpus the readers are held to.
#include <gtest/gtest.h>
#include <lzo/lzo1.h>
#include <lzo/lzo1a.h>
#include <lzo/lzo1x.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>

#include "engine/filesystem/ccz_support.h"
#include "engine/filesystem/io_proc.h"
#include "engine/filesystem/patch_package.h"
#include "engine/filesystem/ppk_format.h"
#include "engine/filesystem/qvt_format.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_ppk.h"
#include "engine/filesystem/zb_qvt.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_zip.h"
#include "engine/filesystem/zb_zpk.h"
#include "engine/filesystem/zip_format.h"
#include "engine/filesystem/zubo_package.h"
#include "engine/utils/byte_buffer.h"
#include "engine/utils/hashing.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

using testing::Bytes;
using testing::TempDir;

// Number of randomly changed variants per sample, on top of one variant for each shorter length.
constexpr int kFlips = 3000;

// A real file over bytes in memory, so that thousands of variants cost no disk writes.
class MemoryRealFile : public ZBRealFile {
public:
    explicit MemoryRealFile(std::shared_ptr<const Bytes> bytes)
        : ZBRealFile("memory", "memory"), bytes(std::move(bytes)) {}
    uint32_t Read(void* buffer, uint32_t count) override {
        // The null test comes first because Close drops the bytes. A seek may have left position
        // beyond the end, and the subtraction below would then wrap round to a huge count.
        if (!bytes || position >= bytes->size()) {
            return 0;
        }
        // With 10 bytes, position 7 and a count of 10, this gives 3.
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, bytes->size() - position));
        std::memcpy(buffer, bytes->data() + position, n);
        position += n;
        return n;
    }
    uint64_t Tell() override { return position; }
    int32_t Seek(int64_t offset, int32_t origin) override {
        const int64_t base = origin == kSeekSet   ? 0
                             : origin == kSeekCur ? static_cast<int64_t>(position)
                                                  : static_cast<int64_t>(bytes->size());
        // Positions before the start are refused, but those past the end are accepted, as with
        // ordinary files. An offset taken from damaged data therefore shows up as a read of 0
        // bytes.
        if (origin < 0 || origin > 2 || base + offset < 0) {
            return -1;
        }
        position = static_cast<uint64_t>(base + offset);
        return 0;
    }
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes->size()); }
    bool IsEOF() override { return position >= bytes->size(); }
    void Close() override { bytes.reset(); }
    bool IsClosed() override { return !bytes; }
    // There is no system handle behind these bytes, so code that wants one has to go through Read.
    bool GetHandle(intptr_t& handle, uint64_t& offset) override { return false; }
    // The new file shares the bytes but starts at position 0.
    std::shared_ptr<ZBRealFile> Reopen() override { return std::make_shared<MemoryRealFile>(bytes); }

private:
    std::shared_ptr<const Bytes> bytes;
    uint64_t position = 0;
};

// Reads a file to its end in small pieces, so that its content really gets decoded, then moves
// about in it. Results are ignored, because damaged input may give anything as long as the reader
// survives. Null is accepted, so callers can pass on a failed open.
void Drain(const std::shared_ptr<ZBFile>& file) {
    if (!file) {
        return;
    }
    uint8_t buffer[512];
    while (file->Read(buffer, sizeof(buffer)) > 0) {
    }
    file->Seek(0, kSeekEnd);
    // For an empty file this asks for a position before the start.
    file->Seek(-1, kSeekCur);
}

// Calls check with every shorter length of the sample, from 0 to size - 1, and then with kFlips
// changed copies of full length. The same seed gives the same sequence of variants, so a failure
// can be repeated. The sample must not be empty, as positions are taken modulo its size.
void ForEachVariant(const Bytes& sample, uint32_t seed, const std::function<void(const Bytes&)>& check) {
    for (size_t length = 0; length < sample.size(); ++length) {
        check(Bytes(sample.begin(), sample.begin() + static_cast<long>(length)));
    }
    std::mt19937 random(seed);
    for (int i = 0; i < kFlips; ++i) {
        // Damage does not pile up: each variant starts from the intact sample and gets 1 to 4
        // changes.
        Bytes variant = sample;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            const size_t at = random() % variant.size();
            // About half of the changes flip a single bit, which makes small errors in lengths and
            // offsets. The others put in a random byte, which can happen to equal the old one.
            variant[at] = random() % 2 ? static_cast<uint8_t>(variant[at] ^ (1u << (random() % 8)))
                                       : static_cast<uint8_t>(random());
        }
        check(variant);
    }
}

// Loads one variant as the given package type and opens each name in four ways: package cache off
// and on, as a whole file and as a stream. A Load that refuses the bytes is a proper outcome and
// ends the run. Package needs Load, SetCache, Exists and Open.
template <typename Package>
void ExercisePackage(const Bytes& bytes, const std::vector<std::string>& names) {
    auto package = std::make_shared<Package>();
    // The bytes are copied into shared storage, so files that still refer to it do not depend on
    // the caller's variant.
    if (!package->Load(std::make_shared<MemoryRealFile>(std::make_shared<const Bytes>(bytes)))) {
        return;
    }
    for (const bool cached : {false, true}) {
        package->SetCache(cached);
        for (const std::string& name : names) {
            for (const bool stream : {false, true}) {
                std::shared_ptr<ZBFile> file;
                package->Exists(name);
                package->Open(file, name, stream);
                Drain(file);
            }
        }
    }
}

Bytes LzoCompress(const Bytes& input, int kind) {
    // Room for data that grows when packed: 300 input bytes give 300 + 18 + 64 + 3 = 385.
    Bytes out(input.size() + input.size() / 16 + 64 + 3);
    // The sum of the three work sizes is enough for whichever compressor is chosen below.
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS + LZO1_MEM_COMPRESS + LZO1A_MEM_COMPRESS);
    lzo_uint length = out.size();
    // The library has to be initialised before its compressors are called.
    lzo_init();
    // The numbers are the member kinds used in ZpkSample: 3 is lzo1, 4 is lzo1a, and anything else
    // falls to lzo1x.
    if (kind == 3) {
        lzo1_compress(input.data(), input.size(), out.data(), &length, work.data());
    } else if (kind == 4) {
        lzo1a_compress(input.data(), input.size(), out.data(), &length, work.data());
    } else {
        lzo1x_1_compress(input.data(), input.size(), out.data(), &length, work.data());
    }
    out.resize(length);
    return out;
}

// These must match the members of ZpkSample; a name missing here would leave its decoder untried.
std::vector<std::string> ZpkNames() { return {"stored", "zlib", "lz4", "lzo1", "lzo1a", "lzo1x", "empty"}; }

// Builds an intact package with a member for each storage kind the tests use, plus an empty one,
// so that damage can reach every decoder. The writer works on a path, so the package goes through
// a temporary folder, which is gone once the bytes are returned.
Bytes ZpkSample() {
    TempDir dir;
    const Bytes text = testing::SampleBytes(300, 21);
    testing::WriteZpk(
        dir.Engine("s.zpk"),
        {testing::StoredMember("stored", testing::SampleBytes(40, 1)), testing::ZlibMember("zlib", text),
         testing::ZpkMember{"lz4", testing::Lz4Compress(text), 300, 2},
         testing::ZpkMember{"lzo1", LzoCompress(text, 3), 300, 3},
         testing::ZpkMember{"lzo1a", LzoCompress(text, 4), 300, 4},
         testing::ZpkMember{"lzo1x", LzoCompress(text, 8), 300, 8}, testing::StoredMember("empty", Bytes())});
    return testing::ReadSystemFile(dir.SystemPath("s.zpk"));
}

TEST(FuzzTest, ZpkPackages) {
    const Bytes sample = ZpkSample();
    ForEachVariant(sample, 1, [](const Bytes& bytes) { ExercisePackage<ZBZpk>(bytes, ZpkNames()); });
}

TEST(FuzzTest, QvtArchives) {
    // Zero bytes keep the place of the header, whose index offset is known only after the data has
    // been added.
    Bytes sample(qvt::kHeaderSize, 0);
    std::vector<qvt::IndexEntry> index;
    for (const char* name : {"a", "b", "c"}) {
        const Bytes data = testing::SampleBytes(30, name[0]);
        // The offset is taken before the data is appended, so it points at the entry's first byte:
        // kHeaderSize, then 30 and 60 further on.
        index.push_back(qvt::IndexEntry{common::HashString(name), static_cast<uint32_t>(sample.size()), 30, 0});
        sample.insert(sample.end(), data.begin(), data.end());
    }
    // Entries are written in order of id, a hash of the name that need not follow a, b, c.
    std::sort(index.begin(), index.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
    qvt::Header header;
    header.count = 3;
    header.indexOffset = static_cast<uint32_t>(sample.size());
    for (const auto& entry : index) {
        qvt::WriteIndexEntry(sample, entry);
    }
    // The finished header is built apart and copied over the zero bytes at the front. Sizes and
    // offsets of the rest do not move.
    Bytes head;
    qvt::WriteHeader(head, header);
    std::copy(head.begin(), head.end(), sample.begin());
    ForEachVariant(sample, 2, [](const Bytes& bytes) { ExercisePackage<ZBQvt>(bytes, {"a", "b", "c"}); });
}

TEST(FuzzTest, ZipArchives) {
    Bytes sample;
    const Bytes text = testing::SampleBytes(400, 5);
    z_stream stream{};
    // Negative window bits make zlib write bare deflate data without its own header and checksum,
    // which is the form a zip member holds.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // With room for the worst case, the single deflate call below can finish the stream.
    Bytes deflated(deflateBound(&stream, 400));
    stream.next_in = const_cast<uint8_t*>(text.data());
    stream.avail_in = 400;
    stream.next_out = deflated.data();
    stream.avail_out = static_cast<uInt>(deflated.size());
    deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    // Each member is a local header, its name and its data, one straight after the other; no
    // central directory is added. The last value is the unpacked size, which for the stored member
    // equals its 6 bytes of data.
    for (const auto& [name, method, data, size] : std::vector<std::tuple<std::string, uint16_t, Bytes, uint32_t>>{
             {"d/deflated.txt", 8, deflated, 400}, {"stored.txt", 0, testing::ToBytes("stored"), 6}}) {
        zip::LocalHeader header;
        header.method = method;
        header.compressedSize = static_cast<uint32_t>(data.size());
        header.uncompressedSize = size;
        header.nameLength = static_cast<uint16_t>(name.size());
        zip::WriteLocalHeader(sample, header);
        sample.insert(sample.end(), name.begin(), name.end());
        sample.insert(sample.end(), data.begin(), data.end());
    }
    ForEachVariant(sample, 3, [](const Bytes& bytes) {
        // The archive holds d/deflated.txt with a slash, but the package is asked in engine form
        // with a backslash.
        ExercisePackage<ZBZip>(bytes, {"d\\deflated.txt", "stored.txt"});
    });
}

// Info-ZIP's archive, and Python's written through a pipe, whose sizes live in the central directory.
TEST(FuzzTest, ZipArchivesMadeByOtherTools) {
    for (const char* fixture : {"small.zip", "small_streamed.zip"}) {
        ForEachVariant(testing::Fixture(fixture), 4, [](const Bytes& bytes) {
            ExercisePackage<ZBZip>(bytes, {"s\\x.txt", "y.txt"});
        });
    }
}

TEST(FuzzTest, CczContainers) {
    const uint32_t key[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    // The key is set before the first Unpack, so that damaged containers are unpacked with it in
    // place.
    ZBFileSystem::SetCczDecryptKey(key);
    for (const char* fixture : {"small.ccz", "plain.ccz"}) {
        Bytes sample = testing::Fixture(fixture);
        // Every length of the sample is tried, so its size sets the cost: 600 bytes mean 600
        // shortened and 3000 changed variants. For a longer fixture even the longest variant is
        // then already cut off.
        if (sample.size() > 600) {
            sample.resize(600);
        }
        ForEachVariant(sample, 5, [](const Bytes& bytes) {
            auto file = ZBMemoryFile::Create(static_cast<uint32_t>(bytes.size()));
            if (!bytes.empty()) {
                std::memcpy(file->GetBuffer(), bytes.data(), bytes.size());
            }
            Drain(CczSupport::Unpack(file));
        });
    }
}

TEST(FuzzTest, PatchPackages) {
    TempDir dir;
    Bytes data;
    // The main file lists 0x01, and the data file it refers to lies beside it under the name
    // 01000000.
    ASSERT_TRUE(ppk::WriteDataFile({{"a", testing::SampleBytes(100, 1)}, {"b", testing::SampleBytes(60, 2)}}, data));
    Bytes main;
    ASSERT_TRUE(ppk::WriteMainFile({0x01}, main));
    dir.Write("01000000", data);
    dir.Write("g.ppk", main);
    // Counts the variants whose package loads. If none did, the loop would never open a member and
    // the test would prove nothing.
    int opened = 0;
    // the data file, damaged, under a sound main file; then the main file itself
    ForEachVariant(data, 6, [&](const Bytes& bytes) {
        // These variants go to disk because the package tool below opens by path and the data file
        // is found by name. Both readers then see the same damaged bytes.
        dir.Write("01000000", bytes);
        auto package = std::make_shared<ZBPpk>();
        if (package->Load(FindOpener("cfile")->Open(dir.Engine("g.ppk")))) {
            ++opened;
            for (const char* name : {"a", "b"}) {
                std::shared_ptr<ZBFile> file;
                package->Open(file, name, false);
                Drain(file);
            }
        }
        package::PatchPackage tool;
        common::ByteBuffer out;
        // The path leaves out the extension of g.ppk.
        if (tool.Open(dir.Engine("g"))) {
            tool.ReadFile("a", out);
            tool.ReadFile("b", out);
        }
    });
    EXPECT_GT(opened, 0);
    // The last damaged variant is still on disk, so the sound data file is put back before the
    // main file's turn. From here on the damage lies in the main file alone.
    dir.Write("01000000", data);
    ForEachVariant(main, 7, [&](const Bytes& bytes) {
        dir.Write("g.ppk", bytes);
        auto package = std::make_shared<ZBPpk>();
        package->Load(FindOpener("cfile")->Open(dir.Engine("g.ppk")));
    });
}

// The package tool reads through its callbacks: these serve one variant from memory.
class MemoryIOProc : public package::IOProc {
public:
    explicit MemoryIOProc(const Bytes& bytes) : bytes(bytes) {}
    // Opens for whatever path is given. The handle is an arbitrary value that the other methods do
    // not look at, since there is just one set of bytes.
    int32_t Open(const char* path, int32_t flags, int32_t mode) override { return 3; }
    int32_t Read(int32_t handle, void* buffer, uint32_t count) override {
        // The end is checked before subtracting, because Seek accepts positions beyond it and the
        // difference would wrap round.
        const uint64_t n = position >= bytes.size() ? 0 : std::min<uint64_t>(count, bytes.size() - position);
        if (n > 0) {
            std::memcpy(buffer, bytes.data() + position, n);
        }
        position += n;
        return static_cast<int32_t>(n);
    }
    void Close(int32_t handle) override {}
    int64_t Seek(int32_t handle, int64_t offset, int32_t origin) override {
        // A negative offset turns into a huge position, from which Read serves nothing.
        position = static_cast<uint64_t>(offset);
        return offset;
    }
    int64_t GetSize(int32_t handle) override { return static_cast<int64_t>(bytes.size()); }

private:
    // This is a reference and not a copy, so the variant has to outlive the object, as it does
    // inside the lambda that makes it.
    const Bytes& bytes;
    uint64_t position = 0;
};

TEST(FuzzTest, PackageToolReader) {
    const Bytes sample = ZpkSample();
    ForEachVariant(sample, 8, [](const Bytes& bytes) {
        // Declared before the package, which is therefore destroyed first and never holds a
        // pointer to a dead reader.
        MemoryIOProc io(bytes);
        package::ZuboPackage package;
        package.SetIOProc(&io);
        // Refusing a damaged package is a valid result, so there is nothing more to check for this
        // variant.
        if (!package.Open("memory")) {
            return;
        }
        common::ByteBuffer out;
        // Members are read both unpacked and raw through the callbacks. The same buffer serves all
        // reads, so each one also has to cope with what an earlier one left in it.
        for (const std::string& name : ZpkNames()) {
            package.ReadFile(name, out);
            package.ReadRawFile(name, out);
        }
        package.LoadToMemory();
        // The names are read once more after LoadToMemory, whatever it returned, to try reading in
        // that state as well.
        for (const std::string& name : ZpkNames()) {
            package.ReadFile(name, out);
        }
    });
}

}  // namespace
}  // namespace zubo::filesystem
