#include "engine/filesystem/os_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zubo::filesystem {
namespace {

// The opener skips std::filesystem's normalisation for paths it would give back unchanged.
TEST(OsPathTest, NormalPathsAreExactlyThoseLexicallyNormalKeeps) {
    const struct {
        const char* path;
        bool normal;
    } cases[] = {
        {"/tmp/game/res/a.png", true},
        {"res/a.png", true},
        {"a", true},
        {"", true},
        {"/", true},
        {"res/dir/", true},
        {"a.b/.c/..d", true},
        {"res/./a.png", false},
        {"res/../a.png", false},
        {"./a", false},
        {"../a", false},
        {"a/.", false},
        {"a/..", false},
        {".", false},
        {"..", false},
        {"res//a.png", false},
        {"//server/a", false},
        {"a/b/./", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLexicallyNormal(c.path), c.normal) << c.path;
        if (c.normal) {
            EXPECT_EQ(std::filesystem::path(c.path).lexically_normal().string(), c.path) << c.path;
        }
    }
}

}  // namespace
}  // namespace zubo::filesystem
