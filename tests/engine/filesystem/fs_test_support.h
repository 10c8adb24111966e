#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/filesystem/zb_file_system_log.h"

namespace zubo::filesystem::testing {

using Bytes = std::vector<uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder in the operating system's form ('/').
    const std::string& System() const { return system; }
    // The folder in the engine's form ('\').
    std::string Engine() const;
    // Engine form of a path inside; rel uses '/'.
    std::string Engine(const std::string& rel) const;
    std::string SystemPath(const std::string& rel) const { return system + "/" + rel; }
    void Write(const std::string& rel, const Bytes& bytes) const;
    void Write(const std::string& rel, const std::string& text) const;

private:
    std::string system;
};

Bytes ReadSystemFile(const std::string& systemPath);
Bytes ToBytes(const std::string& text);
// Deterministic bytes, partly compressible.
Bytes SampleBytes(size_t size, uint32_t seed);

// The files the build made with outside tools (tests/fixtures).
Bytes Fixture(const std::string& name);
std::string FixturePath(const std::string& name);

Bytes ZlibCompress(const Bytes& bytes);
// Bytes whose zlib stream (level 9) is exactly as long as they are.
Bytes EvenZlibBytes();
Bytes Lz4Compress(const Bytes& bytes);

// One member of a zpk package made for a test.
struct ZpkMember {
    std::string name;
    Bytes stored;
    uint32_t originalLength;
    uint32_t kind;
};
ZpkMember StoredMember(const std::string& name, const Bytes& bytes);
ZpkMember ZlibMember(const std::string& name, const Bytes& bytes);
// Writes a zpk through the package writer, entries sorted by id; version2 1 takes kinds from flags.
void WriteZpk(const std::string& enginePath, const std::vector<ZpkMember>& members, uint32_t version2 = 1);

// Collects the file system's log lines while it lives.
class LogCapture : public ZBFileSystemLogInterface {
public:
    static std::shared_ptr<LogCapture> Install();
    ~LogCapture() override;
    void Error(const char* text) override;
    void Warning(const char* text) override;
    void Log(int32_t level, const char* text) override;

    // Whether a line of that kind ('E', 'W', 'L') contains the text.
    bool Has(char kind, const std::string& text);
    std::vector<std::pair<char, std::string>> Lines();

private:
    std::mutex lock;
    std::vector<std::pair<char, std::string>> lines;
};

// Uninstalls the capture when the test ends.
struct ScopedLogCapture {
    ScopedLogCapture();
    ~ScopedLogCapture();
    std::shared_ptr<LogCapture> log;
};

}  // namespace zubo::filesystem::testing
