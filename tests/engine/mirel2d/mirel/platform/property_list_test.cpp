#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/engine/mirel2d/mirel/platform/test_files.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/temp_path.h"

namespace mirel2d {
namespace {

using filetest::ReadWholeFile;
using filetest::RunCommand;

std::string Fixture(const char* name) { return std::string(ZUBO_PLIST_FIXTURE_DIR) + name; }

class PropertyListTest : public ::testing::Test {
protected:
    void TearDown() override { FileUtils::destroyInstance(); }
    FileUtils& files = *FileUtils::getInstance();
};

// Every element kind as Python's plistlib wrote it, with the reader's cuts: reals keep seven
// decimals, integers are read as atoi reads them, the last of two equal keys wins, and a key
// followed by a date or data element gets no entry.
TEST_F(PropertyListTest, ReadsWhatPlistlibWrote) {
    ValueMap map = files.getValueMapFromFile(Fixture("every_kind.plist"));
    EXPECT_EQ(map.at("name").asString(), "hero & <co>");
    EXPECT_EQ(map.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(map.at("count").asInt(), 42);
    EXPECT_EQ(map.at("negative").asInt(), -7);
    EXPECT_EQ(map.at("ratio").getType(), Value::Type::DOUBLE);
    EXPECT_EQ(map.at("ratio").asDouble(), std::atof("0.1234567"));
    EXPECT_EQ(map.at("truncated").asInt(), 3);
    EXPECT_EQ(map.at("on").getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(map.at("on").asBool());
    EXPECT_FALSE(map.at("off").asBool());
    EXPECT_EQ(map.at("repeated").asString(), "second");
    EXPECT_EQ(map.count("when"), 0u);
    EXPECT_EQ(map.count("blob"), 0u);

    const ValueVector& list = map.at("list").asValueVector();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2].asDouble(), 3.5);
    EXPECT_FALSE(list[3].asBool());
    EXPECT_EQ(list[4].asValueMap().at("inner").asString(), "deep");
    ASSERT_EQ(list[5].asValueVector().size(), 2u);
    EXPECT_EQ(list[5].asValueVector()[1].asValueVector().at(0).asInt(), 8);

    const ValueMap& nested = map.at("nested").asValueMap();
    EXPECT_EQ(nested.at("size").asValueMap().at("height").asInt(), 20);
    EXPECT_EQ(nested.at("frames").getType(), Value::Type::VECTOR);
    EXPECT_TRUE(nested.at("frames").asValueVector().empty());
}

TEST_F(PropertyListTest, ReadsAnArrayRoot) {
    ValueVector array = files.getValueVectorFromFile(Fixture("array_root.plist"));
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[0].asString(), "a");
    EXPECT_EQ(array[2].asValueMap().at("k").asString(), "v");
}

// A root of the kind not asked for, or values outside any container, read as nothing.
TEST_F(PropertyListTest, MisplacedValuesAreDropped) {
    EXPECT_TRUE(files.getValueMapFromFile(Fixture("array_root.plist")).empty());
    EXPECT_TRUE(files.getValueVectorFromFile(Fixture("every_kind.plist")).empty());
    const std::string loose = "<plist><string>x</string><integer>1</integer><dict/></plist>";
    EXPECT_TRUE(files.getValueMapFromData(loose.data(), static_cast<int>(loose.size())).empty());
}

// A cut file is a failure with a log line, not an empty success.
TEST_F(PropertyListTest, TruncatedFileFails) {
    std::string text = ReadWholeFile(Fixture("every_kind.plist"));
    zubo::testing::CapturedMirelLog log;
    for (size_t cut : {text.size() / 2, text.size() - 3}) {
        EXPECT_TRUE(files.getValueMapFromData(text.data(), static_cast<int>(cut)).empty()) << cut;
    }
    EXPECT_TRUE(log.Contains("SAXParser"));
}

ValueMap EveryWritableKind() {
    ValueMap inner;
    inner["deep"] = Value(std::string("x < y"));
    ValueVector list{Value(1), Value(2.5), Value(true), Value(inner), Value(ValueVector{Value("n")})};
    ValueMap map;
    map["text"] = Value("hero & co");
    map["count"] = Value(-12);
    map["single"] = Value(1.5f);
    map["double"] = Value(0.25);
    map["yes"] = Value(true);
    map["no"] = Value(false);
    map["list"] = Value(list);
    map["nested"] = Value(inner);
    return map;
}

// What the writer makes is read by plistlib type for type, converted by plistutil, validated as
// XML by xmllint, and read back by our reader.
TEST_F(PropertyListTest, WrittenPlistsReadBackElsewhere) {
    std::string path = zubo::testing::TempPath("written.plist");
    const std::string binary = zubo::testing::TempPath("written.plist.bin");
    ASSERT_TRUE(files.writeToFile(EveryWritableKind(), path));
    EXPECT_TRUE(RunCommand("xmllint --noout " + path));
    EXPECT_TRUE(RunCommand("plistutil -i " + path + " -o " + binary));
    const std::string check =
        "import plistlib,sys\n"
        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
        "assert d=={'text':'hero & co','count':-12,'single':1.5,'double':0.25,'yes':True,'no':False,"
        "'list':[1,2.5,True,{'deep':'x < y'},['n']],'nested':{'deep':'x < y'}},d\n"
        "assert type(d['count']) is int and type(d['single']) is float and type(d['list'][0]) is int\n";
    std::string script = zubo::testing::TempPath("check.py");
    std::ofstream(script) << check;
    EXPECT_TRUE(RunCommand(std::string(ZUBO_SYSTEM_PYTHON3) + " " + script + " " + path));
    EXPECT_TRUE(RunCommand(std::string(ZUBO_SYSTEM_PYTHON3) + " " + script + " " + binary));

    ValueMap back = files.getValueMapFromFile(path);
    EXPECT_EQ(back.at("text").asString(), "hero & co");
    EXPECT_EQ(back.at("list").asValueVector().at(3).asValueMap().at("deep").asString(), "x < y");
    EXPECT_EQ(back.at("single").asDouble(), 1.5);
}

// A value no property list can hold leaves its key without a value, and says so.
TEST_F(PropertyListTest, UnwritableValueLeavesBareKey) {
    std::string path = zubo::testing::TempPath("byte.plist");
    ValueMap map;
    map["b"] = Value(static_cast<unsigned char>(7));
    zubo::testing::CapturedMirelLog log;
    ASSERT_TRUE(files.writeToFile(map, path));
    EXPECT_TRUE(log.Contains("This type cannot appear in property list"));
    std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("<key>b</key>\n    </dict>"), std::string::npos) << text;
    EXPECT_TRUE(RunCommand("xmllint --noout " + path));
}

TEST_F(PropertyListTest, WriteToMissingFolderFails) {
    EXPECT_FALSE(files.writeToFile(ValueMap(), zubo::testing::TempPath("none") + "/x.plist"));
}

}  // namespace
}  // namespace mirel2d
