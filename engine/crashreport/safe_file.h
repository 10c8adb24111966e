#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::crashreport {

// A file the reporter writes with system calls alone, through a buffer of its own: it neither
// allocates nor locks, so the crash path writes its files with it too. In text mode each "\n" is
// stored as "\r\n", as the run-time library's text mode writes it. Files are made readable by
// their owner alone, since reports hold the process's memory and the machine's identifiers.
class SafeFile {
public:
    enum class Mode {
        kReplace,    // "w+": create or empty
        kAppend,     // "a"
        kCreateNew,  // fails when the file exists
    };

    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    bool Open(const char* path, Mode mode, bool textMode);
    bool IsOpen() const { return fd >= 0; }
    int Descriptor() const { return fd; }

    void Write(const void* data, size_t size);
    void Write(const char* text);
    void WriteDecimal(uint64_t value);
    // Flushes the buffer; false when a write failed or nothing was open.
    bool Flush();
    // Flushes and closes; false when anything failed.
    bool Close();

private:
    void Store(char c);

    int fd = -1;
    bool textMode = false;
    bool failed = false;
    size_t used = 0;
    char buffer[4096];
};

// write(2) until everything is written or it fails; false on failure.
bool WriteFully(int fd, const void* data, size_t size);
// mkdir with the owner's rights alone; an existing folder counts as made.
bool MakeFolder(const char* path);

}  // namespace zubo::crashreport
