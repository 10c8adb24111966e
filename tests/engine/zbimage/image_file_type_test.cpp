/*
 * Checks how file types are named and how they are detected from the first and last bytes of a
 * file. Hand-made byte strings test the signatures at their shortest lengths and where two of them
 * compete. The fixtures are then run both through the detector and through the file command, so
 * that two independent judges agree on what each one is. The last test therefore needs that
 * command on the machine.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/image.h"
#include "container_bytes.h"
#include "test_images.h"
#include "tests/support/command_output.h"

namespace zubo::image {
namespace {

// An empty vector becomes a length of 0, which must give the unknown type.
ImageFileType Detect(const std::vector<uint8_t>& bytes) {
    return FreeImageLibrary::DetectFileType(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Takes ints so that values above 127 can be written plainly in the tables; each is cut to one
// byte.
std::vector<uint8_t> TypeBytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

std::vector<uint8_t> TypeText(const std::string& text, size_t size = 0) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // Pads with zeros up to size. The maximum keeps a text longer than size whole, and the default
    // of 0 adds nothing.
    bytes.resize(std::max(size, bytes.size()));
    return bytes;
}

// What the file(1) command says about a file.
std::string Describe(const std::string& path) {
    // The -b option leaves the file name out of the answer, so the name cannot match a description
    // by accident. The quotes keep a path with spaces in one piece.
    const std::string command = "file -b '" + path + "'";
    return zubo::testing::RunShell(command).output;
}

// The position in the list is the numeric value of the type, so the order here must follow the
// constants. A new type needs an entry in its place and a new first invalid number below, now 13.
TEST(ImageFileTypeTest, NamesBothWays) {
    const std::vector<std::string> names = {"UNKNOWN", "BMP", "JPG", "PNG", "TGA",  "GIF",     "WEBP",
                                            "DDS",     "KTX", "PKM", "PVR", "ASTC", "COMPBLKS"};
    for (ImageFileType type = 0; type < names.size(); ++type) {
        EXPECT_EQ(GetImageFileTypeName(type), names[type]);
        EXPECT_EQ(ImageFileTypeFromName(names[type]), type);
    }
    EXPECT_STREQ(GetImageFileTypeName(13), "UNKNOWN");
    // Only the exact listed name is accepted, and the list has JPG.
    EXPECT_EQ(ImageFileTypeFromName("JPEG"), kImageFileUnknown);
}

TEST(ImageFileTypeTest, SignaturesAndTheirOrder) {
    std::vector<uint8_t> pngWithTgaFooter = TypeBytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});
    // The text has 17 characters and is padded to 18, the length of the TGA footer signature with
    // its closing zero. The file then matches both PNG and TGA, and PNG has to win.
    testing::Append(&pngWithTgaFooter, TypeText("TRUEVISION-XFILE.", 18));
    // A bare TGA header of 18 bytes with no signature, so detection must rest on its field values.
    // The copies change only the type byte at offset 2, and 0x82 shows that its high bit is not
    // ignored.
    std::vector<uint8_t> tga(18);
    tga[2] = 2;
    tga[16] = 24;
    std::vector<uint8_t> tgaType0 = tga;
    tgaType0[2] = 0;
    std::vector<uint8_t> tgaType82 = tga;
    tgaType82[2] = 0x82;
    // One byte more than the 52-byte header. The header alone, with the same first word, is not
    // accepted.
    std::vector<uint8_t> pvr(53);
    testing::PutU32(&pvr, 0, 0x03525650);
    std::vector<uint8_t> pvrHeaderOnly(52);
    testing::PutU32(&pvrHeaderOnly, 0, 0x03525650);
    struct Case {
        std::vector<uint8_t> bytes;
        ImageFileType type;
    };
    // Many entries come in pairs around a limit: JPEG needs its end marker as well as its start,
    // DDS its trailing space, GIF its fourth character and WEBP its twelfth. The four bytes after
    // RIFF are 1 because a zero would end the literal when it becomes a std::string.
    const std::vector<Case> cases = {
        {pngWithTgaFooter, kImageFilePNG},
        {tga, kImageFileTGA},
        {tgaType0, kImageFileUnknown},
        {tgaType82, kImageFileUnknown},
        {TypeText("BM"), kImageFileBMP},
        {TypeBytes({0xFF, 0xD8, 0x00, 0xFF, 0xD9}), kImageFileJPG},
        {TypeBytes({0xFF, 0xD8, 0x00, 0xFF, 0xD8}), kImageFileUnknown},
        {TypeText("DDS "), kImageFileDDS},
        {TypeText("DDS"), kImageFileUnknown},
        {TypeBytes({0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A}), kImageFileKTX},
        {pvr, kImageFilePVR},
        {pvrHeaderOnly, kImageFileUnknown},
        {TypeText("PKM 20"), kImageFilePKM},
        {TypeText("GIF8"), kImageFileGIF},
        {TypeText("GIF"), kImageFileUnknown},
        {TypeBytes({0x13, 0xAB, 0xA1, 0x5C}), kImageFileASTC},
        {TypeText("CompBlks"), kImageFileCompBlks},
        {TypeText("RIFF\1\1\1\1WEB"), kImageFileUnknown},
        {TypeText("RIFF\1\1\1\1WEBP"), kImageFileWEBP},
        {{}, kImageFileUnknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Detect(c.bytes), c.type) << std::string(c.bytes.begin(), c.bytes.end());
    }
    // The length claims 10 bytes, so the pointer itself has to be checked before reading.
    EXPECT_EQ(FreeImageLibrary::DetectFileType(nullptr, 10), kImageFileUnknown);
}

TEST(ImageFileTypeTest, FixturesAgreeWithTheFileCommand) {
    // file(1) names every kind except the PKM and compressed-block containers, which it calls plain data.
    struct Case {
        const char* fixture;
        ImageFileType type;
        const char* description;
    };
    const std::vector<Case> cases = {
        {"picture.bmp", kImageFileBMP, "PC bitmap"},
        {"picture_565.bmp", kImageFileBMP, "PC bitmap"},
        {"picture.jpg", kImageFileJPG, "JPEG image data"},
        {"picture.png", kImageFilePNG, "PNG image data"},
        {"picture.tga", kImageFileTGA, "Targa image data"},
        {"picture.gif", kImageFileGIF, "GIF image data"},
        {"picture.webp", kImageFileWEBP, "Web/P image"},
        {"dxt5.dds", kImageFileDDS, "Microsoft DirectDraw Surface"},
        {"cube.dds", kImageFileDDS, "Microsoft DirectDraw Surface"},
        {"dxt5.ktx", kImageFileKTX, "Khronos KTX texture"},
        {"dxt5.pvr", kImageFilePVR, "PowerVR 3.0 texture"},
        {"astc_4x4.astc", kImageFileASTC, "ASTC 4x4 texture"},
        {"etc1.pkm", kImageFilePKM, "data"},
        {"etc1_alpha.compblks", kImageFileCompBlks, "data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Detect(testing::ReadFixture(c.fixture)), c.type) << c.fixture;
        const std::string description = Describe(std::string(ZUBO_ZBIMAGE_FIXTURES) + "/" + c.fixture);
        // These need an exact match, newline included. A search for data would also succeed on
        // answers such as JPEG image data and prove nothing.
        if (std::string(c.description) == "data") {
            EXPECT_EQ(description, "data\n") << c.fixture;
        } else {
            // A search is enough here, as the command may add details such as the picture size
            // around the name.
            EXPECT_NE(description.find(c.description), std::string::npos) << c.fixture << ": " << description;
        }
    }
}

}  // namespace
}  // namespace zubo::image
