/*
 * Reads the process's own memory by system call, so that a bad address ends in a short count and
 * not in a signal.
 */
#include "platform/dbghelp/self_memory.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace dbghelp {

size_t ReadOwnMemory(uint64_t address, void* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        iovec local{static_cast<char*>(out) + done, size - done};
        iovec remote{reinterpret_cast<void*>(address + done), size - done};
        const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        // After a partial copy the next call starts at the first missing byte; if that is
        // unreadable, the loop ends with the length of the good prefix.
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace dbghelp
