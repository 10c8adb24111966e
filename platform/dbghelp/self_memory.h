#pragma once

#include <cstddef>
#include <cstdint>

namespace dbghelp {

// Copies bytes of this process's own memory without ever faulting, through the kernel
// (process_vm_readv); returns how many bytes from the start could be read, 0 for unreadable memory.
size_t ReadOwnMemory(uint64_t address, void* out, size_t size);

}  // namespace dbghelp
