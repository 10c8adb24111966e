// The speech services' replies and transfers as the recognizers read them, and the query encoding.
#include "engine/voice/recognition/recognize_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utils/transfer/http_transfer.h"
#include "engine/voice/recognition/speech_service_recognizer.h"
#include "engine/utils/transfer/url_encode.h"

namespace zubo::voice {
namespace {

using Texts = std::vector<std::string>;
using common::UrlEncode;

TEST(RecognizeReplyTest, MembersAreReadInDocumentOrderAndResultsMakeASuccess) {
    struct Case {
        const char* reply;
        int32_t errorNumber;
        const char* message;
        Texts results;
    };
    const Case cases[] = {
        {R"({"err_no":0,"result":["hello","world"]})", 0, "", {"hello", "world"}},
        {R"({"err_no":3301,"err_msg":"speech quality error.","result":["heard"]})",
         0,
         "speech quality error.",
         {"heard"}},
        {R"({"ret_code":12,"ret_msg":"bad audio"})", 12, "bad audio", {}},
        {R"({"err_no":1,"ret_code":2,"err_msg":"first","ret_msg":"second"})", 2, "second", {}},
        {R"({"result":[1,"kept",null],"err_no":"7","err_msg":5,"other":true})", 0, "", {"kept"}},
        {R"({"result":"not an array","err_no":4})", 4, "", {}},
        {"that is no JSON", 0, "", {}},
        {"", 0, "", {}},
        {"[1,2]", 0, "", {}},
    };
    for (const Case& c : cases) {
        RecognizeOutcome outcome;
        ParseRecognizeReply(c.reply, outcome);
        EXPECT_EQ(outcome.errorNumber, c.errorNumber) << c.reply;
        EXPECT_EQ(outcome.message, c.message) << c.reply;
        EXPECT_EQ(outcome.results, c.results) << c.reply;
    }
}

TEST(RecognizeReplyTest, AFailedTransferAndAnAnswerThatIsNoJsonUnderAnotherStatusAreFailures) {
    struct Case {
        int code;
        long status;
        const char* answer;
        const char* error;
        int32_t errorNumber;
        const char* message;
    };
    const Case cases[] = {
        {7, 0, "", "Failed to connect to 127.0.0.1 port 9", -1, "Failed to connect to 127.0.0.1 port 9"},
        {28, 200, "{", "Operation timed out", -1, "Operation timed out"},
        {0, 503, "Service Unavailable", "", -1, "HTTP status 503"},
        {0, 500, R"({"err_no":3302,"err_msg":"authentication failed"})", "", 3302, "authentication failed"},
        {0, 200, "", "", 0, ""},
        {0, 200, "plain text", "", 0, ""},
    };
    for (const Case& c : cases) {
        common::TransferResult transfer;
        transfer.code = c.code;
        transfer.status = c.status;
        transfer.answer = c.answer;
        transfer.error = c.error;
        RecognizeOutcome outcome;
        ReadRecognizeTransfer(transfer, outcome);
        EXPECT_EQ(outcome.errorNumber, c.errorNumber) << c.answer;
        EXPECT_EQ(outcome.message, c.message) << c.answer;
        EXPECT_TRUE(outcome.results.empty());
    }
}

TEST(UrlEncodeTest, LettersAndDigitsStayBlanksArePlusesAndTheRestArePercentTriples) {
    EXPECT_EQ(UrlEncode("user 1/a"), "user+1%2Fa");
    EXPECT_EQ(UrlEncode("AZaz09"), "AZaz09");
    EXPECT_EQ(UrlEncode("-_.~&=?%+"), "%2D%5F%2E%7E%26%3D%3F%25%2B");
    EXPECT_EQ(UrlEncode("\xe4\xbd\xa0"), "%E4%BD%A0");
    EXPECT_EQ(UrlEncode(std::string("a\0b", 3)), "a%00b");
    EXPECT_EQ(UrlEncode(std::string(2000, 'x')).size(), 1023u);
    // 1021 plain characters leave room for no whole triple.
    const std::string cut = UrlEncode(std::string(1021, 'x') + "/y");
    EXPECT_EQ(cut, std::string(1021, 'x'));
    EXPECT_EQ(UrlEncode(std::string(1020, 'x') + "/y"), std::string(1020, 'x') + "%2F");
}

TEST(SpeechServiceRecognizerTest, TheLanguageNamesItsCode) {
    EXPECT_STREQ(SpeechServiceRecognizer::LanguageCode("english"), "en");
    EXPECT_STREQ(SpeechServiceRecognizer::LanguageCode("cantonese"), "ct");
    EXPECT_STREQ(SpeechServiceRecognizer::LanguageCode("chinese"), "zh");
    EXPECT_STREQ(SpeechServiceRecognizer::LanguageCode("klingon"), "zh");
    EXPECT_STREQ(SpeechServiceRecognizer::LanguageCode(""), "zh");
}

}  // namespace
}  // namespace zubo::voice
