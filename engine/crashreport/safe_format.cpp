#include "engine/crashreport/safe_format.h"

namespace zubo::crashreport {
namespace {

// Counts every byte, stores those that fit.
class Output {
public:
    Output(char* out, size_t capacity) : out(out), capacity(capacity) {}

    void Put(char c) {
        if (out != nullptr && length + 1 < capacity) {
            out[length] = c;
        }
        ++length;
    }

    void Repeat(char c, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            Put(c);
        }
    }

    size_t Finish() {
        if (out != nullptr && capacity > 0) {
            out[length < capacity ? length : capacity - 1] = '\0';
        }
        return length;
    }

private:
    char* out;
    size_t capacity;
    size_t length = 0;
};

enum class Length { kInt, kLong, kLongLong, kSize, kMax };

struct Spec {
    bool zeroPad = false;
    bool leftAlign = false;
    size_t width = 0;
    Length length = Length::kInt;
};

// Digits of value in the base, least significant first; returns the count.
size_t Digits(char* digits, uint64_t value, unsigned base, bool upper) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    size_t count = 0;
    do {
        digits[count++] = alphabet[value % base];
        value /= base;
    } while (value != 0);
    return count;
}

void PutPadded(Output& output, const Spec& spec, const char* digits, size_t count, bool negative) {
    const size_t used = count + (negative ? 1 : 0);
    const size_t padding = spec.width > used ? spec.width - used : 0;
    if (!spec.leftAlign && !spec.zeroPad) {
        output.Repeat(' ', padding);
    }
    if (negative) {
        output.Put('-');
    }
    if (!spec.leftAlign && spec.zeroPad) {
        output.Repeat('0', padding);
    }
    while (count > 0) {
        output.Put(digits[--count]);
    }
    if (spec.leftAlign) {
        output.Repeat(' ', padding);
    }
}

int64_t SignedArgument(va_list& arguments, Length length) {
    switch (length) {
        case Length::kLong:
            return va_arg(arguments, long);
        case Length::kLongLong:
            return va_arg(arguments, long long);
        case Length::kSize:
            return va_arg(arguments, long);
        case Length::kMax:
            return va_arg(arguments, intmax_t);
        default:
            return va_arg(arguments, int);
    }
}

uint64_t UnsignedArgument(va_list& arguments, Length length) {
    switch (length) {
        case Length::kLong:
            return va_arg(arguments, unsigned long);
        case Length::kLongLong:
            return va_arg(arguments, unsigned long long);
        case Length::kSize:
            return va_arg(arguments, size_t);
        case Length::kMax:
            return va_arg(arguments, uintmax_t);
        default:
            return va_arg(arguments, unsigned int);
    }
}

}  // namespace

size_t SafeFormatV(char* out, size_t capacity, const char* format, va_list arguments) {
    Output output(out, capacity);
    va_list list;
    va_copy(list, arguments);
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != '%') {
            output.Put(*at);
            continue;
        }
        const char* start = at++;
        Spec spec;
        for (; *at == '0' || *at == '-'; ++at) {
            (*at == '0' ? spec.zeroPad : spec.leftAlign) = true;
        }
        for (; *at >= '0' && *at <= '9'; ++at) {
            spec.width = spec.width * 10 + static_cast<size_t>(*at - '0');
        }
        while (*at == 'h') {
            ++at;
        }
        if (*at == 'l') {
            spec.length = at[1] == 'l' ? Length::kLongLong : Length::kLong;
            at += at[1] == 'l' ? 2 : 1;
        } else if (*at == 'z') {
            spec.length = Length::kSize;
            ++at;
        } else if (*at == 'j') {
            spec.length = Length::kMax;
            ++at;
        }
        char digits[24];
        switch (*at) {
            case '%':
                output.Put('%');
                break;
            case 'c':
                output.Put(static_cast<char>(va_arg(list, int)));
                break;
            case 's': {
                const char* text = va_arg(list, const char*);
                if (text == nullptr) {
                    text = "(null)";
                }
                size_t count = 0;
                while (text[count] != '\0') {
                    ++count;
                }
                const size_t padding = spec.width > count ? spec.width - count : 0;
                if (!spec.leftAlign) {
                    output.Repeat(' ', padding);
                }
                for (size_t i = 0; i < count; ++i) {
                    output.Put(text[i]);
                }
                if (spec.leftAlign) {
                    output.Repeat(' ', padding);
                }
                break;
            }
            case 'd':
            case 'i': {
                const int64_t value = SignedArgument(list, spec.length);
                const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
                PutPadded(output, spec, digits, Digits(digits, magnitude, 10, false), value < 0);
                break;
            }
            case 'u':
                PutPadded(output, spec, digits, Digits(digits, UnsignedArgument(list, spec.length), 10, false), false);
                break;
            case 'x':
            case 'X':
                PutPadded(output, spec, digits, Digits(digits, UnsignedArgument(list, spec.length), 16, *at == 'X'),
                          false);
                break;
            case 'p': {
                const auto value = reinterpret_cast<uintptr_t>(va_arg(list, void*));
                output.Put('0');
                output.Put('x');
                PutPadded(output, spec, digits, Digits(digits, value, 16, false), false);
                break;
            }
            default:
                // Not a conversion this formatter knows: the text stays as written.
                for (const char* copy = start; copy <= at && *copy != '\0'; ++copy) {
                    output.Put(*copy);
                }
                if (*at == '\0') {
                    --at;
                }
                break;
        }
    }
    va_end(list);
    return output.Finish();
}

size_t SafeFormat(char* out, size_t capacity, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t length = SafeFormatV(out, capacity, format, arguments);
    va_end(arguments);
    return length;
}

size_t FormatDecimal(char* out, uint64_t value) {
    return SafeFormat(out, 21, "%llu", static_cast<unsigned long long>(value));
}

}  // namespace zubo::crashreport
