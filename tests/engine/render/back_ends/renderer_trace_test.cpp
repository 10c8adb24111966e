#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/x_display.h"

namespace zubo::render {
namespace {

// apitrace (Debian apitrace) records every GL call of the program; its dump names them. Five frames
// are presented and two skipped, render thread off and on.
TEST(RendererTrace, ApitraceSeesOneSwapPerPresentedFrame) {
#ifndef ZUBO_RENDER_FRAMES_PROGRAM
    GTEST_SKIP() << "apitrace runs on a build without sanitizers";
#else
    ZUBO_REQUIRE_GL();
    char directory[] = "/tmp/zubo-render-trace-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    for (const char* renderThread : {"off", "on"}) {
        const std::string trace = std::string(directory) + "/" + renderThread + ".trace";
        int exitCode = -1;
        zubo::testing::ProgramOutput(
            {"apitrace", "trace", "--api", "gl", "--output", trace, ZUBO_RENDER_FRAMES_PROGRAM, renderThread},
            &exitCode);
        ASSERT_EQ(exitCode, 0) << renderThread;
        std::istringstream dump(zubo::testing::ProgramOutput({"apitrace", "dump", "--color=never", trace}));
        size_t swaps = 0;
        std::string line;
        while (std::getline(dump, line)) {
            swaps += line.find("glXSwapBuffers(") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(swaps, 5u) << renderThread;
        std::remove(trace.c_str());
    }
    rmdir(directory);
#endif
}

}  // namespace
}  // namespace zubo::render
