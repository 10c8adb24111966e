// The real program on a copy of the sample game whose init (fixtures/terrain_init.py) loads a chunked scene
// with auto_load=True; the scene's header names a terrain Python writes (tests/fixtures/terrain/
// make_terrain_folder.py: 9 x 9 chunks of 8 cells of 2 units, a block texture ImageMagick's convert makes).
// The window ImageMagick's import grabs is numpy's picture of the nine chunks around viewer 0
// (terrain_ground_reference.py), terrain.land's heights and ray hits are numpy's answers on the same triangles
// (terrain_queries_reference.py), and moving viewer_position one chunk streams the next ring in. With water, bake
// coordinates and the configuration's bake textures on (fixtures/terrain_draw_init.py), the window is numpy's
// picture of the same chunks with the water blended over them and the ring beyond half a chunk baked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/block_texture_file.h"
#include "tests/engine/zbwin32/reference_picture.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::kSampleSceneBackground;
using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;
using zubo::testing::LoggedNumbers;

// The chunked scene: its header names the terrain, its chunk record holds no scene chunk.
void WriteGroundScene(const std::filesystem::path& folder) {
    // Creates the missing parents res/scene as well. It has to come first, because an ofstream
    // makes no folders and would write nothing without reporting it.
    std::filesystem::create_directories(folder / "res" / "scene" / "ground_content");
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // scene is complete on disk before the program starts.
    std::ofstream(folder / "res" / "scene" / "ground.scn")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n  <Global><BackgroudColor Color=\"255,16,24,64\"/>"
        << "</Global>\n  <SceneHeader ContentPath=\"scene/ground_content\" ChunkSize=\"640\" ChunkRecord=\""
        << std::string(25600, '0') << "\">\n    <Terrain File=\"terrain/ground\"/>\n  </SceneHeader>\n</Root>\n";
}

// The block texture's colours in another arrangement, as the baked texture, raw and as a picture.
std::string WriteBakeTexture(const std::filesystem::path& scratch, const std::filesystem::path& picture) {
    // One array of texels feeds both the raw file and the picture, so numpy and the client sample
    // the same colours.
    std::vector<uint8_t> texels = zubo::terrain::testing::BlockTexels(zubo::testing::kBlockTextureSide);
    // Steps one four-byte RGBA texel at a time and exchanges red with blue, leaving green and
    // alpha: (10, 20, 30, 255) becomes (30, 20, 10, 255). Baked ground can then be told from
    // ground drawn with the block texture.
    for (size_t i = 0; i < texels.size(); i += 4)
        std::swap(texels[i], texels[i + 2]);
    const std::string raw = (scratch / "bake.rgba").string();
    // The temporary stream closes at the end of the statement, so convert reads a complete file.
    // Binary mode keeps the bytes unchanged.
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(texels.data()), static_cast<std::streamsize>(texels.size()));
    // Without an orientation ImageMagick stores the top row first but marks the file bottom-up.
    zubo::testing::ProgramOutput(
        {"convert", "-size", "64x64", "-depth", "8", "rgba:" + raw, "-orient", "TopLeft", picture.string()});
    // The caller passes this raw file to the numpy script, while the picture is for the client.
    return raw;
}

// The copy's configuration with the world's bake textures on.
void TurnBakingOn(const std::filesystem::path& folder) {
    // The text is read whole before the same path is opened for writing below, since opening an
    // ofstream truncates the file.
    std::string text = zubo::testing::ReadTextFile((folder / "zubo.xml").string());
    const size_t end = text.find("</lmq3d>");
    // A failed ASSERT returns from this helper alone, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_NE(end, std::string::npos);
    // Inserting at the closing tag's position pushes the tag back, which makes the new element the
    // last child of the root.
    text.insert(end, "\t<world UseTerrainBakeTexture='True'/>\n");
    std::ofstream(folder / "zubo.xml") << text;
}

// Runs the program to its end first, taking the picture before the viewer moves, and then judges
// the picture and the logged answers. The camera numpy uses is read from the log, so no matrix is
// repeated here.
TEST(TerrainProgramTest, TheStreamedGroundIsNumpysPictureAndAnswersAndTheNextRingStreamsIn) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-terrain-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    std::filesystem::copy_file(ZUBO_ZBWIN32_FIXTURES "/terrain_init.py", folder / "script" / "init.py",
                               std::filesystem::copy_options::overwrite_existing);
    // A chunk of 8 cells of 2 units is 16 units wide. The same 8 and 2 return in the "grid" line
    // and in the arguments of the queries script, and all three must change together.
    zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_TERRAIN_FIXTURES "/make_terrain_folder.py",
                                  (folder / "res").string(), "terrain/ground", "--dimension", "8", "--unit", "2",
                                  "--radius", "4", "--texture", "terrain/ground.png"});
    // The script's exit status is not read above, so a missing file is what reveals that it
    // failed.
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "terrain" / "ground.ter"));
    // Writes the picture the client loads and returns the path of the raw texels, which goes into
    // numpy's inputs further down.
    const std::string texels =
        zubo::testing::WriteBlockTexture(scratch.Path(), folder / "res" / "terrain" / "ground.png");
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "terrain" / "ground.png"));
    WriteGroundScene(folder);

    // A named local, so it lasts until the test ends and covers the program's whole run.
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    // Points the XDG data folder into the scratch folder, so that data kept there does not mix
    // with the user's own.
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    // Checked before the guard takes the number: to kill and waitpid, zero and negative values
    // mean groups of processes or an error, not one program.
    ASSERT_GT(program, 0);
    // Covers the early returns of the ASSERTs below. Locals are destroyed in reverse order, so the
    // guard goes before the scratch folder the program runs in.
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "terrain: ready")) << zubo::testing::ReadTextFile(logFile);
    const std::string shot = zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), "ground");
    // Must follow the grab: the picture has to show the chunks around the origin, and the move
    // changes which chunks are loaded.
    std::ofstream(folder / "res" / "terrain_move.txt") << "move";
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "terrain: moved")) << zubo::testing::ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first. A program
    // ended by a signal fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Read again after the exit, so the checks below see everything the program logged.
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to load terrain file"), std::string::npos) << log;
    EXPECT_NE(log.find("terrain: scene loaded (True, "), std::string::npos) << log;

    // The nine chunks around the origin, then around (1, 0).
    const std::string first = "-1,-1 -1,0 -1,1 0,-1 0,0 0,1 1,-1 1,0 1,1";
    // Compared as text, so the order counts as well as the set: x rises slowest, then z.
    EXPECT_NE(log.find("terrain: first chunks 9 " + first), std::string::npos) << log;
    // The range is lowest and highest x, then lowest and highest z. The move by one chunk in x
    // turns -1 1 -1 1 into 0 2 -1 1.
    EXPECT_NE(log.find("terrain: first view range -1 1 -1 1"), std::string::npos) << log;
    // The column x = -1 has gone and x = 2 has arrived, while the six chunks of columns 0 and 1
    // stay.
    EXPECT_NE(log.find("terrain: moved chunks 9 0,-1 0,0 0,1 1,-1 1,0 1,1 2,-1 2,0 2,1"), std::string::npos) << log;
    EXPECT_NE(log.find("terrain: moved view range 0 2 -1 1"), std::string::npos) << log;

    // numpy's picture of the same nine chunks through the logged camera.
    const std::vector<float> world = LoggedNumbers(log, "terrain: camera world ");
    const std::vector<float> projection = LoggedNumbers(log, "terrain: camera projection ");
    // Sixteen numbers make a 4 x 4 matrix. An absent or cut line gives another count and stops the
    // test before numpy gets a broken input.
    ASSERT_EQ(world.size(), 16u) << log;
    ASSERT_EQ(projection.size(), 16u) << log;
    const std::filesystem::path inputs = scratch.Path() / "ground_inputs.txt";
    {
        // The braces close the stream, and so flush the file, before the Python process opens it.
        std::ofstream out(inputs);
        out << "world" << zubo::testing::SpacedNumbers(world) << "\nprojection"
            << zubo::testing::SpacedNumbers(projection) << "\nsize " << kSampleWindowWidth << ' ' << kSampleWindowHeight
            << "\nbackground " << kSampleSceneBackground[0] << ' ' << kSampleSceneBackground[1] << ' '
            << kSampleSceneBackground[2] << "\ngrid 8 2\ntexture " << zubo::testing::kBlockTextureSide << ' '
            << zubo::testing::kBlockTextureSide << ' ' << texels << '\n';
        for (int x = -1; x <= 1; ++x) {
            for (int z = -1; z <= 1; ++z)
                out << "chunk " << x << ' ' << z << '\n';
        }
    }
    const std::filesystem::path expectedFile = scratch.Path() / "ground_expected.bin";
    zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_TERRAIN_FIXTURES "/terrain_ground_reference.py",
                                  inputs.string(), expectedFile.string()});
    const std::vector<float> expected =
        zubo::testing::ReadReferencePicture(expectedFile.string(), kSampleWindowWidth, kSampleWindowHeight);
    ASSERT_FALSE(expected.empty());
    const std::string pixels = zubo::testing::ReadTextFile(shot);
    // Three bytes a pixel. Starting the product with size_t{3} carries it out in size_t, the type
    // of size().
    ASSERT_EQ(pixels.size(), size_t{3} * kSampleWindowWidth * kSampleWindowHeight);
    const zubo::testing::PictureMatch match = zubo::testing::MatchReference(pixels, expected, kSampleSceneBackground);
    // Zero wrong pixels would also hold if nothing were compared, so this sets a floor.
    // Multiplying before dividing matters in integers: 5000 * 8 / 10 is 4000, but 8 / 10 alone is
    // 0.
    EXPECT_GT(match.compared, kSampleWindowWidth * kSampleWindowHeight * 8 / 10);
    EXPECT_GT(match.drawn, kSampleWindowWidth * kSampleWindowHeight / 4) << "the ground fills much of the window";
    EXPECT_EQ(match.wrong, 0) << "of " << match.compared << " pixels compared";

    // terrain.land's answers, numpy's on the same triangles.
    const std::vector<std::string> heights = zubo::testing::LinesAfter(log, "terrain: height ");
    const std::vector<std::string> rays = zubo::testing::LinesAfter(log, "terrain: ray ");
    // The counts are fixed because answers are paired by position, and the five rays must line up
    // with the rows of rayValues.
    ASSERT_EQ(heights.size(), 7u) << log;
    ASSERT_EQ(rays.size(), 5u) << log;
    const std::filesystem::path queries = scratch.Path() / "queries.txt";
    const std::filesystem::path answers = scratch.Path() / "answers.txt";
    // Each row is a start point and the displacement over the whole segment. The first runs from y
    // = 20 to y = -20, the third stops at y = 10. The log gives results without the rays, so these
    // rows must repeat the init script's rays in its order.
    const float rayValues[5][6] = {{1, 20, 1, 0, -40, 0},
                                   {-6, 25, -3, 4, -40, 9},
                                   {5, 20, 5, 0, -10, 0},
                                   {-20, 12, -2, 30, -18, 3},
                                   {40, 20, 0, 0, -40, 0}};
    {
        std::ofstream out(queries);
        for (int x = -1; x <= 1; ++x) {
            for (int z = -1; z <= 1; ++z)
                out << "chunk " << x << ' ' << z << '\n';
        }
        // The coordinates stay strings, so numpy is asked about exactly the digits the program
        // logged, with no rounding through float.
        for (const std::string& line : heights) {
            std::istringstream words(line);
            std::string x, z;
            words >> x >> z;
            out << "height " << x << ' ' << z << '\n';
        }
        for (const auto& ray : rayValues)
            out << "ray" << zubo::testing::SpacedNumbers(std::vector<float>(ray, ray + 6)) << '\n';
    }
    zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_TERRAIN_FIXTURES "/terrain_queries_reference.py", "8", "2",
                                  queries.string(), answers.string()});
    // One answer a line in the order of the queries: the heights at 0 to 6, then the rays at 7 to
    // 11.
    std::vector<std::string> want;
    {
        std::ifstream in(answers);
        for (std::string line; std::getline(in, line);)
            want.push_back(line);
    }
    // Also keeps the indexing of want in both loops below within bounds.
    ASSERT_EQ(want.size(), heights.size() + rays.size());
    for (size_t i = 0; i < heights.size(); ++i) {
        std::istringstream got(heights[i]);
        float x = 0, z = 0;
        // Reads past the queried point, so the next values taken from the line are the answer.
        got >> x >> z;
        // No ground at this point: the program must say so too, and there are no numbers left to
        // parse.
        if (want[i] == "none") {
            EXPECT_NE(heights[i].find("none"), std::string::npos) << heights[i];
            continue;
        }
        std::istringstream expect(want[i]);
        float h, nx, ny, nz, gh, gnx, gny, gnz;
        uint32_t attribute = 0, gotAttribute = 0;
        // Height, the normal's three components, then the attribute. The logged line has the same
        // order after its x and z.
        expect >> h >> nx >> ny >> nz >> attribute;
        got >> gh >> gnx >> gny >> gnz >> gotAttribute;
        EXPECT_NEAR(gh, h, 1e-4) << heights[i];
        EXPECT_NEAR(gnx, nx, 1e-4) << heights[i];
        EXPECT_NEAR(gny, ny, 1e-4) << heights[i];
        EXPECT_NEAR(gnz, nz, 1e-4) << heights[i];
        EXPECT_EQ(gotAttribute, attribute) << heights[i];
        // Case matters: "None" is the absent water, while "none" stands for a point without
        // ground.
        EXPECT_NE(heights[i].find(" None"), std::string::npos) << "no water: " << heights[i];
    }
    for (size_t i = 0; i < rays.size(); ++i) {
        const std::string& expectLine = want[heights.size() + i];
        if (expectLine == "none") {
            EXPECT_EQ(rays[i], "none");
            continue;
        }
        std::istringstream expect(expectLine);
        float t = 0;
        // Only the first number of numpy's line is read, the fraction t along the segment.
        expect >> t;
        std::istringstream got(rays[i]);
        int hit = 0;
        float point[3];
        got >> hit >> point[0] >> point[1] >> point[2];
        EXPECT_EQ(hit, 1);
        // Rebuilds the hit point as start plus displacement times t. On the first ray, t = 0.5
        // would give (1, 0, 1).
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(point[axis], rayValues[i][axis] + rayValues[i][3 + axis] * t, 2e-4) << rays[i];
    }
    // The loop accepts whatever both sides agree on. This pins the third ray, at index 7 + 2 = 9,
    // to a miss.
    EXPECT_EQ(want[heights.size() + 2], "none") << "a segment short of the ground misses";
}

TEST(TerrainProgramTest, TheWaterAndTheBakedRingAreWhereNumpysPictureOfTheSceneHasThem) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-terrain-draw-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    std::filesystem::copy_file(ZUBO_ZBWIN32_FIXTURES "/terrain_draw_init.py", folder / "script" / "init.py",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(TurnBakingOn(folder));
    // The colour is hexadecimal with alpha first: 80 30 60 C0 is alpha 128, red 48, green 96, blue
    // 192. The "water" line for numpy repeats it as 48 96 192 128, with the same level -0.5.
    zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_TERRAIN_FIXTURES "/make_terrain_folder.py",
                                  (folder / "res").string(), "terrain/ground", "--dimension", "8", "--unit", "2",
                                  "--radius", "4", "--texture", "terrain/ground.png", "--water", "-0.5",
                                  "--water-colour", "803060C0", "--bake"});
    const std::string texels =
        zubo::testing::WriteBlockTexture(scratch.Path(), folder / "res" / "terrain" / "ground.png");
    // No argument above names this picture. It lies beside the terrain, under the terrain's name
    // with "_terrain_bake" added.
    const std::string bake = WriteBakeTexture(scratch.Path(), folder / "res" / "terrain" / "ground_terrain_bake.tga");
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "terrain" / "ground_terrain_bake.tga"));
    WriteGroundScene(folder);

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "terrain: ready")) << zubo::testing::ReadTextFile(logFile);
    const std::string shot = zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), "drawn");
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    // The bake texture is found, and the sample has every effect the terrain and its water load.
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_NE(log.find("terrain: chunks -1,-1 -1,0 -1,1 0,-1 0,0 0,1 1,-1 1,0 1,1"), std::string::npos) << log;

    const std::vector<float> world = LoggedNumbers(log, "terrain: camera world ");
    const std::vector<float> projection = LoggedNumbers(log, "terrain: camera projection ");
    ASSERT_EQ(world.size(), 16u) << log;
    ASSERT_EQ(projection.size(), 16u) << log;
    const std::filesystem::path inputs = scratch.Path() / "drawn_inputs.txt";
    {
        std::ofstream out(inputs);
        // Adds two lines to the first test's inputs: "bake" with the raw texels whose red and blue
        // were exchanged, and "water" with its level and colour.
        out << "world" << zubo::testing::SpacedNumbers(world) << "\nprojection"
            << zubo::testing::SpacedNumbers(projection) << "\nsize " << kSampleWindowWidth << ' ' << kSampleWindowHeight
            << "\nbackground " << kSampleSceneBackground[0] << ' ' << kSampleSceneBackground[1] << ' '
            << kSampleSceneBackground[2] << "\ngrid 8 2\ntexture " << zubo::testing::kBlockTextureSide << ' '
            << zubo::testing::kBlockTextureSide << ' ' << texels << "\nbake " << zubo::testing::kBlockTextureSide << ' '
            << zubo::testing::kBlockTextureSide << ' ' << bake << "\nwater -0.5 48 96 192 128\n";
        for (int x = -1; x <= 1; ++x) {
            for (int z = -1; z <= 1; ++z)
                out << "chunk " << x << ' ' << z << '\n';
        }
    }
    const std::filesystem::path expectedFile = scratch.Path() / "drawn_expected.bin";
    // A third argument, not passed in the first test, makes the script also write which chunks it
    // baked and how many pixels show them and the water.
    const std::filesystem::path summaryFile = scratch.Path() / "drawn_summary.txt";
    zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_TERRAIN_FIXTURES "/terrain_ground_reference.py",
                                  inputs.string(), expectedFile.string(), summaryFile.string()});
    const std::string summary = zubo::testing::ReadTextFile(summaryFile.string());
    // The nine chunks less 0,0. The newline in the pattern ends the list, so a further chunk after
    // 1,1 would fail.
    EXPECT_NE(summary.find("baked -1,-1 -1,0 -1,1 0,-1 0,1 1,-1 1,0 1,1\n"), std::string::npos)
        << "the ring beyond half a chunk, not the middle: " << summary;
    const std::vector<float> bakedPixels = LoggedNumbers(summary, "baked_pixels ");
    const std::vector<float> waterPixels = LoggedNumbers(summary, "water_pixels ");
    ASSERT_EQ(bakedPixels.size(), 1u) << summary;
    ASSERT_EQ(waterPixels.size(), 1u) << summary;
    // These floors are on numpy's own counts. Without baked ground and water in the expected
    // picture, a perfect match would prove nothing about either.
    EXPECT_GT(bakedPixels[0], 20000) << "the baked ring fills much of the window";
    EXPECT_GT(waterPixels[0], 5000) << "and so does the water";
    const std::vector<float> expected =
        zubo::testing::ReadReferencePicture(expectedFile.string(), kSampleWindowWidth, kSampleWindowHeight);
    ASSERT_FALSE(expected.empty());
    const std::string pixels = zubo::testing::ReadTextFile(shot);
    ASSERT_EQ(pixels.size(), size_t{3} * kSampleWindowWidth * kSampleWindowHeight);
    const zubo::testing::PictureMatch match = zubo::testing::MatchReference(pixels, expected, kSampleSceneBackground);
    // The floor on compared pixels is 7/10 here, against 8/10 in the first test.
    EXPECT_GT(match.compared, kSampleWindowWidth * kSampleWindowHeight * 7 / 10);
    EXPECT_EQ(match.wrong, 0) << "of " << match.compared << " pixels compared";
}

}  // namespace
