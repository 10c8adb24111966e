// The speech-service back-ends against a loopback server (voice_test_server.py, Python's http.server):
// the request as the server saw it (its query decoded by urllib.parse.parse_qs), the replies and the
// failures as the recognizers deliver them, and the recognitions queued on the real asynchronous
// loader, cancelled while one runs.
#include "engine/voice/recognition/speech_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "engine/voice/recognition/recognition_queue.h"
#include "engine/voice/recognition/recognize_async_data.h"
#include "tests/engine/voice/recognition/loopback_server.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::voice {
namespace {

using testing::CommandOutput;
using Texts = std::vector<std::string>;

void LoadVoiceOptions(const std::string& attributes) {
    utils::XmlDocHandle config;
    const std::string text = "<zubo><voice " + attributes + "/></zubo>";
    ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SpeechServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        std::filesystem::create_directories(Served());
        std::ofstream(File(), std::ios::binary) << std::string("RIFF\0\0\0\0WAVEfmt voice bytes \xff\x01", 28);
    }
    void TearDown() override {
        LoadVoiceOptions(
            "BaiduServiceAddress='' TamlornServiceAddress='' RecognizeTimeout='20' "
            "MaxRecognizeFileSize='8388608'");
    }

    void Serve(const std::string& mode) {
        ASSERT_TRUE(server.Start({ZUBO_VOICE_PYTHON3, ZUBO_VOICE_TEST_SERVER, Served().string(), mode}));
        const std::string address = server.Url("");
        LoadVoiceOptions("BaiduServiceAddress='" + address + "' TamlornServiceAddress='" + address + "'");
    }
    // The server's answer to its next request; the first line of the file is the status.
    void Reply(int number, int status, const std::string& body) {
        std::ofstream(Served() / ("reply-" + std::to_string(number)), std::ios::binary) << status << "\n" << body;
    }
    std::string Head(int number) { return ReadAll(Served() / ("request-" + std::to_string(number) + ".head")); }
    std::string Body(int number) { return ReadAll(Served() / ("request-" + std::to_string(number) + ".body")); }
    size_t RequestCount() {
        size_t count = 0;
        while (std::filesystem::exists(Served() / ("request-" + std::to_string(count + 1) + ".head")))
            ++count;
        return count;
    }

    std::filesystem::path Served() const { return scratch.Path() / "served"; }
    std::string File() const { return (scratch.Path() / "message.wav").string(); }

    RecognizeOutcome Recognize(IVoiceRecognizer& recognizer, const std::string& path, const std::string& language) {
        RecognizeRequest request;
        request.path = path;
        request.rate = 16000;
        request.format = "wav";
        request.language = language;
        RecognizeOutcome outcome;
        recognizer.Recognize(request, outcome.errorNumber, outcome.message, outcome.results);
        return outcome;
    }

    const testing::ScratchFolder scratch{"speech-services"};
    testing::LoopbackServer server;
};

TEST_F(SpeechServicesTest, TheKindsAndTheirServiceFacts) {
    struct Case {
        const char* kind;
        int32_t timeLimit;
    };
    for (const Case& c : {Case{"baidu", 6000}, Case{"tamlorn", 6000}, Case{"unknown", 0}}) {
        std::unique_ptr<BaseVoiceRecognizer> recognizer = MakeVoiceRecognizer(c.kind);
        ASSERT_NE(recognizer, nullptr) << c.kind;
        EXPECT_EQ(recognizer->GetName(), c.kind);
        EXPECT_EQ(recognizer->GetTimeLimit(), c.timeLimit);
        EXPECT_EQ(recognizer->GetServiceUrl(), "") << "no address is set";
        EXPECT_TRUE(recognizer->Initialize("token", "user"));
        EXPECT_FALSE(recognizer->IsInit());
        EXPECT_EQ(recognizer->GetToken(), "token");
        recognizer->SetUserId("other");
        EXPECT_EQ(recognizer->GetUserId(), "other");
    }
    EXPECT_EQ(MakeVoiceRecognizer("google"), nullptr);
    EXPECT_EQ(MakeVoiceRecognizer(""), nullptr);
    LoadVoiceOptions("BaiduServiceAddress='http://speech.invalid:81' TamlornServiceAddress='https://asr.invalid'");
    EXPECT_EQ(MakeVoiceRecognizer("baidu")->GetServiceUrl(), "http://speech.invalid:81/server_api");
    EXPECT_EQ(MakeVoiceRecognizer("tamlorn")->GetServiceUrl(), "https://asr.invalid/asr_api");
}

TEST_F(SpeechServicesTest, EachBackEndPostsTheFileWithItsQueryAndHeaders) {
    Serve("reply");
    struct Case {
        const char* kind;
        const char* language;
        const char* code;
        const char* path;
        Texts headers;
    };
    const std::string size = std::to_string(std::filesystem::file_size(File()));
    const Case cases[] = {
        {"baidu", "english", "en", "/server_api", {"Content-Type: audio/wav; rate=16000", "Content-Length: " + size}},
        {"tamlorn", "cantonese", "ct", "/asr_api", {"Content-Type: audio"}},
        {"tamlorn", "chinese", "zh", "/asr_api", {"Content-Type: audio"}},
        {"baidu", "french", "zh", "/server_api", {"Content-Type: audio/wav; rate=16000"}},
    };
    int number = 0;
    for (const Case& c : cases) {
        ++number;
        Reply(number, 200, R"({"err_no":0,"result":["hello"]})");
        std::unique_ptr<BaseVoiceRecognizer> recognizer = MakeVoiceRecognizer(c.kind);
        recognizer->Initialize("to ken/1+", "user id/2");
        const RecognizeOutcome outcome = Recognize(*recognizer, File(), c.language);
        EXPECT_EQ(outcome.errorNumber, 0) << outcome.message;
        EXPECT_EQ(outcome.results, Texts{"hello"});
        const std::string head = Head(number);
        const std::string line = head.substr(0, head.find('\n'));
        ASSERT_EQ(line.rfind(std::string("POST ") + c.path + "?", 0), 0u) << line;
        const std::string query = line.substr(line.find('?') + 1);
        EXPECT_EQ(
            CommandOutput(std::string(ZUBO_VOICE_PYTHON3) +
                          " -c \"import json, sys, urllib.parse; print(json.dumps(urllib.parse.parse_qs("
                          "sys.argv[1]), sort_keys=True))\" '" +
                          query + "'"),
            std::string(R"({"cuid": ["user id/2"], "lan": [")") + c.code + R"("], "token": ["to ken/1+"]})" + "\n")
            << query;
        for (const std::string& header : c.headers)
            EXPECT_NE(head.find(header + "\n"), std::string::npos) << header << "\n" << head;
        EXPECT_EQ(Body(number), ReadAll(File()));
    }
    EXPECT_EQ(RequestCount(), 4u);
}

TEST_F(SpeechServicesTest, TheRepliesAsTheRecognizerDeliversThem) {
    Serve("reply");
    struct Case {
        int status;
        const char* reply;
        int32_t errorNumber;
        const char* message;
        Texts results;
    };
    const Case cases[] = {
        {200,
         R"({"err_no":3301,"err_msg":"speech quality error.","result":["a","b"]})",
         0,
         "speech quality error.",
         {"a", "b"}},
        {200, R"({"ret_code":3302,"ret_msg":"authentication failed"})", 3302, "authentication failed", {}},
        {200, "no JSON at all", 0, "", {}},
        {200, "", 0, "", {}},
        {503, "Service Unavailable", -1, "HTTP status 503", {}},
    };
    std::unique_ptr<BaseVoiceRecognizer> recognizer = MakeVoiceRecognizer("tamlorn");
    recognizer->Initialize("token", "user");
    int number = 0;
    for (const Case& c : cases) {
        Reply(++number, c.status, c.reply);
        const RecognizeOutcome outcome = Recognize(*recognizer, File(), "chinese");
        EXPECT_EQ(outcome.errorNumber, c.errorNumber) << c.reply;
        EXPECT_EQ(outcome.message, c.message) << c.reply;
        EXPECT_EQ(outcome.results, c.results) << c.reply;
    }
}

TEST_F(SpeechServicesTest, FailuresDeliverMinusOneWithoutARequestOrWithinTheTimeOut) {
    std::unique_ptr<BaseVoiceRecognizer> recognizer = MakeVoiceRecognizer("tamlorn");
    RecognizeOutcome outcome = Recognize(*recognizer, File(), "chinese");
    EXPECT_EQ(outcome.errorNumber, -1);
    EXPECT_EQ(outcome.message, "Recognize token is empty");
    recognizer->Initialize("token", "user");
    const std::string missing = (scratch.Path() / "missing.wav").string();
    outcome = Recognize(*recognizer, missing, "chinese");
    EXPECT_EQ(outcome.errorNumber, -1);
    EXPECT_EQ(outcome.message, missing + "not exist");
    outcome = Recognize(*recognizer, File(), "chinese");
    EXPECT_EQ(outcome.errorNumber, -1);
    EXPECT_EQ(outcome.message, "No address is set for the tamlorn speech service");
    std::unique_ptr<BaseVoiceRecognizer> unknown = MakeVoiceRecognizer("unknown");
    unknown->Initialize("token", "user");
    outcome = Recognize(*unknown, File(), "chinese");
    EXPECT_EQ(outcome.errorNumber, 0) << "the base kind recognizes nothing";
    EXPECT_EQ(outcome.message, "");

    // A port nobody listens on: the server's, once it stopped.
    Serve("stall");
    const std::string address = server.Url("");
    server.Stop();
    outcome = Recognize(*recognizer, File(), "chinese");
    EXPECT_EQ(outcome.errorNumber, -1);
    EXPECT_NE(outcome.message.find("onnect"), std::string::npos) << outcome.message;

    const std::string folder = scratch.Path().string();
    LoadVoiceOptions("TamlornServiceAddress='" + address + "'");
    outcome = Recognize(*recognizer, folder, "chinese");
    EXPECT_EQ(outcome.errorNumber, -1);
    EXPECT_EQ(outcome.message, "Failed to open file " + folder);
    LoadVoiceOptions("MaxRecognizeFileSize='16'");
    outcome = Recognize(*recognizer, File(), "chinese");
    EXPECT_EQ(outcome.errorNumber, -1);
    EXPECT_EQ(outcome.message, "File too large to recognize " + File());
}

TEST_F(SpeechServicesTest, AServiceThatNeverAnswersEndsAtTheTimeOut) {
    Serve("stall");
    LoadVoiceOptions("RecognizeTimeout='1'");
    std::unique_ptr<BaseVoiceRecognizer> recognizer = MakeVoiceRecognizer("baidu");
    recognizer->Initialize("token", "user");
    const auto start = std::chrono::steady_clock::now();
    const RecognizeOutcome outcome = Recognize(*recognizer, File(), "english");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(outcome.errorNumber, -1);
    EXPECT_NE(outcome.message.find("imed out"), std::string::npos) << outcome.message;
    EXPECT_LT(seconds, 5.0);
}

// The module's release: queued recognitions leave the loader unrun, the running one ends at once and
// is waited for, so the recognizer may go.
TEST_F(SpeechServicesTest, CancellingTakesQueuedRecognitionsOffTheLoaderAndWaitsForTheRunningOne) {
    Serve("stall");
    LoadVoiceOptions("RecognizeTimeout='60'");
    game::AsyncLoader loader;
    loader.Start(nullptr);
    SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
    auto recognizer = MakeVoiceRecognizer("tamlorn");
    recognizer->Initialize("token", "user");
    std::vector<RecognizeAsyncData*> queued;
    {
        RecognitionQueue queue;
        for (int i = 0; i < 3; ++i) {
            RecognizeRequest request;
            request.path = File();
            auto* data = new RecognizeAsyncData(*recognizer, request);
            ASSERT_TRUE(queue.Queue(data));
            EXPECT_EQ(data->Result().id, i + 1);
            queued.push_back(data);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (RequestCount() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(RequestCount(), 1u);
        const auto start = std::chrono::steady_clock::now();
        queue.CancelAll();
        recognizer->StopRequests();
        queue.WaitAll();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
    }
    recognizer.reset();
    loader.Stop();
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    EXPECT_EQ(RequestCount(), 1u) << "the queued ones never ran";
    EXPECT_TRUE(queued[0]->IsDone());
    EXPECT_EQ(queued[0]->Result().outcome.errorNumber, -1);
    EXPECT_FALSE(queued[1]->IsDone());
    EXPECT_FALSE(queued[2]->IsDone());
    for (RecognizeAsyncData* data : queued)
        data->Release();
}

}  // namespace
}  // namespace zubo::voice
