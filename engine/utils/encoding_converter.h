#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zubo::foundation {

enum Encoding : int32_t {
    kEncodingAscii = 0,
    kEncodingIso8859_1 = 1,
    kEncodingUtf8 = 2,
    kEncodingUtf16Le = 3,
    kEncodingUtf32Le = 4,
    kEncodingUcs2Le = 5,
    kEncodingUcs4Le = 6,
    kEncodingEucCn = 7,
    kEncodingGbk = 8,
    kEncodingCp936 = 9,
    kEncodingCount = 10,
};

struct ConversionResult {
    enum : int32_t { kSuccess = 0, kOutputFull = 1, kInvalidInput = 2, kOtherFailure = 4 };

    int32_t code;
    const char* inputStop;  // where the input stopped, on failure
    char* outputEnd;
};

class EncodingConverter {
public:
    // Null when from equals to, or when iconv cannot open the conversion.
    static std::shared_ptr<EncodingConverter> Create(int from, int to);

    ~EncodingConverter();
    EncodingConverter(const EncodingConverter&) = delete;
    EncodingConverter& operator=(const EncodingConverter&) = delete;

    // Bytes written, or 0 on failure with result.code telling why.
    size_t Convert(const char* input, size_t inputBytes, char* output, size_t outputBytes, ConversionResult& result);

    int from() const { return fromEncoding; }
    int to() const { return toEncoding; }

private:
    EncodingConverter(void* handle, int from, int to);

    void* handle;  // iconv_t
    int fromEncoding;
    int toEncoding;
};

}  // namespace zubo::foundation
