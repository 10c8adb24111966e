// Open-and-read throughput of the virtual file system from zpk packages (stored, zlib, LZ4 and
// LZO1X entries) and from a folder, against reading the same bytes with plain read(2) plus the
// raw codec. Items are files, bytes are the files' original bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <lz4.h>
#include <lzo/lzo1x.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/filesystem/zpk_format.h"
#include "engine/filesystem/zpk_raw_writer.h"
#include "engine/utils/hashing.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;
namespace zf = zubo::filesystem;

// One pass over the corpus is 256 files of 64 KiB, so 16 MiB of original bytes.
constexpr int kFiles = 256;
constexpr size_t kFileSize = 64 * 1024;
// These values also index storedBytes, so a new kind needs a slot there as well as a branch in
// Compress and in the plain benchmark's decoder.
constexpr uint32_t kKinds[] = {0, 1, 2, 8};

// The bytes depend on the index alone, so the constructor can call this once for the folder and
// again for each package and get the same content without keeping it. The unsigned arithmetic
// wraps modulo 2^32 by definition.
Bytes FileBytes(int index) {
    Bytes bytes(kFileSize);
    uint32_t state = static_cast<uint32_t>(index) * 2654435761u + 7;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The top byte of the state makes the choice: 40 of its 256 values (about 16%) store bits
        // 16 to 23 as noise, and the others take one of the 14 characters of the string. The
        // modulus 14 must match that string's length, which leaves out its terminating null.
        state = state * 1103515245u + 12345u;
        // text-like: words from a small alphabet with some noise, compressing about 3:1
        bytes[i] = (state >> 24) < 40 ? static_cast<uint8_t>(state >> 16)
                                      : static_cast<uint8_t>("etaoin shrdlu\n"[(state >> 20) % 14]);
    }
    return bytes;
}

// The same spelling, backslash included, is hashed for the package entry's id and passed to Open,
// so the two uses must stay in step.
std::string Name(int index) { return "data\\file" + std::to_string(index) + ".bin"; }

// Each codec first gets a buffer of its worst-case size, which is then cut to the length it really
// produced. Kind 0, or a value without a branch, comes back as a plain copy.
Bytes Compress(uint32_t kind, const Bytes& bytes) {
    Bytes out;
    if (kind == 1) {
        // compress2 reads this as the buffer's capacity and overwrites it with the compressed
        // length, hence the second resize below.
        uLongf length = compressBound(static_cast<uLong>(bytes.size()));
        out.resize(length);
        compress2(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), 6);
        out.resize(length);
    } else if (kind == 2) {
        out.resize(static_cast<size_t>(LZ4_compressBound(static_cast<int>(bytes.size()))));
        // The inner call runs before the resize, so out.size() there is still the full bound from
        // the line above.
        out.resize(static_cast<size_t>(
            LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()), reinterpret_cast<char*>(out.data()),
                                 static_cast<int>(bytes.size()), static_cast<int>(out.size()))));
    } else if (kind == 8) {
        // This is LZO's worst case for data that does not shrink: 65536 + 4096 + 67 = 69699 bytes
        // for one file. The compressor is not told the capacity, so the buffer must be this large
        // beforehand.
        out.resize(bytes.size() + bytes.size() / 16 + 67);
        std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
        lzo_uint length = out.size();
        lzo1x_1_compress(bytes.data(), bytes.size(), out.data(), &length, work.data());
        out.resize(length);
    } else {
        out = bytes;
    }
    return out;
}

// One package per kind and a folder, made once for the whole run.
struct Corpus {
    // The folder copy is written first, then one package per kind. Both hold the same original
    // bytes, so the benchmarks compare like with like.
    Corpus() {
        // LZO requires this before its other calls; doing it here also covers the decompression in
        // BM_PlainReadAndCodec, which fetches the corpus first.
        lzo_init();
        // mkdtemp replaces the trailing X characters in place, so it needs a writable string and
        // not a literal.
        std::string pattern = (fs::temp_directory_path() / "zubo-bench-fs-XXXXXX").string();
        root = mkdtemp(pattern.data());
        for (int i = 0; i < kFiles; ++i) {
            const Bytes bytes = FileBytes(i);
            fs::create_directories(root / "folder" / "data");
            std::ofstream(root / "folder" / "data" / ("file" + std::to_string(i) + ".bin"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        for (const uint32_t kind : kKinds) {
            std::vector<int> order(kFiles);
            for (int i = 0; i < kFiles; ++i) {
                order[static_cast<size_t>(i)] = i;
            }
            // Entries are written in ascending order of the name's hash, the same value that is
            // passed to Write as the id, and not in order of file number.
            std::sort(order.begin(), order.end(), [](int a, int b) {
                return zubo::common::HashString(Name(a).c_str()) < zubo::common::HashString(Name(b).c_str());
            });
            zf::ZpkRawWriter writer;
            writer.Open(Engine(PackagePath(kind)), kFiles);
            writer.SetVersion(0, 0, 1);
            for (const int i : order) {
                const Bytes stored = Compress(kind, FileBytes(i));
                const uint32_t size = static_cast<uint32_t>(stored.size());
                const uint32_t id = zubo::common::HashString(Name(i).c_str());
                // The stored size is passed twice, then the original size. The hash covers the
                // stored bytes, after compression, and not the original ones.
                writer.Write(id, stored.data(), size, size, kFileSize, zubo::common::HashBuffer(stored.data(), size), 0,
                             kind);
                // The order here must equal the order of the Write calls, because
                // BM_PlainReadAndCodec derives each entry's offset from it.
                storedBytes[kind].push_back(stored);
            }
            writer.Flush();
        }
    }
    ~Corpus() {
        // With an error code remove_all reports failure without throwing, which matters inside a
        // destructor.
        std::error_code error;
        fs::remove_all(root, error);
    }
    // The engine's classes are given paths with backslashes: "/tmp/a" becomes "\tmp\a". Calls to
    // the system itself use the unchanged path.
    static std::string Engine(const fs::path& path) {
        std::string text = path.string();
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }
    fs::path PackagePath(uint32_t kind) const { return root / ("kind" + std::to_string(kind) + ".zpk"); }

    fs::path root;
    // Indexed by kind, so nine slots are needed to reach 8; slots 3 to 7 stay empty.
    std::vector<Bytes> storedBytes[9];
};

// Built on the first call, which each benchmark makes before its timed loop, and destroyed at
// normal program exit, which removes the temporary folder.
Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

void Count(benchmark::State& state) {
    // One iteration is a pass over the whole corpus, so it counts as 256 items. The 64-bit casts
    // matter for the bytes: at 16 MiB a pass, 128 passes already exceed a signed 32-bit integer.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFiles);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileSize));
}

void ReadThrough(benchmark::State& state, zf::ZBFileSystem& system) {
    Bytes buffer(kFileSize);
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            // A fresh pointer for each file drops this loop's reference before the next Open, so
            // releasing it is part of the measured time.
            std::shared_ptr<zf::ZBFile> file;
            system.Open(file, Name(i), false);
            benchmark::DoNotOptimize(file->Read(buffer.data(), static_cast<uint32_t>(buffer.size())));
        }
    }
    Count(state);
}

void BM_FileSystemZpk(benchmark::State& state) {
    const uint32_t kind = static_cast<uint32_t>(state.range(0));
    const std::string opener = state.range(1) == 0 ? "cfile" : "mmap";
    std::string root = Corpus::Engine(TheCorpus().PackagePath(kind));
    // The loader takes the package path without its extension, so the four characters of ".zpk"
    // are cut: "kind8.zpk" becomes "kind8".
    root.resize(root.size() - 4);
    zf::ZBFileSystem system("", {zf::ZBFileLoaderDesc{opener, "zpk", root, 0}});
    ReadThrough(state, system);
}

void BM_FileSystemFolder(benchmark::State& state) {
    zf::ZBFileSystem system(
        "", {zf::ZBFileLoaderDesc{"cfile", "discrete", Corpus::Engine(TheCorpus().root / "folder"), 0}});
    ReadThrough(state, system);
}

// The same bytes through pread(2) at the entry's offset and the codec called directly.
void BM_PlainReadAndCodec(benchmark::State& state) {
    const uint32_t kind = static_cast<uint32_t>(state.range(0));
    Corpus& corpus = TheCorpus();
    const int descriptor = ::open(corpus.PackagePath(kind).c_str(), O_RDONLY);
    std::vector<uint32_t> offsets;
    // Offsets are rebuilt by adding up sizes: the first entry follows the header, and each later
    // one starts after the previous entry's stored bytes and padding. This must agree with the
    // layout the writer produces.
    uint32_t offset = zf::zpk::kHeaderSize;
    for (const Bytes& stored : corpus.storedBytes[kind]) {
        offsets.push_back(offset);
        offset += static_cast<uint32_t>(stored.size()) + zf::zpk::PaddingFor(static_cast<uint32_t>(stored.size()));
    }
    // Twice the file size is more than the largest codec bound used in Compress, so any stored
    // entry fits.
    Bytes input(kFileSize * 2);
    Bytes output(kFileSize);
    for (auto _ : state) {
        for (size_t i = 0; i < offsets.size(); ++i) {
            const size_t size = corpus.storedBytes[kind][i].size();
            // Stored entries are read straight into the output, while compressed ones go through
            // the input buffer and are decoded below.
            benchmark::DoNotOptimize(::pread(descriptor, kind == 0 ? output.data() : input.data(), size, offsets[i]));
            if (kind == 1) {
                // Set again for each file, because uncompress takes the capacity in it and
                // replaces it with the decoded length.
                uLongf length = kFileSize;
                uncompress(output.data(), &length, input.data(), static_cast<uLong>(size));
            } else if (kind == 2) {
                LZ4_decompress_safe(reinterpret_cast<const char*>(input.data()), reinterpret_cast<char*>(output.data()),
                                    static_cast<int>(size), static_cast<int>(kFileSize));
            } else if (kind == 8) {
                lzo_uint length = kFileSize;
                lzo1x_decompress_safe(input.data(), size, output.data(), &length, nullptr);
            }
            benchmark::DoNotOptimize(output.data());
        }
    }
    ::close(descriptor);
    Count(state);
}

void BM_PlainReadFolder(benchmark::State& state) {
    Corpus& corpus = TheCorpus();
    Bytes output(kFileSize);
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            // The path is built inside the timed loop, just as ReadThrough builds a name for each
            // file.
            const fs::path path = corpus.root / "folder" / "data" / ("file" + std::to_string(i) + ".bin");
            const int descriptor = ::open(path.c_str(), O_RDONLY);
            benchmark::DoNotOptimize(::read(descriptor, output.data(), output.size()));
            ::close(descriptor);
        }
    }
    Count(state);
}

// kinds: 0 stored, 1 zlib, 2 LZ4, 8 LZO1X; openers: 0 cfile, 1 mmap
BENCHMARK(BM_FileSystemZpk)->ArgsProduct({{0, 1, 2, 8}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAndCodec)->Arg(0)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileSystemFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
