/*
 * Runs scripts in the embedded interpreter under a recording session, feeds the captured stream to
 * a replaying session and compares values, record kinds and log lines. Tests that replay keep the
 * recording session in an inner block, so its host has shut down and the replay queues are drained
 * before the second host starts. What crosses over is copied out first: the stream and the
 * evaluated text. Names that one Frame call binds stay visible to later frames and to Eval, which
 * is how a test reads its results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/game/record_kinds.h"
#include "engine/python/host_extensions.h"
#include "engine/python/record/record_hooks.h"
#include "tests/engine/python/record/record_session.h"
#include "tests/engine/python/record/record_test_support.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using Kinds = std::vector<uint32_t>;

constexpr uint32_t kTrace = game::kRecordKindScriptTrace;
constexpr uint32_t kFlag = game::kRecordKindBool;
constexpr uint32_t kFile = game::kRecordKindScriptFile;

// Binary mode keeps NUL and line-end bytes as they are on disk. A file that cannot be opened reads
// as an empty string, so compare with non-empty content.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the frames in a recording run, then in a run that replays its stream; answers the value
// of the expression at the end of each run.
struct TwoRuns {
    std::string recorded;
    std::string replayed;
    Kinds recordedKinds;
};

// The checks in here are EXPECT, because ASSERT returns without a value and cannot be used in a
// function that returns one. A failed frame therefore does not stop the second run. The expression
// is evaluated after the last frame has ended, so it should only read names that the frames bound
// and not call hooked functions itself.
TwoRuns RecordThenReplay(const std::vector<std::string>& frames, const std::string& expression, bool trace = false) {
    TwoRuns runs;
    std::vector<uint8_t> stream;
    {
        RecordSession record(game::kRecordModeRecording, trace);
        EXPECT_TRUE(record.started);
        for (const std::string& frame : frames)
            EXPECT_TRUE(record.Frame(frame)) << frame;
        runs.recorded = Eval(expression);
        runs.recordedKinds = record.recorder.kinds;
        // This has to be copied before the block closes, as the recorder is a member of the
        // session and goes away with it.
        stream = record.recorder.stream;
    }
    RecordSession replay(game::kRecordModeReplaying, trace, stream);
    EXPECT_TRUE(replay.started);
    for (const std::string& frame : frames)
        EXPECT_TRUE(replay.Frame(frame)) << frame;
    runs.replayed = Eval(expression);
    return runs;
}

// Three values are recorded and four are asked for. The first three calls empty the queue, the
// fourth finds nothing, logs the miss and still gets a number, so the script runs on. The log
// prints the code in decimal: 256 is kRandom, 0x100.
TEST(RecordReplayTest, RandomNumbersComeBackInOrderThenFallBackToFreshOnes) {
    std::vector<uint8_t> stream;
    std::string recorded;
    {
        RecordSession record(game::kRecordModeRecording, false);
        ASSERT_TRUE(record.Frame("import random\nvalues = [random.random() for i in range(3)]"));
        recorded = Eval("values");
        EXPECT_EQ(record.recorder.kinds, (Kinds{kRandom, kRandom, kRandom}));
        stream = record.recorder.stream;
    }
    RecordSession replay(game::kRecordModeReplaying, false, stream);
    ASSERT_TRUE(replay.Frame("import random\nvalues = [random.random() for i in range(3)]\nextra = random.random()"));
    EXPECT_EQ(Eval("values"), recorded);
    // Comparing with the recorded values rules out a replay that starts over at the first value or
    // repeats the last one.
    EXPECT_EQ(Eval("type(extra) is float and extra not in values"), "True");
    EXPECT_EQ(replay.harness.log.Count("Invalid simulation at frame #1, code:256 module:random.random"), 1u);
}

// The calls stand in the list in the order of the expected kinds, one record each. Creating the
// Random object comes before them and adds no record of its own, or the kinds would not begin with
// 0x100. A new call in the list needs its kind at the same position below.
TEST(RecordReplayTest, ValuesOfEveryKindReplayAsRecorded) {
    const TwoRuns runs = RecordThenReplay(
        {"import random, os, time\n"
         "r = random.Random()\n"
         "values = [random.random(), r.random(), random.getrandbits(8), os.urandom(6), time.time(), time.clock(),\n"
         "          time.ctime(), time.asctime(), time.strftime('%Y %H:%M:%S'), tuple(time.localtime()),\n"
         "          tuple(time.gmtime())]"},
        "values");
    EXPECT_EQ(runs.replayed, runs.recorded);
    EXPECT_EQ(runs.recordedKinds, (Kinds{0x100, 0x101, 0x102, 0x103, 0x108, 0x109, 0x10A, 0x10B, 0x10C, 0x10D, 0x10E}));
}

// Identities, hashes and wide random bits are cut to the record's 32 bits in the recording run
// too, so that both runs see the same numbers.
TEST(RecordReplayTest, WideIntegersAreThirtyTwoBitsInBothRuns) {
    // The last value shows the cut best: 2**40 + 3 does not fit in 32 bits, and its low 32 bits
    // are just 3.
    const TwoRuns runs = RecordThenReplay(
        {"import random\nvalues = [random.getrandbits(64), id(object()), hash('a string'), hash(2**40 + 3)]"},
        "(values, all(-2**31 <= v < 2**31 for v in values))");
    EXPECT_EQ(runs.replayed, runs.recorded);
    // The evaluated text is a pair of the list and the range check, so it ends in "], True)" when
    // every value fits a signed 32-bit integer. Equality of the runs would not show this, as two
    // runs could agree on a wide value.
    EXPECT_NE(runs.recorded.find("], True)"), std::string::npos) << runs.recorded;
}

// A call is recorded when its result depends on the current time. Given an explicit time,
// localtime, ctime and strftime compute the same answer in a replay without help, so their kinds
// lists are empty here.
TEST(RecordReplayTest, TimeCallsAreRecordedOnlyUnderTheirArgumentConditions) {
    const struct {
        const char* call;
        Kinds kinds;
    } cases[] = {
        {"time.localtime()", {0x10D}},
        {"time.localtime(86400 * 365)", {}},
        {"time.gmtime()", {0x10E}},
        {"time.ctime(0)", {}},
        {"time.strftime('%H:%M')", {0x10C}},
        {"time.strftime('%H:%M', (2000, 1, 1, 0, 0, 0, 5, 1, 0))", {}},
        {"time.time()", {0x108}},
    };
    RecordSession record(game::kRecordModeRecording, false);
    ASSERT_TRUE(record.Frame("import time"));
    for (const auto& c : cases) {
        // The list grows over the whole session, so it is emptied to leave only the records of the
        // case at hand.
        record.recorder.kinds.clear();
        ASSERT_TRUE(record.Frame(std::string("value = ") + c.call));
        EXPECT_EQ(record.recorder.kinds, c.kinds) << c.call;
    }
}

// A record without a value to go with it would shift every later replayed value by one call, so a
// failing call must leave the stream untouched. The kinds are checked once after the loop and
// cover all four calls.
TEST(RecordReplayTest, AHookedFunctionThatRaisesRecordsNothing) {
    RecordSession record(game::kRecordModeRecording, false);
    for (const char* call : {"random.getrandbits(-1)", "os.urandom(-1)", "time.strftime(5)", "time.localtime('x')"}) {
        // The script catches the exception itself. Frame then still succeeds, and the flag tells
        // whether the call raised.
        ASSERT_TRUE(record.Frame(std::string("import random, os, time\ntry:\n    ") + call +
                                 "\n    raised = False\nexcept Exception:\n    raised = True"));
        EXPECT_EQ(Eval("raised"), "True") << call;
    }
    EXPECT_EQ(record.recorder.kinds, Kinds{});
}

// A trace text is written the first time its stack is seen. Both calls of f come from the same
// lines and share one text, while g brings its own, which gives trace, value, value, trace, value.
// In the replay the second value is asked for from g, which is reported, yet the value is handed
// out all the same. The third call is from g in both runs and passes silently.
TEST(RecordReplayTest, TraceTextsGoOncePerStackAndAnotherStackIsReported) {
    const std::string functions =
        "import random\ndef f():\n    return random.random()\ndef g():\n    return random.random()\n";
    std::vector<uint8_t> stream;
    std::string recorded;
    {
        RecordSession record(game::kRecordModeRecording, true);
        ASSERT_TRUE(record.Frame(functions + "values = [f(), f(), g()]"));
        EXPECT_EQ(record.recorder.kinds, (Kinds{kTrace, kRandom, kRandom, kTrace, kRandom}));
        recorded = Eval("values");
        stream = record.recorder.stream;
    }
    RecordSession replay(game::kRecordModeReplaying, true, stream);
    // The second value is asked for from g, not from f as recorded.
    ASSERT_TRUE(replay.Frame(functions + "values = [f(), g(), g()]"));
    EXPECT_EQ(Eval("values"), recorded);
    EXPECT_EQ(replay.harness.log.Count("Invalid python trace call at frame #1, code:256 module:random.random"), 1u);
    EXPECT_EQ(
        replay.harness.log.Count("Old trace:File '<string>', line 3 ,in 'f'\nFile '<string>', line 6 ,in '<module>'\n"),
        1u);
}

// The session has already installed the hooks once. Had the second call wrapped the wrapper, one
// script call would leave two 0x101 records instead of one.
TEST(RecordReplayTest, HooksInstalledTwiceWrapEachFunctionOnce) {
    RecordSession record(game::kRecordModeRecording, false);
    ASSERT_TRUE(record.started);
    GetHostExtensions().installRecordHooks(game::kRecordModeRecording);
    ASSERT_TRUE(record.Frame("import random\nvalue = random.Random().random()"));
    EXPECT_EQ(record.recorder.kinds, Kinds{0x101});
}

// RecordSession reaches the hooks through this pointer and reports started as false when it is
// null, so the other tests here depend on it.
TEST(RecordReplayTest, TheLibraryHandsItsInstallerToTheHost) {
    EXPECT_EQ(GetHostExtensions().installRecordHooks, &InstallRecordHooks);
}

// Frame 1 records two values and frame 2 one. The replay takes none in its first frame, so both
// are reported when that frame ends; the record number in that message is hexadecimal, unlike the
// decimal code in the miss message.
TEST(RecordReplayTest, ValuesLeftAtTheEndOfAFrameAreReportedAndDropped) {
    std::vector<uint8_t> stream;
    {
        RecordSession record(game::kRecordModeRecording, false);
        ASSERT_TRUE(record.Frame("import random\na = random.random()\nb = random.random()"));
        ASSERT_TRUE(record.Frame("c = random.random()"));
        stream = record.recorder.stream;
    }
    RecordSession replay(game::kRecordModeReplaying, false, stream);
    ASSERT_TRUE(replay.Frame("import random"));
    EXPECT_EQ(replay.harness.log.Count(
                  "PyNumReplayData Data missed (2 batches) at frame #1 for record #100! Name:random.random"),
              1u);
    // Here c takes the one value of frame 2 and d finds the queue empty. If a and b had stayed
    // queued, d would have received b and no miss would be logged.
    ASSERT_TRUE(replay.Frame("c = random.random()\nd = random.random()"));
    EXPECT_EQ(replay.harness.log.Count("Invalid simulation at frame #2"), 1u);
}

// The script is added before the host starts, so it is in place when the hooks look the module up.
// A function or module that cannot be found costs a log line only, and the function that does
// exist is still hooked and gives one 0x106 record per call.
TEST(RecordReplayTest, MissingModulesAndFunctionsAreLoggedAndStartUpGoesOn) {
    // A game3d of the game's own that has only one of the two hooked functions.
    RecordSession record(game::kRecordModeRecording, false, {}, {},
                         {{"game3d.py", "def is_key_on(key):\n    return key == 1\n"}});
    ASSERT_TRUE(record.started);
    EXPECT_EQ(record.harness.log.Count("Failed to locate method \"game3d.is_key_down\"!"), 1u);
    EXPECT_EQ(record.harness.log.Count("Failed to hook module \"profiling\"!"), 3u);
    ASSERT_TRUE(record.Frame("import game3d\nkeys = [game3d.is_key_on(1), game3d.is_key_on(2)]"));
    EXPECT_EQ(Eval("keys"), "[True, False]");
    EXPECT_EQ(record.recorder.kinds, (Kinds{0x106, 0x106}));
}

// Both tests start from the same disk state, whatever an earlier run left behind: one file with
// known bytes and one that does not exist.
class RecordedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The explicit length of 4 keeps the NUL and what follows it; built from the bare literal,
        // the string would end after "a".
        WriteFile("recorded_kept.bin", std::string("a\0b\xff", 4));
        std::filesystem::remove("recorded_absent.txt");
    }
};

TEST_F(RecordedFilesTest, ReplayPutsFilesBackAsTheRecordingFoundThem) {
    const std::string frame =
        "first = open('recorded_kept.bin', 'rb').read()\n"
        "open('recorded_kept.bin', 'wb').write('mine')\n"
        "second = open('recorded_kept.bin', 'rb').read()\n"
        "try:\n    open('recorded_absent.txt')\n    absent = False\nexcept IOError:\n    absent = True\n";
    std::vector<uint8_t> stream;
    {
        RecordSession record(game::kRecordModeRecording, false, {}, {"recorded_kept.bin", "recorded_absent.txt"});
        ASSERT_TRUE(record.Frame(frame));
        EXPECT_EQ(Eval("(first, second, absent)"), "('a\\x00b\\xff', 'mine', True)");
        // Each of the four opens leaves a flag. Content follows only the first one, where the kept
        // file is met for the first time; the write, the second read and the failed open add
        // nothing more.
        EXPECT_EQ(record.recorder.kinds, (Kinds{kFlag, kFile, kFlag, kFlag, kFlag}));
        stream = record.recorder.stream;
    }
    // Between the runs the files change: the kept one loses its content, the absent one appears.
    WriteFile("recorded_kept.bin", "other");
    WriteFile("recorded_absent.txt", "made later");
    RecordSession replay(game::kRecordModeReplaying, false, stream, {"recorded_kept.bin", "recorded_absent.txt"});
    ASSERT_TRUE(replay.Frame(frame));
    // The recorded content is written once: the script's own write stands at the second open.
    EXPECT_EQ(Eval("(first, second, absent)"), "('a\\x00b\\xff', 'mine', True)");
    EXPECT_EQ(replay.harness.log.Count("miss in Replay"), 0u);
    // The file made between the runs is gone again, which is why the script's open raises as it
    // did in the recording.
    EXPECT_FALSE(std::filesystem::exists("recorded_absent.txt"));
}

// The path is handed to both recorders, so the file is recorded like any other. Only the replay
// treats it differently: it logs the refusal, and the script reads what is on disk now.
TEST_F(RecordedFilesTest, ReplayLeavesFilesOutsideTheGameFoldersAlone) {
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const std::string outside =
        (std::filesystem::temp_directory_path() / ("zubo_recorded_outside_" + std::to_string(::getpid()))).string();
    WriteFile(outside, "recorded");
    const std::string frame = "content = open(r'" + outside + "', 'rb').read()\n";
    std::vector<uint8_t> stream;
    {
        RecordSession record(game::kRecordModeRecording, false, {}, {outside});
        ASSERT_TRUE(record.Frame(frame));
        stream = record.recorder.stream;
    }
    WriteFile(outside, "changed");
    {
        RecordSession replay(game::kRecordModeReplaying, false, stream, {outside});
        ASSERT_TRUE(replay.Frame(frame));
        EXPECT_EQ(Eval("content"), "'changed'");
        EXPECT_EQ(replay.harness.log.Count("Replay leaves \"" + outside + "\" alone"), 1u);
    }
    // Read after the session has ended, so a write during shutdown would be noticed too.
    EXPECT_EQ(ReadFile(outside), "changed");
    std::filesystem::remove(outside);
}

}  // namespace
}  // namespace zubo::python::testing
