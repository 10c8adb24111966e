/*
 * Converts text between a fixed set of encodings through iconv. Create opens a descriptor for one
 * direction, the object owns it until destruction, and Convert turns iconv's errno into a result
 * code. The descriptor holds conversion state, so one converter must not be used by two threads at
 * once.
 */
#include "engine/utils/encoding_converter.h"

#include <errno.h>
#include <iconv.h>

namespace zubo::foundation {
namespace {

// Indexed by Encoding, so the order must match the enum.
const char* const kEncodingNames[kEncodingCount] = {
    "ASCII", "ISO-8859-1", "UTF-8", "UTF-16LE", "UTF-32LE", "UCS-2LE", "UCS-4LE", "EUC-CN", "GBK", "CP936",
};

// iconv_open reports failure with this value, not with null.
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

}  // namespace

std::shared_ptr<EncodingConverter> EncodingConverter::Create(int from, int to) {
    if (from == to || from < 0 || from >= kEncodingCount || to < 0 || to >= kEncodingCount) {
        return nullptr;
    }
    // iconv_open takes the target encoding first, then the source.
    iconv_t descriptor = iconv_open(kEncodingNames[to], kEncodingNames[from]);
    if (descriptor == kNoDescriptor) {
        return nullptr;
    }
    return std::shared_ptr<EncodingConverter>(new EncodingConverter(descriptor, from, to));
}

EncodingConverter::EncodingConverter(void* handle, int from, int to)
    : handle(handle), fromEncoding(from), toEncoding(to) {}

EncodingConverter::~EncodingConverter() { iconv_close(static_cast<iconv_t>(handle)); }

size_t EncodingConverter::Convert(const char* input, size_t inputBytes, char* output, size_t outputBytes,
                                  ConversionResult& result) {
    char* in = const_cast<char*>(input);  // iconv never writes through it
    char* out = output;
    size_t inLeft = inputBytes;
    size_t outLeft = outputBytes;
    if (iconv(static_cast<iconv_t>(handle), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        const int error = errno;
        // EILSEQ is an invalid sequence and EINVAL one cut off at the end of the input; both count
        // as invalid input.
        result.code = error == E2BIG                       ? ConversionResult::kOutputFull
                      : error == EILSEQ || error == EINVAL ? ConversionResult::kInvalidInput
                                                           : ConversionResult::kOtherFailure;
        result.inputStop = in;
        result.outputEnd = out;
        // Output converted before the stop stays in the buffer up to outputEnd. Empty input also
        // returns 0, so the code must be checked to tell them apart.
        return 0;
    }
    result.code = ConversionResult::kSuccess;
    result.inputStop = nullptr;
    result.outputEnd = out;
    return static_cast<size_t>(out - output);
}

}  // namespace zubo::foundation
