// The real program on a copy of the sample game whose configuration turns world/EnableOpenWorldLod on and whose
// init (fixtures/open_world_init.py) loads a chunked scene with auto_load=True: a flat terrain of chunks of 16
// (tests/fixtures/terrain/make_terrain_folder.py) and the open-world files Python packs
// (tests/fixtures/open_world/make_open_world_folder.py): two levels of patches around viewer 0 and the LOD
// version of a distant object whose convex area lies beyond the near range. The window ImageMagick's import
// grabs is numpy's picture of the terrain's loaded chunks, the patches' parts the system leaves drawn and the
// distant object (open_world_reference.py); once the scripts switch the system off it is the terrain's alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/zbwin32/block_texture_file.h"
#include "tests/engine/zbwin32/reference_picture.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::kSampleSceneBackground;
using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;

// numpy's picture of the logged camera's view, with the quads listed (none for the terrain alone).
std::vector<float> Reference(const std::filesystem::path& scratch, const std::string& log, const std::string& texels,
                             const std::string& quads, const std::string& name, const std::string& chunksLine) {
    // The name goes into both file names, so the picture with the patches and the one of the
    // terrain alone keep separate inputs and outputs in the one scratch folder.
    const std::filesystem::path inputs = scratch / (name + "_inputs.txt");
    {
        // The stream lives in a block of its own so that it is flushed and closed before the
        // Python script opens the file.
        std::ofstream out(inputs);
        out << "world" << zubo::testing::SpacedNumbers(zubo::testing::LoggedNumbers(log, "owlod: camera world "))
            << "\nprojection"
            << zubo::testing::SpacedNumbers(zubo::testing::LoggedNumbers(log, "owlod: camera projection ")) << "\nsize "
            << kSampleWindowWidth << ' ' << kSampleWindowHeight << "\nbackground " << kSampleSceneBackground[0] << ' '
            << kSampleSceneBackground[1] << ' ' << kSampleSceneBackground[2] << "\ngrid 8 2\ntexture "
            << zubo::testing::kBlockTextureSide << ' ' << zubo::testing::kBlockTextureSide << ' ' << texels << '\n';
        // "owlod: chunks 9 -1,-1 -1,0 ..."
        const std::vector<std::string> chunks = zubo::testing::LinesAfter(log, chunksLine);
        // Only the first matching line counts. Without one the stream is empty, both reads below
        // fail and no chunk is written, which leaves a picture without terrain rather than a crash
        // here.
        std::istringstream words(chunks.empty() ? std::string() : chunks[0]);
        int count = 0;
        // The leading count is read only to step past it, so that the loop starts at the first
        // coordinate pair.
        words >> count;
        // Each word is split at its comma: "-1,0" becomes the line "chunk -1 0".
        for (std::string chunk; words >> chunk;)
            out << "chunk " << chunk.substr(0, chunk.find(',')) << ' ' << chunk.substr(chunk.find(',') + 1) << '\n';
        out << quads;
    }
    const std::filesystem::path expected = scratch / (name + "_expected.bin");
    // The script's own output is dropped here. The callers notice a failed run by asserting that
    // the returned picture is not empty.
    zubo::testing::ProgramOutput(
        {ZUBO_NUMPY_PYTHON, ZUBO_OPEN_WORLD_FIXTURES "/open_world_reference.py", inputs.string(), expected.string()});
    return zubo::testing::ReadReferencePicture(expected.string(), kSampleWindowWidth, kSampleWindowHeight);
}

// Grabs the window until it is the reference (what loads on the loader's worker may take a while); the last
// match.
zubo::testing::PictureMatch AwaitPicture(unsigned long window, const std::filesystem::path& scratch,
                                         const std::vector<float>& expected, const std::string& name,
                                         std::string& pixels) {
    zubo::testing::PictureMatch match;
    // The sleeps alone add up to 30 seconds (60 times 500 ms), with the grabs on top. If no grab
    // matches, the last mismatch is returned, so the caller's expectations report its figures.
    for (int attempt = 0; attempt < 60; ++attempt) {
        // The grab goes to the caller's string, so a later count of colours looks at the very
        // pixels that were compared last.
        pixels = zubo::testing::ReadTextFile(zubo::testing::GrabWindowPixelsFile(window, scratch, name));
        match = zubo::testing::MatchReference(pixels, expected, kSampleSceneBackground);
        // A comparison that covered no pixel also has nothing wrong, so it must not end the wait.
        if (match.compared > 0 && match.wrong == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return match;
}

// Pixels of the distant object's colour.
int MagentaPixels(const std::string& pixels) {
    int count = 0;
    // Three bytes make a pixel, and an incomplete one at the end is left out: 8 bytes give two
    // pixels and the last two bytes are ignored.
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        // Plain char may be signed, in which case a full channel of 255 would read as -1 and fail
        // the test for more than 245.
        const auto r = static_cast<unsigned char>(pixels[i]), g = static_cast<unsigned char>(pixels[i + 1]),
                   b = static_cast<unsigned char>(pixels[i + 2]);
        count += r > 245 && g < 10 && b > 245 ? 1 : 0;
    }
    return count;
}

// One run of the program is checked twice, with the system on and then off. Each time the
// reference is built from a log read after the matching line has appeared, because the camera and
// the loaded chunks come from what the scripts logged.
TEST(OpenWorldProgramTest, PatchesAndTheDistantObjectAreNumpysPictureUntilTheScriptsSwitchThemOff) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-open-world-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    std::filesystem::copy_file(ZUBO_ZBWIN32_FIXTURES "/open_world_init.py", folder / "script" / "init.py",
                               std::filesystem::copy_options::overwrite_existing);
    {
        std::string config = zubo::testing::ReadTextFile((folder / "zubo.xml").string());
        // The last closing tag is the root's, so the new element lands inside the document. The
        // text is read in full before the stream below truncates the same file.
        const size_t end = config.rfind("</lmq3d>");
        ASSERT_NE(end, std::string::npos);
        config.insert(end, "\t<world EnableOpenWorldLod='True'/>\n");
        std::ofstream(folder / "zubo.xml") << config;
    }
    // The dimension and unit must agree with the "grid 8 2" line that Reference writes: 8 cells of
    // 2 units make a chunk 16 across.
    zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_TERRAIN_FIXTURES "/make_terrain_folder.py",
                                  (folder / "res").string(), "terrain/ground", "--dimension", "8", "--unit", "2",
                                  "--radius", "4", "--flat", "--texture", "terrain/ground.png"});
    // The generator's result is not looked at above, so the file's existence is what shows that it
    // ran.
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "terrain" / "ground.ter"));
    const std::string texels =
        zubo::testing::WriteBlockTexture(scratch.Path(), folder / "res" / "terrain" / "ground.png");
    const std::filesystem::path quadsFile = scratch.Path() / "quads.txt";
    zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_OPEN_WORLD_FIXTURES "/make_open_world_folder.py",
                                  (folder / "res").string(), quadsFile.string()});
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "ow" / "3_4_4.qtm"));
    const std::string quads = zubo::testing::ReadTextFile(quadsFile.string());
    ASSERT_FALSE(quads.empty());

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "owlod: ready")) << zubo::testing::ReadTextFile(logFile);
    const std::string shown = zubo::testing::ReadTextFile(logFile);
    // A 4 by 4 matrix has 16 numbers. Stopping here keeps a missing camera line from turning up
    // later as an unexplained picture mismatch.
    ASSERT_EQ(zubo::testing::LoggedNumbers(shown, "owlod: camera world ").size(), 16u) << shown;

    std::string pixels;
    const std::vector<float> withPatches = Reference(scratch.Path(), shown, texels, quads, "patches", "owlod: chunks ");
    ASSERT_FALSE(withPatches.empty());
    const zubo::testing::PictureMatch drawn = AwaitPicture(window, scratch.Path(), withPatches, "patches", pixels);
    // The multiplication has to come before the division, since 7 / 10 alone is 0 in integers:
    // 1000 pixels would give 1000 * 7 / 10 = 700. The lower bounds keep a comparison of a few
    // pixels from passing.
    EXPECT_GT(drawn.compared, kSampleWindowWidth * kSampleWindowHeight * 7 / 10);
    EXPECT_GT(drawn.drawn, kSampleWindowWidth * kSampleWindowHeight / 3) << "patches fill much of the window";
    EXPECT_EQ(drawn.wrong, 0) << "of " << drawn.compared << " pixels compared";
    EXPECT_GT(MagentaPixels(pixels), 500) << "the distant object stands beyond the near range";

    // The file is written while the program runs, and the wait for the log line below keeps the
    // next reference from being built before the switch.
    std::ofstream(folder / "res" / "owlod_off.txt") << "off";
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "owlod: switched False")) << zubo::testing::ReadTextFile(logFile);
    // The log is read again because the chunks for the second picture come from the "off chunks"
    // line, which the earlier copy need not hold.
    const std::string switched = zubo::testing::ReadTextFile(logFile);
    const std::vector<float> terrainAlone =
        Reference(scratch.Path(), switched, texels, "", "terrain", "owlod: off chunks ");
    ASSERT_FALSE(terrainAlone.empty());
    // This overwrites the pixels of the first phase, so the magenta count below is taken from the
    // window after the switch.
    const zubo::testing::PictureMatch off = AwaitPicture(window, scratch.Path(), terrainAlone, "terrain", pixels);
    EXPECT_GT(off.compared, kSampleWindowWidth * kSampleWindowHeight * 8 / 10);
    EXPECT_EQ(off.wrong, 0) << "of " << off.compared << " pixels compared";
    EXPECT_EQ(MagentaPixels(pixels), 0);

    zubo::testing::SendCloseRequest(window);
    // The program has ended before the log is read for the last time, so the checks below also
    // cover what it wrote while closing.
    const int status = zubo::testing::WaitForProgram(program);
    // The exit code means something only when the process exited by itself, hence the order of the
    // two tests.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("owlod: scene loaded (True, "), std::string::npos) << log;
    EXPECT_NE(log.find("owlod: switch True"), std::string::npos) << log;
    // The nine chunks are the 3 by 3 block from -1 to 1 on both axes, and the check also fixes the
    // order in which they are logged.
    EXPECT_NE(log.find("owlod: chunks 9 -1,-1 -1,0 -1,1 0,-1 0,0 0,1 1,-1 1,0 1,1"), std::string::npos) << log;
    EXPECT_NE(log.find("owlod: view range 32.0"), std::string::npos) << "the system bounds viewer 0's range";
    // The sample has no PBR terrain shader, which the terrain asks for and does without.
    for (const std::string& line : zubo::testing::LinesAfter(log, "[ERROR] "))
        EXPECT_NE(line.find("terrain_simple_pbr.zfx"), std::string::npos) << line;
    for (const char* refused :
         {"is damaged", "is refused", "cannot be used", "Unable to open file", "version error", "abts file error"})
        EXPECT_EQ(log.find(refused), std::string::npos) << refused << "\n" << log;
}

}  // namespace
