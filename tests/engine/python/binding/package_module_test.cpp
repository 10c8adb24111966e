// The package module over the file system's readers and writers; index checks against Debian's
// libmurmurhash.
#include <Python.h>
#include <gtest/gtest.h>
#include <murmurhash.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/filesystem/ppk_format.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// The index check's trailer as libmurmurhash computes it.
std::string WithTrailer(const std::string& body) {
    uint32_t hash = 0;
    // The hash covers the body alone, before the trailer is added. The seed has to equal the one
    // the module uses, or the cases expected to be valid would fail.
    lmmh_x86_32(body.data(), static_cast<unsigned int>(body.size()), 0x9747b28c, &hash);
    std::string out = body;
    // Appends the hash lowest byte first: 0x11223344 goes out as 44 33 22 11. The cast keeps just
    // the low eight bits of each shift.
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>(hash >> (8 * i));
    }
    return out;
}

// Writes a Python string literal with each byte as a hex escape, so zero bytes, quotes and
// backslashes survive being pasted into source. The two bytes a and ' become '\x61\x27'.
std::string PyBytes(const std::string& bytes) {
    std::string out = "'";
    // Unsigned matters: a negative char would be widened with its sign and print more than two
    // digits.
    for (unsigned char c : bytes) {
        // Room for the backslash, the x, two digits and the terminator.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        out += escaped;
    }
    return out + "'";
}

class PackageModuleTest : public ::testing::Test {
protected:
    PackageModuleTest() {
        // A writable array is needed because mkdtemp replaces the X characters in place; the
        // assignment then copies the result into the member.
        char pattern[] = "/tmp/zubo_package_XXXXXX";
        folder = mkdtemp(pattern);
        EXPECT_TRUE(harness.Start());
        // Runs after Start because it needs the interpreter. The search path is one
        // colon-separated string, split before it is added, and `folder` stays defined in __main__
        // for the scripts of each test.
        EXPECT_TRUE(Exec("import sys\nsys.path.extend('" + std::string(Py_GetPath()) +
                         "'.split(':'))\n"
                         "import package, struct\nfolder = '" +
                         folder + "'"));
    }
    ~PackageModuleTest() override {
        // The interpreter goes down before the folder its scripts worked in is deleted. The
        // error-code overload keeps a failed removal from throwing out of the destructor.
        harness.Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string folder;
    HostHarness harness;
};

TEST_F(PackageModuleTest, IndexBlocksCarryTheMurmurHashOfTheirBody) {
    // Covers data shorter than a four-byte trailer, an empty body with its proper trailer, an
    // ordinary body, the same body with its first letter changed, and an empty body with a zero
    // trailer. The last one fails because the hash of nothing under this seed is not zero.
    const struct {
        std::string data;
        const char* valid;
    } cases[] = {
        {"abc", "False"},
        {WithTrailer(""), "True"},
        {WithTrailer("index records"), "True"},
        {WithTrailer("index records").replace(0, 1, "I"), "False"},
        {std::string("\0\0\0\0", 4), "False"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval("package.verify_index(" + PyBytes(c.data) + ")"), c.valid) << PyBytes(c.data);
    }
}

TEST_F(PackageModuleTest, SmallFunctionsReadAndPrintIds) {
    // Bytes 01 02 03 84 form 0x84030201, which is negative as a signed 32-bit number: 2214789633 -
    // 4294967296 = -2080177663. A fifth byte is ignored, three are too few, and an embedded zero
    // byte is refused while the argument is parsed. Ids print in memory order, so 0x12345678 gives
    // 78563412. The signature is requested twice to show that repeated calls agree.
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"package.le32_to_cpu('\\x01\\x02\\x03\\x84')", "-2080177663"},
        {"package.le32_to_cpu('\\x01\\x02\\x03\\x84\\x05')", "-2080177663"},
        {"package.le32_to_cpu('abc')", "<error: exceptions.ValueError: le32_to_cpu: 4 bytes are needed>"},
        {"package.le32_to_cpu('\\x01\\x00\\x03\\x84')",
         "<error: exceptions.TypeError: argument 1 must be string without null bytes, not str>"},
        {"package.string_id_to_str(0x12345678)", "'78563412'"},
        {"package.string_id_to_str(-1)", "'ffffffff'"},
        {"package.patch_package_signature() == package.patch_package_signature() == struct.unpack('<i', "
         "'ZIDO')[0]",
         "True"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    }
}

TEST_F(PackageModuleTest, ConstructorsNameTheirFailures) {
    // More than 300 characters, so an error message built in a short buffer would lose its end.
    // Split into two components because a single file name of that length exceeds the usual limit
    // of 255.
    const std::string longPath = folder + "/" + std::string(150, 'd') + "/" + std::string(150, 'e');
    // Creates just the first component; the second is the name of the file.
    std::filesystem::create_directories(folder + "/" + std::string(150, 'd'));
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // constructor opens it. The scripts pass the path without .zpk, as the readers add the
    // extension.
    std::ofstream(longPath + ".zpk") << "not a package";
    // The 28-character argument is as long as one index record of seven 4-byte integers. Supplying
    // an index moves the failure from LoadHeader to LoadWithIndices, which the message shows.
    const struct {
        std::string expression;
        std::string result;
    } cases[] = {
        {"package.zpkpackage()", "<error: exceptions.TypeError: Invalid arg: need zpk file path!>"},
        {"package.zpkpackage('" + longPath + "')",
         "<error: exceptions.TypeError: LoadHeader: Invalid zpk file " + longPath + "!>"},
        {"package.zpkpackage('" + longPath + "', False, 'x' * 28)",
         "<error: exceptions.TypeError: LoadWithIndices: Invalid zpk file " + longPath + "!>"},
        {"package.patchpackage()", "<error: exceptions.TypeError: Invalid arg: need patch package file path!>"},
        {"package.patchpackage(folder + '/none')",
         "<error: exceptions.TypeError: Invalid patch package file " + folder + "/none!>"},
        {"package.zbzpk(folder + '/none')", "<error: exceptions.TypeError: Invalid zpk file " + folder + "/none!>"},
        // A file that is no package raises nothing and holds no entries.
        {"[package.zbzpk('" + longPath + "').get_file('a'), package.zbzpk('" + longPath + "').get_indice_vector()]",
         "[None, []]"},
        {"repr(package.zpkwriter()), str(package.zpkrawwriter())", "('valid', 'valid')"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    }
}

// Two stored entries written by zpkwriter, read back by both readers and rebuilt by zpkrawwriter.
TEST_F(PackageModuleTest, WrittenPackagesReadBackAndRebuild) {
    // Opens the writer for two entries and sets the version that is read back from the header
    // further down.
    ASSERT_TRUE(Exec(R"(
w = package.zpkwriter()
assert w.open(folder + '/new.zpk', 2)
w.set_version(7, 8, 0)
)"));
    // Entry ids are the hashes of the names a/x.txt and b.txt (libmurmurhash, seed 0x9747b28c).
    uint32_t ids[2];
    uint32_t hashes[2];
    // The first name is hashed with a backslash, while the scripts ask for a/x.txt with a forward
    // slash. The lookups succeed only if the module converts the separator before hashing.
    const std::string names[2] = {"a\\x.txt", "b.txt"};
    // Ten and seven bytes long; these lengths are the sizes expected below.
    const std::string contents[2] = {"first file", "second!"};
    for (int i = 0; i < 2; ++i) {
        lmmh_x86_32(names[i].data(), static_cast<unsigned int>(names[i].size()), 0x9747b28c, &ids[i]);
        // Hashes the content, not the name. The data is stored uncompressed, so this is passed as
        // the hash of the compressed bytes.
        lmmh_x86_32(contents[i].data(), static_cast<unsigned int>(contents[i].size()), 0x9747b28c, &hashes[i]);
    }
    // Adds the entries in ascending id order, whichever name hashes lower. The compressed and
    // uncompressed sizes are equal, and the uncompressed hash is just the marker 21 or 22, so it
    // can be recognised on reading. The index info is taken before flush, which shows that it does
    // not depend on the file being finished.
    ASSERT_TRUE(Exec("ids = [" + std::to_string(ids[0]) + ", " + std::to_string(ids[1]) + "]\nhashes = [" +
                     std::to_string(hashes[0]) + ", " + std::to_string(hashes[1]) + "]\n" + R"(
contents = ['first file', 'second!']
for i in sorted(range(2), key=lambda i: ids[i]):
    assert w.add(ids[i], contents[i], len(contents[i]), len(contents[i]), hashes[i], 21 + i, 0)
# sizes that disagree with the data are refused
refused = w.add(5, 'abc', 4, 3, 0, 0, 0)
info = w.get_info_from_index('a/x.txt')
assert w.flush()
)"));
    EXPECT_EQ(Eval("refused"), "False");
    // Claiming 4 bytes for the 3 of 'abc' must leave exactly one log line, besides the False
    // result.
    EXPECT_EQ(harness.log.Count("zpkwriter: compress size 4 of file 5 is not its data's 3 bytes"), 1u);
    // Position 1 of the info holds the compressed size, 10 for 'first file'.
    EXPECT_EQ(Eval("info[1]"), "10");

    // Needs the flush above to have completed the file.
    ASSERT_TRUE(Exec("p = package.zpkpackage(folder + '/new')"));
    EXPECT_EQ(Eval("p.get_file('a/x.txt'), p.get_file('b.txt'), p.get_raw_file('b.txt')"),
              "('first file', 'second!', 'second!')");
    // An unknown name and a call with no name both give None, not an exception.
    EXPECT_EQ(Eval("p.get_file('missing'), p.get_raw_file('missing'), p.get_file()"), "(None, None, None)");
    // Sorting makes the check independent of index order; as ids all compare True, the size
    // decides and 7 comes before 10. Subtracting 20 turns the markers 22 and 21 into 2 and 1.
    EXPECT_EQ(Eval("sorted((e['id'] in ids, e['compress_size'], e['uncompress_size'], e['compress_hash'] in hashes, "
                   "e['uncompress_hash'] - 20, e['reserved']) for e in p.get_all_indices())"),
              "[(True, 7, 7, True, 2, 0), (True, 10, 10, True, 1, 0)]");

    ASSERT_TRUE(Exec("z = package.zbzpk(folder + '/new')"));
    const std::string id0 = std::to_string(ids[0]);
    EXPECT_EQ(Eval("z.get_file('a/x.txt'), z.get_raw_file('b.txt'), z.get_file()"), "('first file', 'second!', None)");
    // Id 5 belongs to the refused entry, so None also shows that it never reached the package.
    EXPECT_EQ(Eval("z.get_raw_file_by_id(" + id0 + "), z.load_file_by_indice(" + id0 + "), z.get_raw_file_by_id(5)"),
              "('first file', 'first file', None)");
    EXPECT_EQ(Eval("z.get_header_version(), sorted(z.get_indice_vector()) == sorted(ids)"), "([7, 8, 0], True)");
    // The slice skips the first element, the offset, which this test does not fix in advance.
    EXPECT_EQ(Eval("z.get_file_index_info_by_id(" + id0 +
                   ")[1:] == [10, 10, hashes[0], 21, 0], "
                   "z.get_file_index_info_by_id(5)"),
              "(True, None)");

    // The rebuild takes the index records of the package and the raw entries.
    ASSERT_TRUE(Exec(R"(
index = ''.join(struct.pack('<7I', *[e[k] for k in ('id', 'offset', 'compress_size', 'uncompress_size',
        'compress_hash', 'uncompress_hash', 'reserved')]) for e in p.get_all_indices())
r = package.zpkrawwriter()
assert r.open(folder + '/rebuilt.zpk', index)
assert r.add('b.txt', 'second!')
assert r.add_with_org_offset('a/x.txt', 'first file')
rinfo = r.get_info_from_index('b.txt'), r.get_info_from_index('nothing')
assert r.flush()
q = package.zpkpackage(folder + '/rebuilt')
)"));
    // The rebuilt file has to return the same contents although its index came from the script as
    // packed records. The second info field is 7, the size of 'second!', and a name outside the
    // index gives None.
    EXPECT_EQ(Eval("q.get_file('a/x.txt'), q.get_file('b.txt'), rinfo[0][1], rinfo[1]"),
              "('first file', 'second!', 7, None)");
    // Opens the first package again with the index supplied by the caller, which must locate the
    // same data.
    EXPECT_EQ(Eval("package.zpkpackage(folder + '/new', False, index).get_file('b.txt')"), "'second!'");
}

TEST_F(PackageModuleTest, AnEmptyPackageHasNoIndices) {
    // Zero entries must still flush to a file that the reader accepts, giving an empty list and
    // not an error.
    ASSERT_TRUE(Exec("w = package.zpkwriter()\nassert w.open(folder + '/empty.zpk', 0)\nassert w.flush()"));
    EXPECT_EQ(Eval("package.zpkpackage(folder + '/empty').get_all_indices()"), "[]");
}

TEST_F(PackageModuleTest, PatchPackagesListTheirDataFiles) {
    std::vector<uint8_t> bytes;
    // The main file lists the data files by record number, so both numbers must match the files
    // written below.
    ASSERT_TRUE(filesystem::ppk::WriteMainFile({0x11, 0x22}, bytes));
    // Binary mode and an explicit length keep zero bytes intact, and the temporary stream is
    // closed before the package is opened.
    std::ofstream(folder + "/p.ppk", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Both data files hold a.txt: three bytes in the first, four in the second. Only the first
    // holds b.txt.
    const std::vector<std::vector<filesystem::ppk::Member>> members = {{{"a.txt", {'o', 'l', 'd'}}, {"b.txt", {'b'}}},
                                                                       {{"a.txt", {'n', 'e', 'w', '!'}}}};
    const uint32_t records[2] = {0x11, 0x22};
    for (int i = 0; i < 2; ++i) {
        // The same buffer serves each file in turn, so it must be written out before the next
        // pass.
        ASSERT_TRUE(filesystem::ppk::WriteDataFile(members[i], bytes));
        std::ofstream(folder + "/" + filesystem::ppk::DataFileName(records[i]), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ASSERT_TRUE(Exec("pp = package.patchpackage(folder + '/p')"));
    // File names are the record number in hex, lowest byte first: 0x11 becomes 11000000.
    // Separators are normalised before comparing.
    EXPECT_EQ(Eval("[n.replace('\\\\', '/') == folder + '/' + f for n, f in zip(pp.get_sub_file_names(), "
                   "['11000000', '22000000'])]"),
              "[True, True]");
    // One descriptor per data file; the main file adds none to this list.
    EXPECT_EQ(Eval("len(pp.get_sub_file_fds()), pp.get_real_size() <= pp.get_total_size()"), "(2, True)");
    // Three stored members give two entries, because the later a.txt replaces the earlier one:
    // sizes 1 and 4 remain, and the 3 bytes of 'old' are gone. Each entry must refer to one of the
    // listed descriptors.
    EXPECT_EQ(Eval("sorted((e['orig_size'], e['fd'] in pp.get_sub_file_fds()) for e in pp.get_all_indices())"),
              "[(1, True), (4, True)]");
}

}  // namespace
}  // namespace zubo::python::testing
