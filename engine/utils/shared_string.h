#pragma once

#include <cstdarg>
#include <cstdint>

namespace zubo::common {

// A handle to one immutable, reference-counted text; copies share it.
class SharedString {
public:
    class StringData {
    public:
        explicit StringData(const char* source);
        // Formats at most 1,024 characters; longer output gives the empty text.
        StringData(const char* format, va_list arguments);
        virtual ~StringData();
        StringData(const StringData&) = delete;
        StringData& operator=(const StringData&) = delete;

        void AddRef();
        // Deletes the buffer when the count falls to 0; returns the new count.
        int32_t Release();

        const char* text;
        int32_t length;
        int32_t refCount;
    };

    static constexpr int32_t kMaxFormatLength = 1024;

    SharedString();
    // text must not be null.
    SharedString(const char* text);  // implicit: names convert freely
    SharedString(const SharedString& other);
    SharedString& operator=(const SharedString& other);
    virtual ~SharedString();

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* c_str() const { return data->text; }
    int32_t length() const { return data->length; }
    int32_t RefCount() const;

private:
    StringData* data;
};

}  // namespace zubo::common
