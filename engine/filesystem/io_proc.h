#pragma once

#include <cstdint>

namespace zubo::package {

// Replaceable file callbacks through which the package tool reads, so that a tool can read
// packages from anywhere. Handles are small integers, -1 on failure.
class IOProc {
public:
    virtual ~IOProc() = default;
    virtual int32_t Open(const char* path, int32_t flags, int32_t mode) = 0;
    // Bytes read, negative on error.
    virtual int32_t Read(int32_t handle, void* buffer, uint32_t count) = 0;
    virtual void Close(int32_t handle) = 0;
    // The new position, negative on error.
    virtual int64_t Seek(int32_t handle, int64_t offset, int32_t origin) = 0;
    virtual int64_t GetSize(int32_t handle) = 0;
};

// The C runtime's descriptor calls on engine paths; one serves the whole process.
class BaseIOProc : public IOProc {
public:
    static BaseIOProc* Instance();

    int32_t Open(const char* path, int32_t flags, int32_t mode) override;
    int32_t Read(int32_t handle, void* buffer, uint32_t count) override;
    void Close(int32_t handle) override;
    int64_t Seek(int32_t handle, int64_t offset, int32_t origin) override;
    int64_t GetSize(int32_t handle) override;
};

// How the packages open their files: read-only, for random access, with read permission.
int32_t PackageOpenFlags();
int32_t PackageOpenMode();

}  // namespace zubo::package
