#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/utils/critical_section.h"
#include "engine/utils/rw_lock.h"

namespace zubo::common {
class ByteBuffer;
}

namespace zubo::package {

class IOProc;

// A package read by the package tool through replaceable file callbacks.
class PackageBase {
public:
    PackageBase();
    virtual ~PackageBase();
    PackageBase(const PackageBase&) = delete;
    PackageBase& operator=(const PackageBase&) = delete;

    // path is given without its extension.
    virtual bool Open(const std::string& path) = 0;
    virtual bool OpenWithIndex(const std::string& path, const void* index, uint32_t length) { return false; }
    virtual bool ReadFile(const std::string& name, common::ByteBuffer& out) = 0;
    virtual bool ReadRawFile(const std::string& name, common::ByteBuffer& out) = 0;
    virtual bool Exists(const std::string& name) = 0;
    virtual bool GetFileInfo(const std::string& name, uint32_t& offset, uint32_t& originalLength, bool& stored) = 0;
    virtual bool LoadToMemory() { return false; }
    virtual void ReleaseMemory() {}
    // Files open through the old callbacks are closed first.
    virtual void SetIOProc(IOProc* proc);
    virtual IOProc* GetIOProc() { return io; }

    const std::string& GetPath() const { return path; }

protected:
    // Seeks and reads until count bytes came; false on a short read. Takes ioLock.
    bool ReadFully(int32_t file, uint64_t offset, void* buffer, uint32_t count);
    // Up to count bytes at offset; how many came.
    uint32_t ReadUpTo(int32_t file, uint64_t offset, void* buffer, uint32_t count);
    void CloseHandle();

    int32_t handle = -1;
    common::CriticalSection ioLock;
    // the path as given, whatever its length
    std::string path;
    IOProc* io;
    std::unique_ptr<uint8_t[]> memory;
    uint32_t memorySize = 0;
    common::RWLock memoryLock;
};

}  // namespace zubo::package
