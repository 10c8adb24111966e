#include "engine/utils/encoding_converter.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace zubo::foundation {
namespace {

// glibc's iconv called directly stands behind every expected result.
std::string ReferenceConvert(const char* to, const char* from, const std::string& input) {
    iconv_t descriptor = iconv_open(to, from);
    EXPECT_NE(descriptor, reinterpret_cast<iconv_t>(-1));
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    EXPECT_NE(iconv(descriptor, &in, &inLeft, &out, &outLeft), static_cast<size_t>(-1));
    iconv_close(descriptor);
    output.resize(output.size() - outLeft);
    return output;
}

std::string Convert(int from, int to, const std::string& input, ConversionResult& result) {
    auto converter = EncodingConverter::Create(from, to);
    EXPECT_NE(converter, nullptr);
    if (!converter) {
        return std::string();
    }
    std::string output(input.size() * 4 + 16, '\0');
    const size_t written = converter->Convert(input.data(), input.size(), output.data(), output.size(), result);
    output.resize(written);
    return output;
}

// "中文测试" in GBK and UTF-8.
const std::string kGbkText = "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4";
const std::string kUtf8Text = "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95";

TEST(EncodingConverterTest, MatchesIconv) {
    struct Case {
        int from;
        int to;
        const char* fromName;
        const char* toName;
        std::string input;
    };
    const Case cases[] = {
        {kEncodingGbk, kEncodingUtf8, "GBK", "UTF-8", kGbkText},
        {kEncodingUtf8, kEncodingGbk, "UTF-8", "GBK", kUtf8Text},
        {kEncodingUtf8, kEncodingUcs2Le, "UTF-8", "UCS-2LE", kUtf8Text + "abc"},
        {kEncodingUcs2Le, kEncodingUtf8, "UCS-2LE", "UTF-8", std::string("\x2D\x4E\x87\x65", 4)},
        {kEncodingCp936, kEncodingUtf16Le, "CP936", "UTF-16LE", kGbkText},
        {kEncodingUtf8, kEncodingUtf32Le, "UTF-8", "UTF-32LE", kUtf8Text},
        {kEncodingIso8859_1, kEncodingUtf8, "ISO-8859-1", "UTF-8", "caf\xE9"},
    };
    for (const Case& c : cases) {
        ConversionResult result{-1, nullptr, nullptr};
        const std::string output = Convert(c.from, c.to, c.input, result);
        EXPECT_EQ(output, ReferenceConvert(c.toName, c.fromName, c.input)) << c.fromName << " -> " << c.toName;
        EXPECT_EQ(result.code, ConversionResult::kSuccess);
        EXPECT_EQ(result.inputStop, nullptr);
    }
    ConversionResult result{};
    EXPECT_EQ(Convert(kEncodingGbk, kEncodingUtf8, kGbkText, result), kUtf8Text);
}

TEST(EncodingConverterTest, OutputTooSmall) {
    auto converter = EncodingConverter::Create(kEncodingGbk, kEncodingUtf8);
    ASSERT_NE(converter, nullptr);
    char output[4];
    ConversionResult result{};
    EXPECT_EQ(converter->Convert(kGbkText.data(), kGbkText.size(), output, sizeof(output), result), 0u);
    EXPECT_EQ(result.code, ConversionResult::kOutputFull);
    // one three-byte character fitted; the input stopped behind its two GBK bytes
    EXPECT_EQ(result.inputStop, kGbkText.data() + 2);
    EXPECT_EQ(result.outputEnd, output + 3);
}

TEST(EncodingConverterTest, InvalidAndIncompleteInput) {
    auto converter = EncodingConverter::Create(kEncodingUtf8, kEncodingGbk);
    ASSERT_NE(converter, nullptr);
    char output[64];
    const std::string invalid =
        "ab\xFF"
        "cd";
    ConversionResult result{};
    EXPECT_EQ(converter->Convert(invalid.data(), invalid.size(), output, sizeof(output), result), 0u);
    EXPECT_EQ(result.code, ConversionResult::kInvalidInput);
    EXPECT_EQ(result.inputStop, invalid.data() + 2);
    EXPECT_EQ(result.outputEnd, output + 2);

    const std::string incomplete = kUtf8Text.substr(0, 4);
    EXPECT_EQ(converter->Convert(incomplete.data(), incomplete.size(), output, sizeof(output), result), 0u);
    EXPECT_EQ(result.code, ConversionResult::kInvalidInput);
    EXPECT_EQ(result.inputStop, incomplete.data() + 3);
}

TEST(EncodingConverterTest, NoConverterForSameOrUnknownEncodings) {
    EXPECT_EQ(EncodingConverter::Create(kEncodingGbk, kEncodingGbk), nullptr);
    EXPECT_EQ(EncodingConverter::Create(kEncodingUtf8, kEncodingCount), nullptr);
    EXPECT_EQ(EncodingConverter::Create(-1, kEncodingUtf8), nullptr);
    auto converter = EncodingConverter::Create(kEncodingAscii, kEncodingUtf8);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->from(), kEncodingAscii);
    EXPECT_EQ(converter->to(), kEncodingUtf8);
}

TEST(EncodingConverterTest, EmptyInputWritesNothing) {
    auto converter = EncodingConverter::Create(kEncodingUtf8, kEncodingGbk);
    ASSERT_NE(converter, nullptr);
    char output[4];
    ConversionResult result{-1, nullptr, nullptr};
    const char* input = "";
    EXPECT_EQ(converter->Convert(input, 0, output, sizeof(output), result), 0u);
    EXPECT_EQ(result.code, ConversionResult::kSuccess);
    EXPECT_EQ(result.outputEnd, output);
}

}  // namespace
}  // namespace zubo::foundation
