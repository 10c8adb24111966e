// A material's technique remade on the asynchronous loader's worker draws what one remade on the main
// thread draws, render thread off and on, and apitrace (Debian apitrace), which records every GL call
// with its thread, sees none made on a thread without a current context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/x_display.h"

namespace zubo::render {
namespace {

#ifdef ZUBO_MATERIAL_REBUILD_PROGRAM
struct TraceFacts {
    size_t calls = 0;
    size_t compiles = 0;
    // The first GL call made while its thread held no context, empty when there is none.
    std::string outsideContext;
};

// Reads "apitrace dump --thread-ids" lines: "<call> @<thread> <function>(<arguments>) ...".
TraceFacts ReadTrace(std::istream& dump) {
    static const std::regex call(R"(^\d+ @(\d+) (\w+)\((.*))");
    static const std::regex made(R"((?:ctx|ctx_id) = (\w+))");
    std::map<std::string, bool> current;
    TraceFacts facts;
    std::string line;
    while (std::getline(dump, line)) {
        std::smatch parts;
        if (!std::regex_search(line, parts, call) || line.ends_with("// fake")) {
            continue;
        }
        const std::string thread = parts[1];
        const std::string function = parts[2];
        if (function == "glXMakeCurrent" || function == "glXMakeContextCurrent") {
            std::smatch context;
            const std::string arguments = parts[3];
            current[thread] =
                std::regex_search(arguments, context, made) && context[1] != "NULL" && context[1] != "0x0";
            continue;
        }
        if (function.starts_with("glX") || !function.starts_with("gl")) {
            continue;
        }
        ++facts.calls;
        facts.compiles += function == "glCompileShader" ? 1 : 0;
        if (!current[thread] && facts.outsideContext.empty()) {
            facts.outsideContext = line;
        }
    }
    return facts;
}
#endif

TEST(MaterialRebuildTrace, TheLoaderRebuildDrawsAsTheMainOneWithEveryCallInAContext) {
#ifndef ZUBO_MATERIAL_REBUILD_PROGRAM
    GTEST_SKIP() << "apitrace runs on a build without sanitizers";
#else
    ZUBO_REQUIRE_GL();
    char directory[] = "/tmp/zubo-rebuild-trace-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    std::map<std::string, std::string> pixels;
    for (const char* renderThread : {"off", "on"}) {
        for (const char* where : {"main", "loader"}) {
            const std::string run = std::string(renderThread) + "/" + where;
            const std::string trace = std::string(directory) + "/" + renderThread + "-" + where + ".trace";
            int exitCode = -1;
            const std::string output =
                zubo::testing::ProgramOutput({"apitrace", "trace", "--api", "gl", "--output", trace,
                                              ZUBO_MATERIAL_REBUILD_PROGRAM, renderThread, where},
                                             &exitCode);
            ASSERT_EQ(exitCode, 0) << run << "\n" << output;
            std::smatch pixel;
            ASSERT_TRUE(std::regex_search(output, pixel, std::regex(R"((?:^|\n)([0-9a-f]{6})\n)"))) << output;
            pixels[run] = pixel[1];
            std::istringstream dump(
                zubo::testing::ProgramOutput({"apitrace", "dump", "--color=never", "--thread-ids=yes", trace}));
            const TraceFacts facts = ReadTrace(dump);
            EXPECT_GT(facts.compiles, 0u) << run << ": the remade technique compiles its shaders";
            EXPECT_EQ(facts.outsideContext, "") << run;
            std::remove(trace.c_str());
        }
    }
    rmdir(directory);
    // Tint (0.2, 0.4, 0.6) at full strength: VARIANT is 1 in every remade technique.
    for (const auto& [run, pixel] : pixels) {
        EXPECT_EQ(pixel, "336699") << run;
    }
#endif
}

}  // namespace
}  // namespace zubo::render
