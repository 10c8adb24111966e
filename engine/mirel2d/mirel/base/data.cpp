/*
 * Manages one malloc buffer and its length, logging each construction, assignment and destruction.
 * Copies duplicate the bytes and moves hand the buffer over; replacement and destruction both free
 * the old buffer through clear.
 */
#include "engine/mirel2d/mirel/base/data.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {

Data::Data() { log("In the empty constructor of Data."); }

Data::Data(const Data& other) {
    log("In the copy constructor of Data.");
    // The members already hold null and 0 from their initialisers, so the clear inside copy frees
    // nothing here.
    copy(other.bytes, other.size);
}

Data::Data(Data&& other) noexcept {
    log("In the move constructor of Data.");
    // Nulling the source keeps its destructor from freeing the buffer a second time.
    bytes = std::exchange(other.bytes, nullptr);
    size = std::exchange(other.size, 0);
}

Data::~Data() {
    log("deallocing Data: %p", static_cast<void*>(this));
    clear();
}

Data& Data::operator=(const Data& other) {
    log("In the copy assignment of Data.");
    if (this != &other) {
        copy(other.bytes, other.size);
    }
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    log("In the move assignment of Data.");
    if (this != &other) {
        clear();
        bytes = std::exchange(other.bytes, nullptr);
        size = std::exchange(other.size, 0);
    }
    return *this;
}

void Data::copy(const unsigned char* source, size_t length) {
    // Copied before the old bytes go: the source may be this data's own bytes.
    unsigned char* copied = nullptr;
    // Null or empty input, like a failed allocation, leaves this object null rather than keeping
    // its old bytes.
    if (source != nullptr && length > 0) {
        copied = static_cast<unsigned char*>(std::malloc(length));
        if (copied != nullptr) {
            std::memcpy(copied, source, length);
        }
    }
    clear();
    if (copied != nullptr) {
        bytes = copied;
        size = length;
    }
}

void Data::fastSet(unsigned char* buffer, size_t length) {
    // Passing the buffer already held only changes the length; freeing it first would leave a
    // dangling pointer.
    if (buffer != bytes) {
        clear();
    }
    bytes = buffer;
    size = length;
}

void Data::clear() {
    std::free(bytes);
    bytes = nullptr;
    size = 0;
}

}  // namespace mirel2d
