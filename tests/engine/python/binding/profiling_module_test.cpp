// The profiling module over a game with fixed figures; memory figures against /proc, digests and
// the script profile against outside tools (md5sum, Debian's python2.7 with hotshot.stats).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/game/async_loader.h"
#include "engine/game/game.h"
#include "engine/python/binding/profiling_module.h"
#include "engine/utils/md5.h"
#include "engine/utils/object_tracker.h"
#include "tests/support/command_output.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// A game whose statistics are set by hand.
class FiguresGame final : public game::Game {
public:
    using Game::Game;
    void SetFigures() {
        logicFps = 30.5f;
        renderFps = 59.25f;
        renderFrameTime = 16.5f;
        SetDrawStats(11, 12, 13, 14, 15);
        SetFxDrawCalls(16);
        SetFrameWorkTime(0.25f);
        CountFirstPersonEffect();
        CountFirstPersonEffect();
    }
    bool StatsShown() const { return showFrameStats; }
    int32_t StatsX() const { return frameStatsX; }
    int32_t StatsY() const { return frameStatsY; }
};

struct CensusProbe : utils::Tracked<CensusProbe> {};
struct OtherProbe : utils::Tracked<OtherProbe> {};

class ProfilingModuleTest : public ::testing::Test {
protected:
    ProfilingModuleTest() : game(harness.registry) {
        game.SetFigures();
        EXPECT_TRUE(harness.Start());
        EXPECT_TRUE(Exec("import profiling"));
    }
    ~ProfilingModuleTest() override { harness.Shutdown(); }

    void ExpectAll(std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (const auto& [expression, result] : cases) {
            EXPECT_EQ(Eval(expression), result) << expression;
        }
    }

    HostHarness harness;
    FiguresGame game;
};

TEST_F(ProfilingModuleTest, FrameFiguresComeFromTheGame) {
    ExpectAll({
        {"profiling.get_logic_rate(), profiling.get_render_rate(), profiling.get_render_frame_time()",
         "(30.5, 59.25, 16.5)"},
        {"profiling.get_dp_num(), profiling.get_ideal_dp_num(), profiling.get_prim_num()", "(11, 12, 13)"},
        {"profiling.get_model_dp_num(), profiling.get_model_prim_num(), profiling.get_fx_dp_num()", "(14, 15, 16)"},
        {"profiling.get_frame_time(), profiling.get_sfx_trigger_num(), profiling.get_occlusion_value()",
         "(250.0, 2, 0)"},
        {"profiling.get_pix_num(), profiling.get_device_model()", "(0, 'pc')"},
        {"profiling.show_render_info(True)", "None"},
    });
    EXPECT_TRUE(game.StatsShown());
    EXPECT_EQ(game.StatsX(), 4);
    EXPECT_EQ(game.StatsY(), 10);
    ASSERT_EQ(Eval("profiling.show_render_info(False, 7, 8), profiling.begin_skill_sfx_profile()"), "(None, None)");
    EXPECT_FALSE(game.StatsShown());
    EXPECT_EQ(game.StatsX(), 7);
    EXPECT_TRUE(game.IsSkillSfxProfile());
    ASSERT_EQ(Eval("profiling.end_skill_sfx_profile()"), "None");
    EXPECT_FALSE(game.IsSkillSfxProfile());
}

TEST_F(ProfilingModuleTest, FixedAnswersAndErrors) {
    ExpectAll({
        {"profiling.enable(1, True), profiling.profiler(True), profiling.cpu('scope')", "(False, None, None)"},
        {"profiling.activate_timer_graph(True), profiling.set_timer_graph_area(1, 2, 3, 4)", "(None, None)"},
        {"profiling.set_timer_graph_scale(1, 2), profiling.activate_counter_graph(1, False)", "(None, None)"},
        {"profiling.set_timer_graph_curves(), profiling.set_timer_graph_curves(1, 2)", "(None, None)"},
        {"profiling.set_timer_graph_curves(1, 'x')", "<error: exceptions.TypeError: Invalid curve type: #1>"},
        {"profiling.mem_profiler.start('a'), profiling.mem_profiler.dump('a')", "(None, None)"},
        {"profiling.cpu_profiler()",
         "<error: exceptions.RuntimeError: cpu_profiler objects are made by profiling.cpu>"},
        {"profiling.__doc__, profiling.mem_profiler.__doc__",
         "('Module profiling.', 'Module profiling.mem_profiler.')"},
        {"profiling.get_timer_data('nope'), profiling.get_counter_data('none')", "(0.0, 0.0)"},
        {"profiling.get_texture_mem_used(), profiling.get_render_memory_info()", "(0L, ())"},
        {"profiling.get_video_card_name()", "''"},
    });
    EXPECT_EQ(harness.log.Count("Invalid timer name: nope"), 1u);
    EXPECT_EQ(harness.log.Count("Invalid counter name: none"), 1u);
    int32_t width = 0;
    int32_t height = 0;
    game.GetWindowClientSize(&width, &height);
    EXPECT_EQ(Eval("profiling.get_device_info()"),
              "('', '', '', 'windows', " + std::to_string(width) + ", " + std::to_string(height) + ")");
}

TEST_F(ProfilingModuleTest, MachineFiguresAgreeWithProc) {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    meminfo >> key >> kilobytes;
    ASSERT_EQ(key, "MemTotal:");
    EXPECT_EQ(Eval("profiling.get_total_memory()"), std::to_string(kilobytes / 1024) + "L");

    long long pages = 0;
    long long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    const long long reported = std::stoll(Eval("profiling.get_process_mem_used()"));
    // The interpreter allocates a little between the two readings.
    EXPECT_NEAR(static_cast<double>(reported), static_cast<double>(resident * sysconf(_SC_PAGESIZE)),
                16.0 * 1024 * 1024);
    EXPECT_EQ(Eval("profiling.get_cpu_count()"), std::to_string(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(Eval("len(profiling.get_cpu_name(0)) > 0, profiling.get_cpu_mhz(0) >= 0"), "(True, True)");
}

TEST_F(ProfilingModuleTest, TheCensusNamesLiveObjectsByClass) {
    CensusProbe first;
    CensusProbe second;
    OtherProbe other;
    const std::string name = first.GetClassName();
    EXPECT_NE(name.find("CensusProbe"), std::string::npos) << name;
    const std::string found = Eval("sorted(profiling.find_by_type('" + name + "'))");
    const long a = static_cast<long>(reinterpret_cast<uintptr_t>(&first));
    const long b = static_cast<long>(reinterpret_cast<uintptr_t>(&second));
    EXPECT_EQ(found, "[(" + std::to_string(std::min(a, b)) + ", '" + name + "'), (" + std::to_string(std::max(a, b)) +
                         ", '" + name + "')]");
    EXPECT_EQ(Eval("dict(profiling.get_type_counts())['" + name + "'], dict(profiling.get_type_counts())['" +
                   other.GetClassName() + "']"),
              "(2, 1)");
    EXPECT_EQ(Eval("profiling.find_by_type('nothing')"), "()");
}

TEST(Md5FileTest, DigestsEqualMd5sum) {
    for (const char* path : {"/proc/self/exe", "/usr/bin/python2.7", "/dev/null"}) {
        std::string digest;
        ASSERT_TRUE(common::Md5File(path, digest)) << path;
        const std::string real = std::filesystem::canonical(path);
        EXPECT_EQ(digest, zubo::testing::CommandOutput("md5sum " + real).substr(0, 32)) << path;
    }
    std::string digest;
    EXPECT_FALSE(common::Md5File("/nonexistent/file", digest));
}

// md5sum's digest of each path, read in one run.
std::map<std::string, std::string> Md5sums(const std::vector<std::string>& paths) {
    std::string command = "md5sum --";
    for (const std::string& path : paths) {
        command += " '" + path + "'";
    }
    std::map<std::string, std::string> digests;
    std::istringstream lines(zubo::testing::CommandOutput(command + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() > 34) {
            digests[line.substr(34)] = line.substr(0, 32);
        }
    }
    return digests;
}

TEST_F(ProfilingModuleTest, TheProcessCensusReachesTheCallbackWithMd5sumDigests) {
    // A child of a system program, certain to run while the census walks.
    pid_t child = 0;
    char* arguments[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
    ASSERT_EQ(posix_spawn(&child, "/bin/sleep", nullptr, nullptr, arguments, environ), 0);
    game::AsyncLoader& loader = game::AsyncLoader::Instance();
    loader.Start(nullptr);
    ASSERT_TRUE(Exec("census = []\nprofiling.get_all_process_info(lambda images: census.append(images))"));
    // The census hashes every image it may read; the bound only keeps a broken run from hanging.
    for (int step = 0; step < 1200 && Eval("len(census)") == "0"; ++step) {
        loader.WaitForDone(100);
        harness.game.Step(16.0f);
    }
    loader.Stop();
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(Eval("len(census), type(census[0]) is tuple"), "(1, True)");
    ASSERT_EQ(Eval("all(type(pair) is tuple and len(pair) == 2 for pair in census[0])"), "True");
    char pattern[] = "/tmp/zubo_census_XXXXXX";
    const std::string listing = std::string(mkdtemp(pattern)) + "/census.txt";
    ASSERT_TRUE(Exec("open('" + listing + "', 'w').write(''.join('%s\\t%s\\n' % pair for pair in census[0]))"));
    // Paths without quotes or a "(deleted)" mark, as md5sum is handed them here.
    std::map<std::string, std::string> reported;
    std::ifstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        const std::string path = line.substr(0, tab);
        if (tab != std::string::npos && path.find('\'') == std::string::npos &&
            path.find("(deleted)") == std::string::npos) {
            reported[path] = line.substr(tab + 1);
        }
    }
    std::filesystem::remove_all(std::filesystem::path(listing).parent_path());
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ASSERT_EQ(reported.count(self), 1u) << self;
    std::vector<std::string> paths;
    for (const auto& [path, digest] : reported) {
        paths.push_back(path);
    }
    // Programs of the system stay as they run; others on this machine may be rebuilt meanwhile.
    const auto expected = Md5sums(paths);
    for (const auto& [path, digest] : reported) {
        auto found = expected.find(path);
        if (found != expected.end() && (path == self || path.rfind("/usr/", 0) == 0)) {
            EXPECT_EQ(digest, found->second) << path;
        }
    }
    EXPECT_EQ(expected.count(self), 1u);
    EXPECT_EQ(reported.count(std::filesystem::canonical("/bin/sleep").string()), 1u) << "the child";
}

TEST_F(ProfilingModuleTest, ACensusWhoseEventGoesIsWithdrawnFromTheLoader) {
    game::AsyncLoader& loader = game::AsyncLoader::Instance();
    ASSERT_TRUE(Exec("profiling.get_all_process_info(None)"));
    EXPECT_EQ(loader.GetQueueSize(), 1);
    harness.game.queue.RemoveAllEvents();
    EXPECT_EQ(loader.GetQueueSize(), 0);
}

TEST_F(ProfilingModuleTest, TheScriptProfileIsReadByHotshotStats) {
    char pattern[] = "/tmp/zubo_profile_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string file = folder + "/profiler.dat";
    CreateScriptProfiler(file.c_str());
    StartScriptProfiler();
    ASSERT_TRUE(Exec("def profiled_work():\n    return sum(range(100))\nprofiled_work()"));
    StopScriptProfiler();
    // A second start and stop pair works on the same profiler.
    StartScriptProfiler();
    StopScriptProfiler();
    // Stock python2.7 profiles the same code with its own _hotshot; both files read alike.
    const std::string reference = folder + "/reference.dat";
    const std::string work = "def profiled_work():\\n    return sum(range(100))\\nprofiled_work()";
    ASSERT_NE(zubo::testing::CommandOutput("python2.7 -c \"import _hotshot\np = _hotshot.profiler('" + reference +
                                           "')\np.start()\nexec compile('" + work +
                                           "', '<string>', 'exec')\np.stop()\nprint 1\""),
              "");
    const std::string read = "python2.7 -c \"import hotshot.stats; print sorted(hotshot.stats.load('%s').stats)\"";
    auto keys = [&](const std::string& path) {
        std::string command = read;
        command.replace(command.find("%s"), 2, path);
        return zubo::testing::CommandOutput(command);
    };
    const std::string ours = keys(file);
    EXPECT_NE(ours.find("'<module>'"), std::string::npos) << ours;
    EXPECT_EQ(ours, keys(reference));
    if (!HasFailure()) {
        std::filesystem::remove_all(folder);
    }
}

// The profiler belongs to the interpreter that made it: after a restart a new one is made and
// writes its own file.
TEST(ScriptProfilerRestart, EachInterpreterProfilesIntoItsOwnProfiler) {
    char pattern[] = "/tmp/zubo_profile_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    for (const char* name : {"/first.dat", "/second.dat"}) {
        SCOPED_TRACE(name);
        HostHarness harness;
        ASSERT_TRUE(harness.Start());
        const std::string file = folder + name;
        CreateScriptProfiler(file.c_str());
        StartScriptProfiler();
        EXPECT_TRUE(Exec("sum(range(10))"));
        StopScriptProfiler();
        harness.Shutdown();
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zubo::python::testing
