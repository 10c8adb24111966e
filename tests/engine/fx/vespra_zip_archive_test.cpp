/*
 * Checks the zip archive reader by comparing it with the unzip tool and by feeding it archives
 * with one field changed. Fixture files are loaded into byte vectors, wrapped in a memory stream
 * and opened, so a test can alter the bytes before the reader sees them. Folder listings, name
 * lookup and entry contents are then read through the opened archive. Logged lines are part of the
 * expected result, so a capturing logger has to exist before the call whose messages are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/fx/vespra_directory_info.h"
#include "engine/fx/vespra_memory_stream.h"
#include "engine/fx/vespra_zip_archive.h"
#include "vespra_test_support.h"

namespace Vespra {
namespace {

using testing::CapturingLogger;
using testing::CommandOutput;
using testing::ReadFileBytes;

// Made by make_zips.sh with Info-ZIP zip and Python's zipfile.
const std::string kZipFixtures = ZUBO_FX_FIXTURES "/zip/";

std::shared_ptr<ZipArchive> OpenBytes(const std::vector<uint8_t>& bytes) {
    return ZipArchive::Open(std::make_shared<MemoryStream>(bytes.data(), static_cast<uint32_t>(bytes.size()), ""));
}

std::shared_ptr<ZipArchive> OpenZipFixture(const std::string& name) {
    return OpenBytes(ReadFileBytes(kZipFixtures + name));
}

// Reads the whole stream in one call and expects the full size back. A short read marks the test
// as failed but still returns, with zero bytes where nothing was read, so the caller's comparison
// runs as well.
std::vector<uint8_t> StreamBytes(IStream& stream) {
    std::vector<uint8_t> bytes(stream.GetSize());
    EXPECT_EQ(stream.Read(bytes.data(), stream.GetSize()), stream.GetSize());
    return bytes;
}

// Each line is pushed when its newline arrives, so text after the last newline is dropped. That
// suits a tool that ends every name with one: "a\nb\n" gives a and b, with no empty third line.
std::vector<std::string> Lines(const std::vector<uint8_t>& text) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return lines;
}

// unzip takes its member argument as a pattern in which a backslash escapes the next character.
// Doubling it makes the pattern match the name itself: a\b becomes a\\b. The caller puts the
// result in single quotes, so the shell passes the backslashes on unchanged.
std::string UnzipPattern(const std::string& name) {
    std::string pattern;
    for (char c : name) {
        if (c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

TEST(ZipArchive, ServesEveryEntryAsUnzipDoes) {
    for (const char* fixture : {"stored.zip", "deflated.zip", "no_folders.zip", "python_pipe.zip"}) {
        SCOPED_TRACE(fixture);
        const std::string path = kZipFixtures + fixture;
        const std::shared_ptr<ZipArchive> archive = OpenZipFixture(fixture);
        ASSERT_NE(archive, nullptr);
        const std::vector<std::string> names = Lines(CommandOutput("unzip -Z1 '" + path + "'"));
        // Without this, an unzip call that printed nothing would leave the loop empty and the test
        // would pass having compared no entry.
        ASSERT_FALSE(names.empty());
        for (const std::string& name : names) {
            // A trailing slash marks a folder record, which has no contents to compare.
            if (name.back() == '/') {
                continue;
            }
            SCOPED_TRACE(name);
            const std::shared_ptr<IStream> entry = archive->OpenFile(name);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(StreamBytes(*entry), CommandOutput("unzip -p '" + path + "' '" + UnzipPattern(name) + "'"));
        }
    }
}

// OpenFile is the lenient lookup: it ignores case, takes either separator and accepts a leading
// slash. Exists ignores case only, so the same spellings give different answers in the two halves
// of this test.
TEST(ZipArchive, LooksNamesUpIgnoringCaseAndSeparators) {
    const std::shared_ptr<ZipArchive> archive = OpenZipFixture("stored.zip");
    ASSERT_NE(archive, nullptr);
    // Created after the archive is open, so that it holds only what the lookups log.
    CapturingLogger log;
    const std::shared_ptr<IStream> reference = archive->OpenFile("Shaders/A.bin");
    ASSERT_NE(reference, nullptr);
    const std::vector<uint8_t> bytes = StreamBytes(*reference);
    for (const char* name : {"Shaders\\A.bin", "shaders/a.BIN", "/SHADERS/A.BIN"}) {
        const std::shared_ptr<IStream> entry = archive->OpenFile(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(StreamBytes(*entry), bytes) << name;
    }
    // Folders count as existing, as "SHADERS/WATER" and "textures" show. A leading slash or a
    // backslash makes Exists say false even where OpenFile would find the entry.
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"shaders/A.BIN", true}, {"/shaders/a.bin", false}, {"shaders\\a.bin", false},
        {"SHADERS/WATER", true}, {"textures", true},        {"shaders/missing", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(archive->Exists(c.name), c.exists) << c.name;
    }
    EXPECT_EQ(archive->OpenFile("shaders/missing.bin"), nullptr);
    // A missing name is an ordinary answer, null or false, and must not be logged as an error.
    EXPECT_TRUE(log.Lines().empty());

    // An entry of zero bytes still yields a stream, which keeps it distinct from a missing entry,
    // for which OpenFile returns null.
    const std::shared_ptr<IStream> empty = archive->OpenFile("textures/empty.bin");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSize(), 0u);
}

TEST(ZipArchive, ListsFolders) {
    const std::shared_ptr<ZipArchive> archive = OpenZipFixture("deflated.zip");
    ASSERT_NE(archive, nullptr);
    const std::shared_ptr<DirectoryInfo> root = archive->GetDirectory("");
    ASSERT_NE(root, nullptr);
    // A null filter accepts everything. Files and folders are counted together, but only those
    // directly inside the folder.
    EXPECT_EQ(root->Count(nullptr), 3u);
    EXPECT_EQ(root->Select(nullptr), (std::vector<std::string>{"Readme.txt", "Shaders", "Textures"}));
    EXPECT_EQ(root->GetName(), "");

    const std::shared_ptr<DirectoryInfo> water = archive->GetDirectory("\\Shaders\\WATER");
    ASSERT_NE(water, nullptr);
    // GetName gives the normalised path, lower case with forward slashes and no leading one,
    // whatever spelling was asked for.
    EXPECT_EQ(water->GetName(), "shaders/water");
    std::vector<std::string> asked;
    // The filter compares case exactly and records each name it is given. Because names arrive as
    // stored in the archive, "Deep.TXT" is asked about but rejected, leaving one match out of two.
    const auto isText = [&asked](const std::string& name) {
        asked.push_back(name);
        return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
    };
    EXPECT_EQ(water->Count(isText), 1u);
    // Has to come before the Select below, which runs the same filter again and would append to
    // the recorded names.
    EXPECT_EQ(asked, (std::vector<std::string>{"shallow.txt", "Deep.TXT"}));
    EXPECT_EQ(water->Select(isText), (std::vector<std::string>{"shallow.txt"}));

    const std::shared_ptr<DirectoryInfo> shaders = archive->GetDirectory("shaders");
    ASSERT_NE(shaders, nullptr);
    // Unlike Select, this descends into subfolders and returns lower-case paths relative to the
    // folder, with the subfolders themselves included. The result is sorted so that the test does
    // not depend on the order of the listing.
    std::vector<std::string> below = shaders->ListWithPrefix();
    std::sort(below.begin(), below.end());
    EXPECT_EQ(below, (std::vector<std::string>{"a.bin", "water", "water/deep.txt", "water/shallow.txt"}));
    EXPECT_EQ(archive->GetDirectory("shaders/a.bin"), nullptr);
}

TEST(ZipArchive, EntriesWithoutFolderRecordsStayReadable) {
    CapturingLogger log;
    const std::shared_ptr<ZipArchive> archive = OpenZipFixture("no_folders.zip");
    ASSERT_NE(archive, nullptr);
    // The message is searched for, not compared with the whole log, because other folders without
    // a record may be reported too.
    EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(),
                        "ZipFileSystem::openZip Failed to find directory Shaders/Water (opening )\n"),
              log.Lines().end());
    EXPECT_NE(archive->OpenFile("shaders/water/deep.txt"), nullptr);
    // Listings depend on folder records: without them the root shows only its own file, although
    // the deeper entry above opens by its full path.
    EXPECT_EQ(archive->GetDirectory("")->Select(nullptr), (std::vector<std::string>{"Readme.txt"}));
    EXPECT_EQ(archive->GetDirectory("shaders/water"), nullptr);
}

TEST(ZipArchive, FoldersOutlivingTheirArchiveListNothingBelow) {
    // The archive is a temporary here and its last reference in this test goes at the end of the
    // statement, leaving the folder object on its own.
    std::shared_ptr<DirectoryInfo> shaders = OpenZipFixture("stored.zip")->GetDirectory("shaders");
    ASSERT_NE(shaders, nullptr);
    // The recursive listing comes back empty once the archive is gone, while the direct children,
    // one file and one subfolder, can still be counted.
    EXPECT_TRUE(shaders->ListWithPrefix().empty());
    EXPECT_EQ(shaders->Count(nullptr), 2u);
}

// Offset of the central record of an entry, found by its name.
size_t CentralRecordOf(const std::vector<uint8_t>& zip, const std::string& name) {
    // A central record has 46 fixed bytes followed by the name. The bound covers both, so neither
    // the signature load nor the name comparison reads past the end, and writing it as a sum
    // avoids an unsigned wrap for short input.
    for (size_t at = 0; at + 46 + name.size() <= zip.size(); ++at) {
        if (zubo::common::LoadU32LE(&zip[at]) == 0x02014B50 &&
            std::memcmp(&zip[at + 46], name.data(), name.size()) == 0) {
            return at;
        }
    }
    // A miss marks the test as failed but does not stop it, so the caller goes on with offset 0.
    ADD_FAILURE() << name;
    return 0;
}

// Zip fields are little-endian, so the low byte goes first: 1025 is 0x0401 and is stored as 01 04.
// The vector is not grown, so both positions must already exist.
void Put16(std::vector<uint8_t>& zip, size_t at, uint16_t value) {
    zip[at] = static_cast<uint8_t>(value);
    zip[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Tells whether the damage must already stop the archive from opening, or only stop the damaged
// entry from being read.
enum class Failing { Open, Read };

TEST(ZipArchive, RefusesDamagedArchives) {
    const std::vector<uint8_t> original = ReadFileBytes(kZipFixtures + "deflated.zip");
    const std::string target = "Shaders/Water/Deep.TXT";
    const size_t central = CentralRecordOf(original, target);
    // Offset 42 of a central record holds the position of the entry's local header.
    const size_t local = zubo::common::LoadU32LE(&original[central + 42]);
    // The footer is 22 bytes long when no archive comment follows it, so this offset holds only
    // for a fixture without one.
    const size_t end = original.size() - 22;
    const uint32_t size = static_cast<uint32_t>(original.size());
    const uint32_t uncompressed = zubo::common::LoadU32LE(&original[local + 22]);
    using Edit = void (*)(std::vector<uint8_t>&, size_t, size_t, size_t, uint32_t, uint32_t);
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture. Every offset and
        // size they need is therefore passed in, in the order central, local, end, size,
        // uncompressed.
        Edit edit;
        Failing failing;
        // The complete log for the case, compared exactly. The -3 in the decompression messages is
        // zlib's Z_DATA_ERROR, expected whether the stated size is one too large or one too small.
        std::string message;
    } cases[] = {
        {"too short for a footer", [](auto& z, size_t, size_t, size_t, uint32_t, uint32_t) { z.resize(10); },
         Failing::Open, "ZipFileSystem::openZip Failed to seek to footer (opening )\n"},
        {"directory past the end",
         [](auto& z, size_t, size_t, size_t e, uint32_t s, uint32_t) { zubo::common::StoreU32LE(&z[e + 16], s + 1); },
         Failing::Open, "ZipFileSystem::openZip Failed to seek to directory start (opening )\n"},
        {"more entries than records",
         [](auto& z, size_t, size_t, size_t e, uint32_t, uint32_t) { Put16(z, e + 10, 0xFFFF); }, Failing::Open,
         "ZipFileSystem::openZip Failed to read directory entry (opening )\n"},
        {"directory signature", [](auto& z, size_t c, size_t, size_t, uint32_t, uint32_t) { z[c] ^= 1; }, Failing::Open,
         "ZipFileSystem::openZip Invalid directory signature (opening )\n"},
        {"name too long", [](auto& z, size_t c, size_t, size_t, uint32_t, uint32_t) { Put16(z, c + 28, 1025); },
         Failing::Open, "ZipFileSystem::openZip Filename is too long (opening )\n"},
        {"comment too long", [](auto& z, size_t c, size_t, size_t, uint32_t, uint32_t) { Put16(z, c + 32, 1025); },
         Failing::Open, "ZipFileSystem::openZip File comment is too long (opening )\n"},
        {"local header past the end",
         [](auto& z, size_t c, size_t, size_t, uint32_t s, uint32_t) { zubo::common::StoreU32LE(&z[c + 42], s + 100); },
         Failing::Read, "ZipFileSystem::readFile Failed to seek to local header (" + target + " in )\n"},
        {"local signature", [](auto& z, size_t, size_t l, size_t, uint32_t, uint32_t) { z[l + 3] ^= 1; }, Failing::Read,
         "ZipFileSystem::readFile Invalid local header signature (" + target + " in )\n"},
        {"name and extra past the end",
         [](auto& z, size_t, size_t l, size_t, uint32_t, uint32_t) {
             // Data starts after 30 fixed bytes plus name and extra field, so the two maximum
             // lengths move it 30 + 65535 + 65535 = 131100 bytes past the local header.
             Put16(z, l + 26, 0xFFFF);
             Put16(z, l + 28, 0xFFFF);
         },
         Failing::Read, "ZipFileSystem::readFile Failed to seek to data (" + target + " in )\n"},
        {"unknown method", [](auto& z, size_t, size_t l, size_t, uint32_t, uint32_t) { Put16(z, l + 8, 12); },
         Failing::Read, "ZipFileSystem::readFile Compression method 12 not yet supported (" + target + " in )\n"},
        {"compressed size past the end",
         [](auto& z, size_t, size_t l, size_t, uint32_t, uint32_t) {
             // A bounds check that added this to an offset of 16 or more in 32 bits would wrap to
             // a small number and pass, so the case also covers that overflow.
             zubo::common::StoreU32LE(&z[l + 18], 0xFFFFFFF0);
         },
         Failing::Read, "ZipFileSystem::readFile Data read error (" + target + " in )\n"},
        {"stated size beyond any deflate ratio",
         [](auto& z, size_t, size_t l, size_t, uint32_t, uint32_t) {
             // Deflate expands by at most about 1032 to 1, so a size this close to 4 GiB would
             // need some 4 MB of compressed data.
             zubo::common::StoreU32LE(&z[l + 22], 0xFFFFFFF0);
         },
         Failing::Read, "ZipFileSystem::readFile Failed to alloc data buffer (" + target + " in )\n"},
        {"stated size one more than inflated",
         [](auto& z, size_t, size_t l, size_t, uint32_t, uint32_t u) { zubo::common::StoreU32LE(&z[l + 22], u + 1); },
         Failing::Read, "ZipFileSystem::readFile Decompression error -3 (" + target + " in )\n"},
        {"stated size one less than inflated",
         [](auto& z, size_t, size_t l, size_t, uint32_t, uint32_t u) { zubo::common::StoreU32LE(&z[l + 22], u - 1); },
         Failing::Read, "ZipFileSystem::readFile Decompression error -3 (" + target + " in )\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh copy, so the edits never add up and the offsets taken
        // from the original stay valid.
        std::vector<uint8_t> damaged = original;
        c.edit(damaged, central, local, end, size, uncompressed);
        CapturingLogger log;
        const std::shared_ptr<ZipArchive> archive = OpenBytes(damaged);
        if (c.failing == Failing::Open) {
            EXPECT_EQ(archive, nullptr);
        } else {
            ASSERT_NE(archive, nullptr);
            EXPECT_EQ(archive->OpenFile(target), nullptr);
            // Damage to one entry must leave the others readable. This read must also log nothing,
            // as the log is expected to hold a single line.
            EXPECT_NE(archive->OpenFile("Shaders/A.bin"), nullptr);
        }
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message});
    }
}

TEST(ZipArchive, RefusesNoStreamAndArchivesWithComments) {
    EXPECT_EQ(ZipArchive::Open(nullptr), nullptr);
    CapturingLogger log;
    // An archive comment comes after the footer, so the last 22 bytes no longer begin with the
    // footer signature and opening is refused.
    EXPECT_EQ(OpenZipFixture("commented.zip"), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"ZipFileSystem::openZip Invalid footer signature (opening )\n"});
}

}  // namespace
}  // namespace Vespra
