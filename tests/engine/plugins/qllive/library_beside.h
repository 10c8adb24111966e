#pragma once

// Which player library the module finds depends on where the test program runs from: "qllive_bin"
// beside the program. The build links the program's own library folder beside this program; a test
// that needs the fake library or none runs again, alone, from a link of this program in a scratch
// folder that holds that one.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/command_run.h"
#include "tests/support/temp_path.h"

namespace zubo::qllive::testing {

enum class PlayerLibrary { kReal, kFake, kNone };

// True where the test's body is to run: at once for the real library, and in the run started for the
// fake library or none, whose result this run takes as its own.
inline bool RunsBeside(PlayerLibrary library) {
    static constexpr char kVariable[] = "ZUBO_QLLIVE_PLAYER_LIBRARY";
    const std::string kind = library == PlayerLibrary::kReal   ? "real"
                             : library == PlayerLibrary::kFake ? "fake"
                                                               : "none";
    if (const char* running = std::getenv(kVariable)) {
        return kind == running;
    }
    if (library == PlayerLibrary::kReal) {
        return true;
    }
    const zubo::testing::ScratchFolder scratch("qllive-beside");
    const std::filesystem::path program = scratch.Path() / "program" / "engine_qllive_tests";
    std::filesystem::create_directories(program.parent_path());
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::error_code linked;
    std::filesystem::create_hard_link(self, program, linked);
    if (linked) {
        std::filesystem::copy_file(self, program);
    }
    if (library == PlayerLibrary::kFake) {
        std::filesystem::create_directories(program.parent_path() / "qllive_bin");
        std::filesystem::copy_file(FAKE_QLPLAYER_FOLDER "/ZAvizOZIdezir.so",
                                   program.parent_path() / "qllive_bin" / "ZAvizOZIdezir.so");
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const zubo::testing::CommandRun run =
        zubo::testing::RunCommand({"env", std::string(kVariable) + "=" + kind, program.string(),
                                   std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out << run.err;
    return false;
}

}  // namespace zubo::qllive::testing
