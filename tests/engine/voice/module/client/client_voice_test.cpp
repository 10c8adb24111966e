// The running client on a copy of the sample game whose script records two seconds of what SDL's disk
// driver hears (a sox tone) as AMR through the voice module, stops, and plays the file back: the
// disk driver's output holds the decoded tone (numpy, analyse_voice_output.py) and the script's
// callback logs the playback's states. Another copy, whose zubo.xml points the "tamlorn" speech
// service at a loopback server (voice_test_server.py), recognizes a WAV it recorded and stops a
// recording of the voice-chat bridge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/engine/voice/recognition/loopback_server.h"
#include "tests/support/command_output.h"
#include "tests/support/running_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::testing {
namespace {

// What the microphone hears: a sox tone of 500 Hz in SDL's disk driver's capture file.
std::string HeardTone(const ScratchFolder& scratch) {
    const std::string heard = (scratch.Path() / "heard.raw").string();
    CommandOutput("sox -n -r 8000 -b 16 -c 1 -e signed-integer -t raw " + heard + " synth 30 sine 500 vol 0.5");
    return heard;
}

// Runs the program in the game copy, with SDL's disk driver hearing the tone and playing into the
// file given, until its log holds the line, then closes its window; the log.
std::string RunUntil(const ScratchFolder& scratch, const std::filesystem::path& folder, const std::string& played,
                     const std::string& line) {
    StartedProgram program(LaunchInGame(
        ZUBO_PROGRAM, folder, scratch.Path(),
        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + played, "SDL_DISKAUDIOFILEIN=" + HeardTone(scratch)},
        ZUBO_LSAN_SUPPRESSIONS));
    EXPECT_GT(program.pid, 0);
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    EXPECT_NE(window, 0u);
    const std::filesystem::path log = folder / "log" / "log.txt";
    EXPECT_TRUE(WaitForText(log, line)) << ReadText(log);
    SendCloseRequest(window);
    EXPECT_EQ(program.Wait(), 0);
    return ReadText(log);
}

TEST(ClientVoiceTest, TheSampleGameRecordsAnAmrMessageAndPlaysItBack) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-voice");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = scratch.Path() / "sample";
    CopySampleGame(ZUBO_SAMPLES, folder, "    import voice_check\n    voice_check.start()\n");
    std::filesystem::copy_file(std::string(ZUBO_CLIENT_CHECK) + "/voice_check.py",
                               folder / "script" / "voice_check.py");
    const std::string played = (scratch.Path() / "played.raw").string();
    const std::string text = RunUntil(scratch, folder, played, "voice check: state (3, 1)");
    for (const char* line : {"voice check: recording True", "voice check: playing 1", "voice check: state (0, 1)",
                             "voice check: state (1, 1)", "voice check: state (3, 1)"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_LT(text.find("voice check: state (0, 1)"), text.find("voice check: state (1, 1)"));
    EXPECT_LT(text.find("voice check: state (1, 1)"), text.find("voice check: state (3, 1)"));
    EXPECT_EQ(text.find("voice check: state (2, 1)"), std::string::npos);
    EXPECT_EQ(text.find("[ERROR]"), std::string::npos) << text;

    std::istringstream reading(
        CommandOutput(std::string(ZUBO_PYTHON3) + " " + ZUBO_CLIENT_CHECK + "/analyse_voice_output.py " + played));
    double frequency = 0.0;
    double amplitude = 0.0;
    double seconds = 0.0;
    reading >> frequency >> amplitude >> seconds;
    ASSERT_FALSE(reading.fail()) << reading.str();
    EXPECT_NEAR(frequency, 500.0, 5.0);
    EXPECT_GT(amplitude, 0.3) << "the tone of amplitude 0.5, through AMR";
    const std::string recordedLine = "voice check: recorded ";
    const size_t recordedAt = text.find(recordedLine);
    ASSERT_NE(recordedAt, std::string::npos) << text;
    const double recorded = std::strtod(text.c_str() + recordedAt + recordedLine.size(), nullptr);
    EXPECT_GE(recorded, 2.0);
    EXPECT_NEAR(seconds, recorded, 0.4) << "the length the script recorded, to its frame";
}

TEST(ClientVoiceTest, TheSampleGameRecognizesARecordingThroughTheConfiguredServiceAndHearsTheBridge) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-recognize");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path served = scratch.Path() / "served";
    std::filesystem::create_directories(served);
    WriteText(served / "reply-1", "200\n{\"err_no\":0,\"result\":[\"hello zubo\"]}");
    LoopbackServer service;
    ASSERT_TRUE(service.Start({ZUBO_PYTHON3, ZUBO_VOICE_TEST_SERVER, served.string(), "reply"}));
    const std::filesystem::path folder = scratch.Path() / "sample";
    CopySampleGame(ZUBO_SAMPLES, folder, "    import recognize_check\n    recognize_check.start()\n");
    std::filesystem::copy_file(std::string(ZUBO_CLIENT_CHECK) + "/recognize_check.py",
                               folder / "script" / "recognize_check.py");
    std::string config = ReadText(folder / "zubo.xml");
    const size_t end = config.rfind("</lmq3d>");
    ASSERT_NE(end, std::string::npos);
    config.insert(end, "\t<voice TamlornServiceAddress='" + service.Url("") + "'/>\n");
    WriteText(folder / "zubo.xml", config);
    const std::string text = RunUntil(scratch, folder, "/dev/null", "recognize check: (1, 0, '', ('hello zubo',))");
    for (const char* line :
         {"recognize check: recording True", "recognize check: request 1", "qavoice check: (True, '', 1.0, 0)"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("[ERROR]"), std::string::npos) << text;
    EXPECT_EQ(text.find("a token"), std::string::npos) << "the token is never logged";
    const std::string head = ReadText(served / "request-1.head");
    EXPECT_EQ(head.rfind("POST /asr_api?cuid=player+1&token=a+token&lan=en\n", 0), 0u) << head;
    std::ifstream body(served / "request-1.body", std::ios::binary);
    std::ifstream recorded(folder / "recognize_check.wav", std::ios::binary);
    std::stringstream sent;
    std::stringstream file;
    sent << body.rdbuf();
    file << recorded.rdbuf();
    EXPECT_GT(file.str().size(), 44u + 8000u) << "a second of 8 kHz samples";
    EXPECT_EQ(sent.str(), file.str());
}

}  // namespace
}  // namespace zubo::testing
