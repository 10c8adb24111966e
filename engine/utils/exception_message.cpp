#include "engine/utils/exception_message.h"

#include <cstdarg>
#include <cstdio>

namespace zubo::common {
namespace {

constexpr size_t kBufferSize = kExceptionMessageCapacity + 1;

// A trivial pointer, so signal handlers can read it; initial-exec keeps the access
// free of __tls_get_addr.
thread_local char* t_buffer __attribute__((tls_model("initial-exec"))) = nullptr;

// Frees the thread's buffer when the thread ends.
struct BufferOwner {
    ~BufferOwner() {
        char* buffer = t_buffer;
        t_buffer = nullptr;
        delete[] buffer;
    }
};

char* ThreadBuffer() {
    if (t_buffer == nullptr) {
        thread_local BufferOwner owner;
        (void)owner;
        t_buffer = new char[kBufferSize]();
    }
    return t_buffer;
}

}  // namespace

int FormatExceptionMessage(const char* format, ...) {
    char* buffer = ThreadBuffer();
    va_list arguments;
    va_start(arguments, format);
    const int wanted = std::vsnprintf(buffer, kBufferSize, format, arguments);
    va_end(arguments);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return wanted < static_cast<int>(kBufferSize) ? wanted : static_cast<int>(kExceptionMessageCapacity);
}

const char* GetExceptionMessage() { return ThreadBuffer(); }

const char* PeekExceptionMessage() { return t_buffer; }

}  // namespace zubo::common
