// The voice module in the embedded interpreter over the real audio module, whose sound system mixes
// only when the test renders and whose recorder captures through SDL's disk driver (a sox tone, read
// eight times faster than real time). Messages are coded from sox tones by our encoders (ffmpeg and
// opencore decode the same files in the codec tests) and served from files, the resource file
// system, `python3 -m http.server` and a server that never answers.
//
// Recognitions run on the real asynchronous loader and their events on a game's event queue; the
// speech service is tests/engine/voice/recognition/voice_test_server.py.
//
// The scripts reach the test through _voice_test: update() runs the module's frame hook and the
// game's events;
// fixture(name) is a message's path; message_url(name) its address on the HTTP server; stalled_url()
// a server that never answers; scratch(name) a path to record into; tone(hertz) the amplitude of the
// tone the mix plays over the next quarter second; analyse(path) numpy's (rate, hertz, dB SNR, peak)
// of a recording; count(text) the log lines holding the text; set_download_timeout(seconds);
// speech_address() the speech service's address; speech_reply(number, status, body) its answer to
// its request of that number; speech_request(number) that request's (head, body), or None;
// set_options(attributes) loads attributes of the `voice` section.
#include "engine/voice/module/voice_module.h"

#include <Python.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/codecs/amr_encoder.h"
#include "engine/audio/codecs/amr_wb_encoder.h"
#include "engine/audio/module/audio.h"
#include "engine/game/async_loader.h"
#include "engine/game/event_queue.h"
#include "engine/game/res_file_system.h"
#include "engine/python/plugins/python_api.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "engine/voice/i_voice.h"
#include "engine/voice/module/py_recognize_callback.h"
#include "engine/voice/module/voice.h"
#include "engine/voice/recognition/recognize_async_data.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/stand_in_settings.h"
#include "platform/fmod/system_core.h"
#include "tests/engine/audio/codecs/encoded_file.h"
#include "tests/engine/audio/codecs/voice_analysis.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/voice/recognition/loopback_server.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/platform/fmod/tone_measure.h"
#include "tests/support/null_game.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::voice {
namespace {

// The functions of _voice_test are plain C callbacks with no object of their own, so they reach
// the running fixture through this pointer. SetUp sets it before the interpreter starts and
// TearDown clears it after the interpreter has shut down, so it must not be used outside a test.
class VoiceModuleTest;
VoiceModuleTest* g_test = nullptr;

// A game whose events wait in its queue until the test runs them.
class QueueingGame final : public testing::NullGame {
public:
    // Nothing is handled at the time of posting. An event waits until a script calls update() or a
    // test calls ProcessEvents, and TearDown drops what is left.
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    game::EventQueue queue;
};

// Wraps the attributes in a one-section document, so "DownloadTimeout='60'" becomes <zubo><voice
// DownloadTimeout='60'/></zubo>. They are pasted in unescaped and must be well-formed XML with
// quoted values. A failed ASSERT leaves only this helper, and the caller runs on with the old
// options.
void LoadVoiceOptions(const std::string& attributes) {
    utils::XmlDocHandle config;
    const std::string text = "<zubo><voice " + attributes + "/></zubo>";
    ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
    utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
}

class VoiceModuleTest : public ::testing::Test {
protected:
    // The order matters: messages and servers come first, then the interfaces the module looks up,
    // then the interpreter and its test module, then audio, and the voice module last. A failed
    // ASSERT skips the rest, and TearDown still runs.
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        g_test = this;
        // Must come before audio.Init below, which creates the sound system. With this output,
        // mixing time passes only when Tone renders, so playback does not depend on how fast the
        // test runs.
        fmodstandin::SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
        // SDL's disk driver reads this delay, in milliseconds, when it opens a device, so it has
        // to be in the environment before the first recording starts.
        setenv("SDL_DISKAUDIODELAY", "16", 1);
        MakeMessages();
        // Port 0 takes whichever port is free, so runs side by side do not collide. With -u Python
        // does not buffer its output, and the line naming the port comes out at once.
        ASSERT_TRUE(messages.Start({ZUBO_VOICE_PYTHON3, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                    "--directory", Folder().string()}));
        std::filesystem::create_directories(scratch.Path() / "stalled");
        ASSERT_TRUE(stalled.Start(
            {ZUBO_VOICE_PYTHON3, ZUBO_VOICE_TEST_SERVER, (scratch.Path() / "stalled").string(), "stall"}));
        std::filesystem::create_directories(SpeechFolder());
        ASSERT_TRUE(speech.Start({ZUBO_VOICE_PYTHON3, ZUBO_VOICE_TEST_SERVER, SpeechFolder().string(), "reply"}));
        loader.Start(nullptr);
        // The casts pass the address of the interface's base subobject, which can differ from the
        // address of the whole object when a class has several bases.
        harness.Publish("IAsyncLoader_1.2", static_cast<game::IAsyncLoader*>(&loader));
        harness.Publish("IGame_1.31", static_cast<game::IGame*>(&game));
        harness.Publish("IAudio_1.16", static_cast<audio::IAudio*>(&audio));
        harness.Publish("IResFileSystem_1.3", static_cast<game::IResFileSystem*>(&resFiles.resFiles));
        harness.files.SetDiskRoot(ZUBO_VOICE_SCRIPTS);
        ASSERT_TRUE(harness.Start(ZUBO_VOICE_SCRIPTS));
        ASSERT_TRUE(python::testing::AddStandardLibrary(ZUBO_VOICE_SCRIPTS));
        // Creating a Python module needs the interpreter lock, which this thread may not hold once
        // the harness has started. Registering _voice_test here lets the scripts import it by name
        // later.
        const PyGILState_STATE state = PyGILState_Ensure();
        Py_InitModule("_voice_test", TestFunctions());
        PyGILState_Release(state);
        ASSERT_TRUE(audio.Init(32));
        IModule* module = GetIntf();
        ASSERT_TRUE(module->Init(&harness.registry));
        ASSERT_TRUE(module->Start(&harness.registry));
        record = static_cast<PluginRecord*>(InitPlugin(nullptr));
        ASSERT_NE(record, nullptr);
    }

    // Runs even when SetUp stopped halfway, hence the null check on record. The plugin and the
    // module go while the loader, the interpreter and the audio they use are still up. The two
    // shut-down tests have already called Prerelease or Release themselves, so those calls must
    // bear being repeated.
    void TearDown() override {
        if (record != nullptr)
            record->shutdown(0);
        GetIntf()->Prerelease();
        GetIntf()->Release();
        // A RecognizeEvent carries a PyRecognizeCallback, so leftover events are dropped unhandled
        // while the interpreter is still there.
        game.queue.RemoveAllEvents();
        loader.Stop();
        harness.Shutdown();
        audio.ReleaseAll();
        // The options sit in a registry shared by the whole process and would otherwise carry over
        // into the next test. An option that a new test changes has to be put back here too.
        LoadVoiceOptions("DownloadTimeout='30' TamlornServiceAddress='' BaiduServiceAddress='' RecognizeTimeout='20'");
        unsetenv("SDL_DISKAUDIODELAY");
        fmodstandin::SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT);
        g_test = nullptr;
    }

    std::filesystem::path Folder() const { return scratch.Path() / "messages"; }
    std::filesystem::path SpeechFolder() const { return scratch.Path() / "speech"; }

    // The name may contain folders, as in "res/voice/res_tone.amr"; the missing ones are created
    // first.
    void Write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories((Folder() / name).parent_path());
        testing::WriteBytes((Folder() / name).string(), bytes.data(), bytes.size());
    }

    // Messages coded from sox tones by our encoders, and data that is no message.
    void MakeMessages() {
        const std::vector<int16_t> tone = testing::ReadSamples(testing::SoxTone("tone8k.raw", 8000, 5.0, 500.0));
        // 8000 samples at 8 kHz are the first second of the five-second tone. The short messages
        // use it, while long.amr takes all 40000 samples.
        const std::vector<int16_t> second(tone.begin(), tone.begin() + 8000);
        audio::AmrEncoder shortEncoder;
        shortEncoder.SetSampleRate(8000);
        const std::string shortMessage = testing::EncodeWhole(shortEncoder, second).bytes;
        Write("tone.amr", shortMessage);
        // The same bytes again below messages/res, the folder that resFiles is built on, so this
        // copy can be played through the resource file system.
        Write("res/voice/res_tone.amr", shortMessage);
        audio::AmrEncoder longEncoder;
        longEncoder.SetSampleRate(12200);
        Write("long.amr", testing::EncodeWhole(longEncoder, tone).bytes);
        audio::AmrWBEncoder wideEncoder;
        Write("wide.awb", testing::EncodeWhole(wideEncoder,
                                               testing::ReadSamples(testing::SoxTone("tone16k.raw", 16000, 1.0, 700.0)))
                              .bytes);
        // Nine bytes hold the six-byte AMR file header and only three bytes of what follows, a
        // message cut off just after its start.
        Write("nine.amr", shortMessage.substr(0, 9));
        // Bare samples without any header: 16000 bytes are 8000 samples of 16 bits, one second.
        Write("tone.raw", std::string(reinterpret_cast<const char*>(tone.data()), 16000));
    }

    static PyMethodDef* TestFunctions() {
        // Static because Python 2 keeps pointers into this table for as long as the functions
        // exist; a local array would leave them dangling.
        static PyMethodDef functions[] = {
            {"update", Update, METH_NOARGS, nullptr},
            {"fixture", Fixture, METH_VARARGS, nullptr},
            {"message_url", MessageUrl, METH_VARARGS, nullptr},
            {"stalled_url", StalledUrl, METH_NOARGS, nullptr},
            {"scratch", Scratch, METH_VARARGS, nullptr},
            {"tone", Tone, METH_VARARGS, nullptr},
            {"analyse", Analyse, METH_VARARGS, nullptr},
            {"count", Count, METH_VARARGS, nullptr},
            {"set_download_timeout", SetDownloadTimeout, METH_VARARGS, nullptr},
            {"speech_address", SpeechAddress, METH_NOARGS, nullptr},
            {"speech_reply", SpeechReply, METH_VARARGS, nullptr},
            {"speech_request", SpeechRequest, METH_VARARGS, nullptr},
            {"set_options", SetOptions, METH_VARARGS, nullptr},
            {nullptr, nullptr, 0, nullptr},
        };
        return functions;
    }

    static PyObject* Update(PyObject*, PyObject*) {
        // The frame hook runs first, so events it posts are handled within the same update() call.
        g_test->record->frame(0);
        g_test->game.queue.ProcessEvents();
        Py_RETURN_NONE;
    }
    static PyObject* SpeechAddress(PyObject*, PyObject*) { return PyString_FromString(g_test->speech.Url("").c_str()); }
    static PyObject* SpeechReply(PyObject*, PyObject* args) {
        int number = 0;
        int status = 0;
        const char* body = nullptr;
        int size = 0;
        // "s#" also yields the length, so the body may contain zero bytes. speech_reply(1, 200,
        // "{}") writes the file reply-1 with "200", a line break and "{}".
        if (!PyArg_ParseTuple(args, "iis#", &number, &status, &body, &size))
            return nullptr;
        const std::string reply = std::to_string(status) + "\n" + std::string(body, static_cast<size_t>(size));
        testing::WriteBytes((g_test->SpeechFolder() / ("reply-" + std::to_string(number))).string(), reply.data(),
                            reply.size());
        Py_RETURN_NONE;
    }
    static PyObject* SpeechRequest(PyObject*, PyObject* args) {
        int number = 0;
        if (!PyArg_ParseTuple(args, "i", &number))
            return nullptr;
        const std::filesystem::path head = g_test->SpeechFolder() / ("request-" + std::to_string(number) + ".head");
        const std::filesystem::path body = g_test->SpeechFolder() / ("request-" + std::to_string(number) + ".body");
        // The script gets None until both files exist, so it can poll for a request while the
        // recognition runs on another thread.
        if (!std::filesystem::exists(head) || !std::filesystem::exists(body))
            Py_RETURN_NONE;
        const std::string headText = testing::ReadBytes(head.string());
        const std::string bodyText = testing::ReadBytes(body.string());
        return Py_BuildValue("(s#s#)", headText.data(), static_cast<int>(headText.size()), bodyText.data(),
                             static_cast<int>(bodyText.size()));
    }
    static PyObject* SetOptions(PyObject*, PyObject* args) {
        const char* attributes = Text(args);
        if (attributes == nullptr)
            return nullptr;
        LoadVoiceOptions(attributes);
        Py_RETURN_NONE;
    }
    // On a bad argument PyArg_ParseTuple has already set the Python exception, so callers must
    // return nullptr at once. The text belongs to the argument tuple and is valid only during the
    // call.
    static const char* Text(PyObject* args) {
        const char* text = nullptr;
        return PyArg_ParseTuple(args, "s", &text) ? text : nullptr;
    }
    static PyObject* Fixture(PyObject*, PyObject* args) {
        const char* name = Text(args);
        return name != nullptr ? PyString_FromString((g_test->Folder() / name).c_str()) : nullptr;
    }
    static PyObject* MessageUrl(PyObject*, PyObject* args) {
        const char* name = Text(args);
        return name != nullptr ? PyString_FromString(g_test->messages.Url(std::string("/") + name).c_str()) : nullptr;
    }
    static PyObject* StalledUrl(PyObject*, PyObject*) {
        return PyString_FromString(g_test->stalled.Url("/message.amr").c_str());
    }
    static PyObject* Scratch(PyObject*, PyObject* args) {
        const char* name = Text(args);
        return name != nullptr ? PyString_FromString((g_test->scratch.Path() / name).c_str()) : nullptr;
    }
    static PyObject* Tone(PyObject*, PyObject* args) {
        double hertz = 0.0;
        if (!PyArg_ParseTuple(args, "d", &hertz))
            return nullptr;
        // 12000 stereo frames are a quarter second at 48 kHz, stored as 24000 interleaved floats.
        // Each call moves playback on by that much, so two calls in a row measure neighbouring
        // stretches of a message.
        std::vector<float> frames(12000 * 2);
        fmodstandin::RenderMix(g_test->audio.GetFModSystem()->Core(), frames.data(), 12000);
        return PyFloat_FromDouble(testing::ToneAmplitude(frames, hertz));
    }
    static PyObject* Analyse(PyObject*, PyObject* args) {
        const char* path = Text(args);
        if (path == nullptr)
            return nullptr;
        const testing::VoiceReading reading = testing::AnalyseVoice(path);
        return Py_BuildValue("(iddi)", reading.rate, reading.frequency, reading.snr, reading.peak);
    }
    static PyObject* Count(PyObject*, PyObject* args) {
        const char* text = Text(args);
        return text != nullptr ? PyInt_FromSize_t(g_test->harness.log.Count(text)) : nullptr;
    }
    static PyObject* SetDownloadTimeout(PyObject*, PyObject* args) {
        double seconds = 0.0;
        if (!PyArg_ParseTuple(args, "d", &seconds))
            return nullptr;
        LoadVoiceOptions("DownloadTimeout='" + std::to_string(seconds) + "'");
        Py_RETURN_NONE;
    }

    // Declared first because resFiles takes its path from it during construction. Members are
    // destroyed in reverse order, so the folder also outlasts the servers and the audio that use
    // it.
    const testing::ScratchFolder scratch{"voice-module"};
    testing::ResFolderFiles resFiles{(scratch.Path() / "messages" / "res").c_str()};
    // At eight times real time the 40 seconds of tone last about five seconds of test time, which
    // bounds how long one test can record sound.
    const testing::DiskOutput disk{"capture-out.raw", testing::SoxTone("capture.raw", 8000, 40.0, 500.0)};
    testing::LoopbackServer messages;
    testing::LoopbackServer stalled;
    testing::LoopbackServer speech;
    game::AsyncLoader loader;
    QueueingGame game;
    python::testing::HostHarness harness;
    audio::Audio audio;
    PluginRecord* record = nullptr;
};

TEST_F(VoiceModuleTest, VoiceIdsCountFromOne) { EXPECT_TRUE(python::testing::RunUnittestModule("test_voice_ids")); }

TEST_F(VoiceModuleTest, PlaybackStatesSourcesAndTheScriptCallback) {
    EXPECT_TRUE(python::testing::RunUnittestModule("test_voice_playback"));
}

TEST_F(VoiceModuleTest, RecordingIntoFiles) { EXPECT_TRUE(python::testing::RunUnittestModule("test_voice_recording")); }

TEST_F(VoiceModuleTest, RecognizersAndTheirRecognitions) {
    EXPECT_TRUE(python::testing::RunUnittestModule("test_voice_recognizer"));
}

// The module's shut-down stops messages that play and downloads that wait, and joins their threads.
TEST_F(VoiceModuleTest, ShutDownWhileMessagesPlayAndDownloadEndsAtOnce) {
    // Far above the three seconds allowed below, so a shut-down that waited for the stalled
    // download to time out would fail the test.
    LoadVoiceOptions("DownloadTimeout='60'");
    Voice& voice = Voice::Instance();
    for (int i = 0; i < 3; ++i)
        voice.PlayVoice((Folder() / "long.amr").c_str(), 1.0f);
    voice.PlayVoice(stalled.Url("/message.amr").c_str(), 1.0f);
    voice.PlayVoice(messages.Url("/long.amr").c_str(), 1.0f);
    const auto start = std::chrono::steady_clock::now();
    // Half a second of updates lets the downloads get going. Nothing renders the mix meanwhile, so
    // the messages cannot play to their end before the shut-down.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500))
        voice.Update();
    // Started last, so that Prerelease meets a recording in progress; IsRecording below must then
    // be false.
    ASSERT_TRUE(voice.StartRecording((scratch.Path() / "left.amr").c_str(), "amr", 1, 8000, 1.0f));
    const auto stopping = std::chrono::steady_clock::now();
    GetIntf()->Prerelease();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopping).count();
    EXPECT_LT(seconds, 3.0);
    EXPECT_FALSE(voice.IsRecording());
    EXPECT_EQ(harness.log.Count("Failed to open voice file"), 0u) << "a download ended by the shut-down is no failure";
}

// The module's release with recognitions queued and one waiting for a service that never answers:
// the queued ones leave the loader, the running one ends at once, and the recognizers go after it.
TEST_F(VoiceModuleTest, ReleaseWithRecognitionsInFlight) {
    LoadVoiceOptions("TamlornServiceAddress='" + stalled.Url("") + "' RecognizeTimeout='60'");
    Voice& voice = Voice::Instance();
    IVoiceRecognizer* recognizer = voice.GetRecognizer("tamlorn");
    ASSERT_NE(recognizer, nullptr);
    recognizer->Initialize("token", "user");
    for (int i = 0; i < 4; ++i) {
        RecognizeRequest request;
        request.path = (Folder() / "tone.raw").string();
        auto* data = new RecognizeAsyncData(*recognizer, request);
        // The returned numbers are checked to count 1 to 4. The event is built with a null script
        // callback, so this test needs no Python function.
        EXPECT_EQ(voice.QueueRecognition(data,
                                         [](RecognizeAsyncData* queued) {
                                             return new RecognizeEvent(queued,
                                                                       PyRecognizeCallback(nullptr, &queued->Result()));
                                         }),
                  i + 1);
        // Gives up the reference that came with new; the test must not touch data after this.
        data->Release();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The request's head file shows that the first recognition has reached the server, so the
    // release meets one running and three behind it. The deadline only keeps the loop from
    // hanging.
    while (!std::filesystem::exists(scratch.Path() / "stalled" / "request-1.head") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto releasing = std::chrono::steady_clock::now();
    GetIntf()->Release();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - releasing).count(), 3.0);
    // A second request file would mean that a queued recognition was started during the release
    // instead of being removed.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "stalled" / "request-2.head"));
    // Events still in the queue are handled only now, after Release has returned, so handling them
    // must not depend on the recognizers.
    game.queue.ProcessEvents();
}

}  // namespace
}  // namespace zubo::voice
