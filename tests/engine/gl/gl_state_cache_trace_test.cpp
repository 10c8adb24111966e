/*
 * Runs a separate bind program under apitrace, once in plain and once in cached mode, and counts
 * the array buffer binds in each dump. This checks the cache from outside the process, without the
 * recording entry used by the other cache tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/engine/gl/gl_test_support.h"

namespace zubo::gl {
namespace {

// apitrace (Debian apitrace) records every GL call the program makes; its dump names them.
TEST(GLStateCacheTrace, ApitraceSeesOnlyTheBindsThatChangeSomething) {
#ifndef ZUBO_GL_BIND_PROGRAM
    GTEST_SKIP() << "apitrace runs on a build without sanitizers";
#else
    ZUBO_REQUIRE_GL();
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char directory[] = "/tmp/zubo-gl-trace-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const struct {
        const char* mode;
        size_t binds;
    } rows[] = {{"plain", 5}, {"cached", 3}};
    for (const auto& row : rows) {
        const std::string trace = std::string(directory) + "/" + row.mode + ".trace";
        int exitCode = -1;
        zubo::testing::ProgramOutput(
            {"apitrace", "trace", "--api", "gl", "--output", trace, ZUBO_GL_BIND_PROGRAM, row.mode}, &exitCode);
        ASSERT_EQ(exitCode, 0) << row.mode;
        std::istringstream dump(zubo::testing::ProgramOutput({"apitrace", "dump", "--color=never", trace}));
        size_t binds = 0;
        std::string line;
        while (std::getline(dump, line)) {
            // Adds 1 for each dump line that names this target, so binds to other targets are left
            // out.
            binds += line.find("glBindBuffer(target = GL_ARRAY_BUFFER") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(binds, row.binds) << row.mode;
        std::remove(trace.c_str());
    }
    // rmdir removes only an empty directory, which is why each trace is deleted inside the loop.
    rmdir(directory);
#endif
}

}  // namespace
}  // namespace zubo::gl
