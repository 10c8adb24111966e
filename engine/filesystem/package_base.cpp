#include "engine/filesystem/package_base.h"

#include "engine/filesystem/io_proc.h"

namespace zubo::package {

PackageBase::PackageBase() : io(BaseIOProc::Instance()) {}

PackageBase::~PackageBase() { CloseHandle(); }

void PackageBase::CloseHandle() {
    if (handle != -1) {
        io->Close(handle);
        handle = -1;
    }
}

void PackageBase::SetIOProc(IOProc* proc) {
    if (proc == io || proc == nullptr) {
        return;
    }
    CloseHandle();
    io = proc;
}

uint32_t PackageBase::ReadUpTo(int32_t file, uint64_t offset, void* buffer, uint32_t count) {
    common::ScopedLock guard(&ioLock);
    if (file == -1 || offset > uint64_t{INT64_MAX} || io->Seek(file, static_cast<int64_t>(offset), 0) < 0) {
        return 0;
    }
    uint32_t total = 0;
    while (total < count) {
        const int32_t got = io->Read(file, static_cast<uint8_t*>(buffer) + total, count - total);
        if (got <= 0 || static_cast<uint32_t>(got) > count - total) {
            break;
        }
        total += static_cast<uint32_t>(got);
    }
    return total;
}

bool PackageBase::ReadFully(int32_t file, uint64_t offset, void* buffer, uint32_t count) {
    return ReadUpTo(file, offset, buffer, count) == count;
}

}  // namespace zubo::package
