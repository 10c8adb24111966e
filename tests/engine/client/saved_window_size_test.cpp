#include "engine/client/saved_window_size.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zubo::client {
namespace {

class SavedWindowSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zubo_window_ini_XXXXXX";
        folder = mkdtemp(pattern);
        file = folder + "/window.ini";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string file;
};

TEST_F(SavedWindowSizeTest, ASavedSizeIsTakenOnlyWhenItFits) {
    const toolkit::WindowSize configured{1280, 720};
    SavedSizeLimits limits;
    limits.displayWidth = 1920;
    limits.displayHeight = 1080;
    limits.minHeight = 500;
    limits.minRatio = 1.2f;
    const struct {
        const char* saved;
        int32_t width;
        int32_t height;
    } kCases[] = {
        {"1920 1080", 1920, 1080},   // the whole display
        {"1921 1080", 1280, 720},    // wider than the display
        {"1920 1081", 1280, 720},    // taller than the display
        {"599 500", 1280, 720},      // narrower than 500 x 1.2
        {"600 500", 600, 500},       // exactly 500 x 1.2
        {"800 499", 1280, 720},      // below the minimum height
        {"1024\n768\n", 1024, 768},  // any white space between
        {"1024", 1280, 720},         // one number only
        {"wide tall", 1280, 720},
        {"-1 600", 1280, 720},  // read unsigned: far wider than any display
        {"", 1280, 720},
    };
    for (const auto& c : kCases) {
        std::ofstream(file) << c.saved;
        const toolkit::WindowSize size = ReadSavedWindowSize(file, configured, limits);
        EXPECT_EQ(size.width, c.width) << c.saved;
        EXPECT_EQ(size.height, c.height) << c.saved;
    }
    std::filesystem::remove(file);
    EXPECT_EQ(ReadSavedWindowSize(file, configured, limits).width, 1280) << "no file";
}

TEST_F(SavedWindowSizeTest, OddLimitsNeitherOverflowNorAcceptTooSmallSizes) {
    std::ofstream(file) << "700 600";
    const struct {
        int32_t minHeight;
        float minRatio;
        int32_t width;
    } kCases[] = {
        {600, -2.0f, 700},  // a negative ratio asks for no width at all
        {600, 1e30f, 100},  // a ratio beyond any width refuses every size
        {-1, 1.0f, 100},    // a negative height compared unsigned refuses every size
    };
    for (const auto& c : kCases) {
        SavedSizeLimits limits{1920, 1080, c.minHeight, c.minRatio};
        EXPECT_EQ(ReadSavedWindowSize(file, toolkit::WindowSize{100, 100}, limits).width, c.width) << c.minRatio;
    }
}

}  // namespace
}  // namespace zubo::client
