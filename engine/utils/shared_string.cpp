#include "engine/utils/shared_string.h"

#include <cstdio>
#include <cstring>

#include "engine/utils/atomic_add.h"

namespace zubo::common {
namespace {

const char kEmptyText[] = "";

const char* CopyText(const char* source, int32_t length) {
    if (length < 1) {
        return kEmptyText;
    }
    char* block = new char[static_cast<size_t>(length) + 1];
    std::memcpy(block, source, static_cast<size_t>(length));
    block[length] = '\0';
    return block;
}

}  // namespace

SharedString::StringData::StringData(const char* source)
    : length(static_cast<int32_t>(std::strlen(source))), refCount(1) {
    text = CopyText(source, length);
}

SharedString::StringData::StringData(const char* format, va_list arguments) : length(0), refCount(1) {
    // one byte beyond the longest kept text holds the formatter's NUL
    char buffer[kMaxFormatLength + 1];
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (written >= 1 && written <= kMaxFormatLength) {
        length = written;
    }
    text = CopyText(buffer, length);
}

SharedString::StringData::~StringData() {
    if (text != kEmptyText) {
        delete[] text;
    }
}

void SharedString::StringData::AddRef() { AtomicAdd(1, &refCount); }

int32_t SharedString::StringData::Release() {
    const int32_t remaining = AtomicAdd(-1, &refCount);
    if (remaining == 0) {
        delete this;
    }
    return remaining;
}

SharedString::SharedString() : data(new StringData(kEmptyText)) {}

SharedString::SharedString(const char* text) : data(new StringData(text)) {}

SharedString::SharedString(const SharedString& other) : data(other.data) { data->AddRef(); }

SharedString& SharedString::operator=(const SharedString& other) {
    if (data != other.data) {
        other.data->AddRef();
        data->Release();
        data = other.data;
    }
    return *this;
}

SharedString::~SharedString() { data->Release(); }

void SharedString::Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    StringData* formatted = new StringData(format, arguments);
    va_end(arguments);
    data->Release();
    data = formatted;
}

int32_t SharedString::RefCount() const { return AtomicAdd(0, &data->refCount); }

}  // namespace zubo::common
