/*
 * Round-trips a small material document through the zlib-packed XML serializer and checks the
 * bytes with Python, so a mistake shared by the C++ writer and reader still shows. A packed file
 * is a 12-byte header (four magic bytes, then the plain and the packed size as little-endian
 * 32-bit numbers) followed by one zlib stream. In one direction the serializer saves and a script
 * inflates; in the other a script packs and the serializer opens. Further tests give Save targets
 * it cannot write and give Open hand-made headers whose sizes or streams do not fit.
 */
#include "engine/material/xml_zlib_serializer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "tests/engine/material/serializer_test_support.h"
#include "tests/engine/material/test_files.h"

// Python 3's zlib and struct stand behind the packed files on both sides.
namespace zubo::render {
namespace {

using material_test::Attribute;
using material_test::RunPython;
using material_test::TempFolder;

// Takes the interface, so the plain and the packing serializer get the very same calls and their
// texts can be compared. Both entered elements are left again, which puts the position back at the
// document, and a caller can enter "Material" afresh. A failed ASSERT returns from this helper
// only; the calling test runs on.
void BuildMaterial(ISerializer& serializer, const char* name) {
    ASSERT_TRUE(serializer.NewDocument("Material"));
    serializer.EnterOrAddChild("Material");
    serializer.SetValue(kValueText, "Name", name);
    serializer.EnterOrAddChild("ParamTable");
    serializer.SetBasicValue(kValueInt, "Count", 2);
    serializer.LeaveChild();
    serializer.LeaveChild();
}

// The expected text comes from the unpacked serializer instead of a literal, so these tests do not
// depend on how the XML is laid out. The size is passed along, so no terminator is needed.
std::string PlainText(const char* name) {
    XmlSerializer plain;
    BuildMaterial(plain, name);
    return std::string(static_cast<const char*>(plain.GetData()), plain.GetDataSize());
}

// On Linux ru_maxrss is in KiB and is a high-water mark that does not fall when memory is freed. A
// difference of two readings therefore catches a buffer that was allocated, touched and released
// in between.
int64_t PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A failed assert ends the script with a non-zero status, which the tests check before they look
// at the output. zlib.decompress also verifies the stream's checksum, so a truncated or altered
// stream fails here too.
constexpr char kInflateSavedFile[] = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
magic, plain, packed = data[:4], *struct.unpack('<II', data[4:12])
text = zlib.decompress(data[12:])
assert magic == b'ZXML', magic
assert plain == len(text), (plain, len(text))
assert packed == len(data) - 12, (packed, len(data))
sys.stdout.write(text.decode())
)";

TEST(XmlZLibSerializerTest, SavedFilesInflateInPythonToThePrintedText) {
    TempFolder folder;
    XmlZLibSerializer serializer;
    BuildMaterial(serializer, "stone");
    ASSERT_EQ(serializer.Save(folder.File("a.zxml").c_str()), 0);
    const auto result = RunPython(kInflateSavedFile, folder.File("a.zxml"));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, PlainText("stone"));
    // GetData is the bare zlib stream: a zlib header, and as many bytes as the file's header says.
    const std::string file = folder.Read("a.zxml");
    const auto* data = static_cast<const uint8_t*>(serializer.GetData());
    EXPECT_EQ(data[0], 0x78);
    EXPECT_NE(std::memcmp(data, "ZXML", 4), 0);
    EXPECT_EQ(serializer.GetDataSize(), common::LoadU32LE(reinterpret_cast<const uint8_t*>(file.data()) + 8));
    EXPECT_EQ(file.substr(12), std::string(reinterpret_cast<const char*>(data), serializer.GetDataSize()));

    XmlZLibSerializer reader;
    ASSERT_TRUE(reader.OpenFile(folder.File("a.zxml").c_str()));
    ASSERT_TRUE(reader.EnterOrAddChild("Material"));
    EXPECT_EQ(Attribute(reader, "Name"), "stone");
    // The position is inside "Material" here, so index 0 is its first child element, the
    // "ParamTable" that BuildMaterial added.
    ASSERT_TRUE(reader.EnterChild(0));
    EXPECT_EQ(Attribute(reader, "Count"), "2");
}

TEST(XmlZLibSerializerTest, FilesPackedInPythonOpenWithEitherSeparator) {
    TempFolder folder;
    // Python's open does not create folders, so "sub" has to exist before the script writes into
    // it; this file puts it there.
    folder.Write("sub/keep", "");
    const auto made = RunPython(R"(
import struct, sys, zlib
text = b'<Material Name="glass"><Tex Path="a\\b.dds"/></Material>'
packed = zlib.compress(text, 9)
open(sys.argv[1], 'wb').write(b'ZXML' + struct.pack('<II', len(text), len(packed)) + packed)
)",
                                folder.File("sub/m.zxml"));
    ASSERT_EQ(made.status, 0) << made.output;
    // The same file is opened twice, once with backslashes, which on Linux are ordinary name
    // characters unless OpenFile converts them. The backslash inside the Path attribute is data
    // and must come back as it was: Python and C++ both read the doubled backslash as a single
    // one.
    for (const std::string& path : {folder.path + "/sub/m.zxml", folder.path + "\\sub\\m.zxml"}) {
        XmlZLibSerializer reader;
        ASSERT_TRUE(reader.OpenFile(path.c_str())) << path;
        ASSERT_TRUE(reader.EnterOrAddChild("Material"));
        EXPECT_EQ(Attribute(reader, "Name"), "glass");
        ASSERT_TRUE(reader.EnterOrAddChild("Tex"));
        EXPECT_EQ(Attribute(reader, "Path"), "a\\b.dds");
    }
    XmlZLibSerializer reader;
    EXPECT_FALSE(reader.OpenFile(folder.File("missing.zxml").c_str()));
}

TEST(XmlZLibSerializerTest, ThePackedFormFollowsChangesOfTheDocument) {
    TempFolder folder;
    XmlZLibSerializer serializer;
    BuildMaterial(serializer, "stone");
    // Asking for the size before the edit makes a packed form exist that could go stale. The later
    // size and the saved file must both come from the changed document.
    const uint32_t before = serializer.GetDataSize();
    ASSERT_GT(before, 0u);
    serializer.EnterOrAddChild("Material");
    serializer.SetValue(kValueText, "Name", "a much longer name than before");
    serializer.LeaveChild();
    EXPECT_NE(serializer.GetDataSize(), before);
    ASSERT_EQ(serializer.Save(folder.File("b.zxml").c_str()), 0);
    const auto result = RunPython(kInflateSavedFile, folder.File("b.zxml"));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, PlainText("a much longer name than before"));
}

TEST(XmlZLibSerializerTest, SavingReportsAFailedWrite) {
    XmlZLibSerializer serializer;
    // Nothing has been built yet, so there is no data to write and Save fails even though the path
    // itself could be written. The same empty state shows as size 0 and a null pointer.
    EXPECT_EQ(serializer.Save("/tmp/never-written.zxml"), -1);
    EXPECT_EQ(serializer.GetDataSize(), 0u);
    EXPECT_EQ(serializer.GetData(), nullptr);
    BuildMaterial(serializer, "stone");
    TempFolder folder;
    EXPECT_EQ(serializer.Save(folder.File("missing/c.zxml").c_str()), -1);
    // The full device takes the open but not the bytes.
    EXPECT_EQ(serializer.Save("/dev/full"), -1);
}

struct DamagedFile {
    const char* what;
    std::vector<uint8_t> bytes;
    // Makes the bytes when the case runs: the table is built at every start of this program, once for
    // each of its tests, and a megabyte made there a byte at a time was half of each start's time.
    std::vector<uint8_t> (*make)() = nullptr;
};

void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.what; }

// Writes both sizes exactly as given, without comparing them to the stream, so a case can state a
// false one. Packed(4, 13, kStream) gives 24 bytes whose header claims 13 packed bytes where 12
// follow.
std::vector<uint8_t> Packed(uint32_t plainSize, uint32_t packedSize, std::vector<uint8_t> stream) {
    std::vector<uint8_t> bytes = {'Z', 'X', 'M', 'L', 0, 0, 0, 0, 0, 0, 0, 0};
    common::StoreU32LE(bytes.data() + 4, plainSize);
    common::StoreU32LE(bytes.data() + 8, packedSize);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

// zlib.compress(b'<a/>')
const std::vector<uint8_t> kStream = {0x78, 0x9c, 0xb3, 0x49, 0xd4, 0xb7, 0x03, 0x00, 0x02, 0xb3, 0x01, 0x0b};

// A zlib header and 1 MiB of seeded junk, claiming the largest plain size deflate allows for it.
std::vector<uint8_t> JunkClaimingAGigabyte() {
    constexpr uint32_t kJunkSize = 1 << 20;
    std::vector<uint8_t> stream = {0x78, 0x9c};
    uint32_t state = 12345;
    // The size counts the two header bytes already in the vector, so the stream ends at exactly 1
    // MiB and the packed size in the header is true. The unsigned state wraps modulo 2^32, which
    // is well defined and gives the same junk on every run.
    while (stream.size() < kJunkSize) {
        state = state * 1103515245u + 12345u;
        stream.push_back(static_cast<uint8_t>(state >> 16));
    }
    // 1048576 * 1032 is 1,082,130,432, which still fits in 32 bits. The claim sits exactly on the
    // ratio limit, not above it, so the ratio alone gives no ground to refuse it.
    return Packed(static_cast<uint32_t>(kJunkSize * 1032ull), kJunkSize, stream);
}

class DamagedFileTest : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedFileTest, IsRefusedBeforeItCostsMemory) {
    const std::vector<uint8_t> bytes = GetParam().make != nullptr ? GetParam().make() : GetParam().bytes;
    // Read after the input is made, so the megabyte of junk is not charged to Open.
    const int64_t peakBefore = PeakResidentKiB();
    XmlZLibSerializer serializer;
    EXPECT_FALSE(serializer.Open(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(serializer.GetChildCount(), 0u);
    // A plain size taken at its word would have cost gigabytes.
    EXPECT_LT(PeakResidentKiB() - peakBefore, 64 * 1024);
}

// kStream packs 4 bytes of text into 12, so Packed(4, 12, kStream) would open, and the rows using
// it change one number: 13 reaches past the end, 3 is less than the text, and 12 * 1032 + 1 =
// 12385 is one more than 12 bytes can inflate to. The last two rows carry packed sizes that match
// their streams, so they have to fail later, in inflating or parsing.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFileTest,
    ::testing::Values(DamagedFile{"ShortHeader", {'Z', 'X', 'M', 'L', 4, 0, 0}},
                      DamagedFile{"PackedSizePastTheEnd", Packed(4, 13, kStream)},
                      DamagedFile{"HugePlainSize", Packed(0xFFFFFFFFu, 12, kStream)},
                      DamagedFile{"PlainSizeBeyondDeflatesRatio", Packed(12 * 1032 + 1, 12, kStream)},
                      DamagedFile{"PlainSizeTooSmall", Packed(3, 12, kStream)},
                      DamagedFile{"JunkClaimingAGigabyte", {}, JunkClaimingAGigabyte},
                      DamagedFile{"NotZlib", Packed(4, 4, {'<', 'a', '/', '>'})},
                      DamagedFile{"InflatesToNoDocument",
                                  Packed(4, 11, {0x78, 0x9c, 0x4b, 0x4c, 0x4a, 0x06, 0x00, 0x02, 0x4d, 0x01, 0x27})}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.what; });

TEST(XmlZLibSerializerTest, APlainSizeAboveTheTextOrAnotherMagicStillOpens) {
    XmlZLibSerializer serializer;
    // The plain size works as an upper bound: 400 exceeds the 4 bytes of text but stays under the
    // 12384 that 12 packed bytes could yield.
    std::vector<uint8_t> bytes = Packed(400, 12, kStream);
    ASSERT_TRUE(serializer.Open(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_TRUE(serializer.HasChild("a"));
    // The magic is not compared.
    std::memcpy(bytes.data(), "QQQQ", 4);
    ASSERT_TRUE(serializer.Open(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_TRUE(serializer.HasChild("a"));
}

}  // namespace
}  // namespace zubo::render
