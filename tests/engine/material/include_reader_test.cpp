/*
 * Checks how an include reader turns an include name into a resource path and how it loads the
 * text. Locating works on path strings, with a suffix given to the reader for platform variants of
 * some files; opening goes through the resource file system.
 */
#include "engine/material/include_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/material/res_folder.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

struct LocateCase {
    const char* base;
    const char* name;
    bool found;
    const char* path;
};

// The last extension decides about the suffix: m.smp becomes m_gl.smp, but x.vs.h stays as it is.
// A name that climbs above the root fails, and "<builtin>" adds no folder.
TEST(IncludeReader, IncludesResolveBesideTheIncludingFile) {
    IncludeReader gl("_gl");
    const LocateCase cases[] = {
        {"fx\\lit.zfx", "common.h", true, "fx\\common.h"},
        {"fx\\lit.zfx", "../common/light.h", true, "common\\light.h"},
        {"fx\\lit.zfx", "../../light.h", false, "unchanged"},
        {"fx/./sub//lit.zfx", "./a.h", true, "fx\\sub\\a.h"},
        {"lit.zfx", "light.h", true, "light.h"},
        {"<builtin>", "common\\shader\\common.vs", true, "common\\shader\\common_gl.vs"},
        {"<builtin>", "common\\shader\\common.ps", true, "common\\shader\\common_gl.ps"},
        {"fx\\q.qrx", "maps\\m.smp", true, "fx\\maps\\m_gl.smp"},
        {"fx\\a.zfx", "x.vs.h", true, "fx\\x.vs.h"},
        {"fx\\a.zfx", "..\\..", false, "unchanged"},
    };
    for (const LocateCase& test : cases) {
        SCOPED_TRACE(std::string(test.base) + " + " + test.name);
        // The marker shows that a failed lookup leaves the output alone.
        std::string path = "unchanged";
        EXPECT_EQ(gl.Locate(test.base, test.name, &path), test.found);
        EXPECT_EQ(path, test.path);
    }
    std::string path;
    ASSERT_TRUE(IncludeReader("").Locate("<builtin>", "common\\shader\\common.vs", &path));
    EXPECT_EQ(path, "common\\shader\\common.vs");
}

TEST(IncludeReader, OpensThroughTheResourceFileSystem) {
    testing::EngineWideLog log;
    material_test::ResFolder res;
    // 300 KB of text checks that a large include arrives whole.
    const std::string big(300 * 1024, 'x');
    res.folder.Write("fx/big.h", big);
    IncludeReader reader("");
    std::string text = "before";
    ASSERT_TRUE(reader.Open("fx\\big.h", &text));
    EXPECT_EQ(text, big);
    text = "before";
    EXPECT_FALSE(reader.Open("fx\\missing.h", &text));
    EXPECT_EQ(text, "before");
    EXPECT_TRUE(log.Contains("Effect include file fx\\missing.h is not found!"));
}

}  // namespace
}  // namespace zubo::render
