#pragma once

#include <cstddef>
#include <cstdint>

namespace dbghelp {

// The dump being written: records go at its end, each at a position its callers keep as the record's
// RVA, and fixed-up records go where they were reserved. A failed write marks the whole file failed.
class DumpFile {
public:
    explicit DumpFile(int fd) : fd(fd) {}

    uint64_t Position() const { return position; }
    // The position as a 32-bit RVA; marks the file failed past 4 GiB.
    uint32_t Rva();
    bool Ok() const { return ok; }

    // Pads with zeros to the next multiple of 8.
    void Align();
    // Returns the record's RVA.
    uint32_t Append(const void* data, size_t size);
    void WriteAt(uint64_t offset, const void* data, size_t size);
    // Copies the process's own memory; bytes that cannot be read are written as zeros.
    void AppendOwnMemory(uint64_t address, uint64_t size);
    // Copies a file of /proc; returns its RVA, with its size in size.
    uint32_t AppendFile(const char* path, uint32_t& size);
    // A MINIDUMP_STRING: the UTF-8 text as UTF-16 with its byte length and a terminating zero.
    uint32_t AppendString(const char* text, size_t length);

private:
    void Put(const void* data, size_t size);

    static constexpr size_t kBounceBytes = 65536;
    // The one buffer memory and files pass through; the writer runs on one thread at a time.
    static char bounce[kBounceBytes];

    int fd;
    uint64_t position = 0;
    bool ok = true;
};

}  // namespace dbghelp
