/*
 * Supplies the tests with temporary folders, repeatable sample bytes, compressed data, zpk
 * packages and a log capture. Data usually flows from SampleBytes or ToBytes through a compressor
 * into a ZpkMember, and from there through WriteZpk to disk. Set-up steps such as making a folder,
 * loading a fixture or writing a package throw when they fail, which ends the test at that point.
 * The log capture is shared between the file system, which adds lines, and the test, which
 * searches them under the same lock.
 */
#include "fs_test_support.h"

#include <lz4.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/filesystem/zpk_raw_writer.h"
#include "engine/utils/hashing.h"

namespace zubo::filesystem::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zubo-fs-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a buffer it may write to, and
    // pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    // Links in the temporary path are resolved, so that system is the folder's real absolute path.
    system = std::filesystem::canonical(pattern).string();
}

TempDir::~TempDir() {
    std::error_code error;
    // The overload with an error code does not throw on a failed removal, since an exception
    // leaving a destructor would end the program.
    std::filesystem::remove_all(system, error);
}

std::string TempDir::Engine() const {
    std::string result = system;
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

std::string TempDir::Engine(const std::string& rel) const {
    std::string result = SystemPath(rel);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

void TempDir::Write(const std::string& rel, const Bytes& bytes) const {
    const std::filesystem::path path = SystemPath(rel);
    std::filesystem::create_directories(path.parent_path());
    // An existing file is replaced, not appended to. The stream is a temporary and closes at the
    // end of the statement, so the bytes have left its buffer when Write returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::Write(const std::string& rel, const std::string& text) const { Write(rel, ToBytes(text)); }

// A file that cannot be opened gives an empty result and no error; Fixture relies on this to
// notice a missing one.
Bytes ReadSystemFile(const std::string& systemPath) {
    std::ifstream in(systemPath, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes SampleBytes(size_t size, uint32_t seed) {
    Bytes bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    // The pattern repeats every 192 bytes: 0 to 63 are noise and 64 to 191 cycle through the
    // letters a to g. A sample of up to 64 bytes is therefore pure noise. The noise comes from the
    // upper bits of state, as the low bits of such a generator repeat quickly.
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // runs of repeated text among noise
        bytes[i] = (i / 64) % 3 == 0 ? static_cast<uint8_t>((state >> 16) & 0xFF) : static_cast<uint8_t>('a' + i % 7);
    }
    return bytes;
}

std::string FixturePath(const std::string& name) { return std::string(ZUBO_FS_FIXTURE_DIR) + "/" + name; }

Bytes Fixture(const std::string& name) {
    Bytes bytes = ReadSystemFile(FixturePath(name));
    if (bytes.empty()) {
        throw std::runtime_error("missing fixture " + name);
    }
    return bytes;
}

Bytes ZlibCompress(const Bytes& bytes) {
    // length goes in as the room available, enough for the worst case, and comes back as the size
    // used.
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    Bytes out(length);
    compress2(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), 9);
    out.resize(length);
    return out;
}

Bytes EvenZlibBytes() {
    const Bytes noise = SampleBytes(64, 11);
    // Noise alone makes the stream longer than its input. Each further letter a adds a byte to the
    // input but hardly anything to the stream, so the search lengthens the run until both sizes
    // meet.
    for (size_t run = 0; run < 4096; ++run) {
        Bytes bytes(run, 'a');
        for (int i = 0; i < 64; ++i) {
            bytes.push_back(static_cast<uint8_t>(noise[static_cast<size_t>(i)] * 37 + i * 101));
        }
        if (ZlibCompress(bytes).size() == bytes.size()) {
            return bytes;
        }
    }
    throw std::runtime_error("no even zlib input found");
}

Bytes Lz4Compress(const Bytes& bytes) {
    Bytes out(static_cast<size_t>(LZ4_compressBound(static_cast<int>(bytes.size()))));
    const int length =
        LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()), reinterpret_cast<char*>(out.data()),
                             static_cast<int>(bytes.size()), static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(length));
    return out;
}

ZpkMember StoredMember(const std::string& name, const Bytes& bytes) {
    return ZpkMember{name, bytes, static_cast<uint32_t>(bytes.size()), 0};
}

ZpkMember ZlibMember(const std::string& name, const Bytes& bytes) {
    return ZpkMember{name, ZlibCompress(bytes), static_cast<uint32_t>(bytes.size()), 1};
}

void WriteZpk(const std::string& enginePath, const std::vector<ZpkMember>& members, uint32_t version2) {
    // Entries go out in order of their name hash, on a copy so that the caller's list keeps its
    // order. Members with equal hashes stay as given.
    std::vector<ZpkMember> sorted = members;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ZpkMember& a, const ZpkMember& b) {
        return common::HashString(a.name.c_str()) < common::HashString(b.name.c_str());
    });
    ZpkRawWriter writer;
    if (!writer.Open(enginePath, static_cast<uint32_t>(sorted.size()))) {
        throw std::runtime_error("cannot write " + enginePath);
    }
    writer.SetVersion(0, 0, version2);
    for (const ZpkMember& member : sorted) {
        const uint32_t size = static_cast<uint32_t>(member.stored.size());
        // Sizes and checksum describe the bytes as stored; originalLength alone refers to the
        // unpacked data.
        writer.Write(common::HashString(member.name.c_str()), member.stored.data(), size, size, member.originalLength,
                     common::HashBuffer(member.stored.data(), size), 0, member.kind);
    }
    if (!writer.Flush()) {
        throw std::runtime_error("cannot flush " + enginePath);
    }
}

std::shared_ptr<LogCapture> LogCapture::Install() {
    auto capture = std::make_shared<LogCapture>();
    InstallFileSystemLog(capture);
    return capture;
}

LogCapture::~LogCapture() = default;

void LogCapture::Error(const char* text) {
    std::lock_guard<std::mutex> guard(lock);
    lines.emplace_back('E', text);
}

void LogCapture::Warning(const char* text) {
    std::lock_guard<std::mutex> guard(lock);
    lines.emplace_back('W', text);
}

// The level is dropped, so lines of different levels are all found under L.
void LogCapture::Log(int32_t level, const char* text) {
    std::lock_guard<std::mutex> guard(lock);
    lines.emplace_back('L', text);
}

bool LogCapture::Has(char kind, const std::string& text) {
    std::lock_guard<std::mutex> guard(lock);
    return std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
        return line.first == kind && line.second.find(text) != std::string::npos;
    });
}

std::vector<std::pair<char, std::string>> LogCapture::Lines() {
    std::lock_guard<std::mutex> guard(lock);
    // The copy is made while the lock is held, so the caller can walk it while more lines arrive.
    return lines;
}

ScopedLogCapture::ScopedLogCapture() : log(LogCapture::Install()) {}

ScopedLogCapture::~ScopedLogCapture() { InstallFileSystemLog(nullptr); }

}  // namespace zubo::filesystem::testing
