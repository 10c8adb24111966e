/*
 * Drives the singleton settings store through its public calls and checks both what the getters
 * answer and what the XML file on disk holds. The fixture gives each test a recreated file, and a
 * test may overwrite that file between calls, because the getters answer from the new content
 * without a reload. Written files are compared as raw text, and some are also handed to xmllint
 * and Python's XML parser, so that well-formedness is not judged by the store's own reader.
 */
#include "engine/mirel2d/mirel/platform/user_default.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/engine/mirel2d/mirel/platform/test_files.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/temp_path.h"

namespace mirel2d {
namespace {

using filetest::ReadWholeFile;
using filetest::RunCommand;

// The file lives in a writable folder of this test; the path is fixed at the first use in the
// process, so every test of this program shares one folder and starts from a removed file.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda runs once per process, at the first SetUp; later tests reuse the same folder,
        // which matches the path the store has already fixed.
        static const std::string folder = [] {
            std::string path = zubo::testing::TempPath("settings") + "/";
            std::filesystem::create_directories(path);
            return path;
        }();
        FileUtils::getInstance()->setWritablePath(folder);
        UserDefault* existing = UserDefault::getInstance();
        ASSERT_NE(existing, nullptr);
        std::filesystem::remove(UserDefault::getXMLFilePath());
        // The instance already exists here, so this second call is what brings the removed file
        // back: FreshFile expects it on disk straight after SetUp.
        settings = UserDefault::getInstance();
        ASSERT_NE(settings, nullptr);
        path = UserDefault::getXMLFilePath();
    }
    void TearDown() override {
        // Both singletons are dropped, so the next SetUp has to set the writable path again before
        // it asks for the store.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next getter runs. Binary mode keeps the bytes exactly as given.
    void WriteFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    UserDefault* settings = nullptr;
    std::string path;
};

// A fresh file is a declaration and an empty root, as xmllint and Python's ElementTree see it.
TEST_F(UserDefaultTest, FreshFile) {
    EXPECT_TRUE(UserDefault::isXMLFileExist());
    // "UserDefault.xml" is 15 characters long, so this compares the file name without the folder.
    EXPECT_EQ(path.substr(path.size() - 15), "UserDefault.xml");
    // Searching backwards from position 0 can match only at the very start, so the answer 0 means
    // that the file begins with the declaration.
    EXPECT_EQ(ReadWholeFile(path).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_TRUE(RunCommand("xmllint --noout " + path));
    EXPECT_TRUE(RunCommand(std::string(ZUBO_SYSTEM_PYTHON3) +
                           " -c \"import sys,xml.etree.ElementTree as E;r=E.parse(sys.argv[1]).getroot();"
                           "assert r.tag=='userDefaultRoot' and len(r)==0 and not (r.text or '').strip()\" " +
                           path));
}

TEST_F(UserDefaultTest, StoresAndReadsBack) {
    settings->setBoolForKey("on", true);
    settings->setIntegerForKey("count", -42);
    settings->setDoubleForKey("ratio", 0.1234567);
    settings->setFloatForKey("half", 0.5f);
    settings->setDoubleForKey("huge", 1e300);
    settings->setStringForKey("name", "a & <b>");
    // A second write to a key replaces the text of its element in place: the Python check below
    // still finds count between on and ratio, now holding 7.
    settings->setIntegerForKey("count", 7);
    EXPECT_TRUE(settings->getBoolForKey("on"));
    EXPECT_EQ(settings->getIntegerForKey("count"), 7);
    // Doubles pass through text with six decimals, so 0.1234567 comes back as 0.123457, while 0.5
    // survives unchanged.
    EXPECT_EQ(settings->getDoubleForKey("ratio"), 0.123457);
    EXPECT_EQ(settings->getFloatForKey("half"), 0.5f);
    EXPECT_EQ(settings->getStringForKey("name"), "a & <b>");
    EXPECT_EQ(settings->getStringForKey("missing", "fallback"), "fallback");
    // A null key is answered with the caller's default.
    EXPECT_EQ(settings->getIntegerForKey(nullptr, 5), 5);
    std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("<ratio>0.123457</ratio>"), std::string::npos) << text;
    EXPECT_NE(text.find("<count>7</count>"), std::string::npos) << text;
    // Written whole, every digit of the double, as "%f" makes it.
    size_t huge = text.find("<huge>") + 6;
    std::string whole = text.substr(huge, text.find("</huge>") - huge);
    // 1e300 has 301 digits before the point; the point and six decimals add 7 more.
    EXPECT_EQ(whole.size(), 301u + 7u);
    EXPECT_EQ(whole.find_first_not_of("0123456789."), std::string::npos);
    EXPECT_EQ(std::strtod(whole.c_str(), nullptr), 1e300);
    const char* check =
        " -c \"import sys,xml.etree.ElementTree as E;r=E.parse(sys.argv[1]).getroot();"
        "assert [(e.tag,e.text) for e in r][:3]==[('on','true'),('count','7'),('ratio','0.123457')]\" ";
    EXPECT_TRUE(RunCommand(std::string(ZUBO_SYSTEM_PYTHON3) + check + path));
}

// Texts written by hand read as the conversions read them.
TEST_F(UserDefaultTest, ReadsHandWrittenTexts) {
    WriteFile(
        "<?xml version=\"1.0\"?><userDefaultRoot><upper>TRUE</upper><one>1</one><mixed>12abc</mixed>"
        "<twice>first</twice><twice>second</twice><empty></empty><real>2.5x</real></userDefaultRoot>");
    // Only the exact text "true" reads as true. A present element also beats the default, so TRUE
    // and 1 both give false although the caller passed true.
    EXPECT_FALSE(settings->getBoolForKey("upper", true));
    EXPECT_FALSE(settings->getBoolForKey("one", true));
    // Conversion stops at the first character that does not fit: 12abc gives 12 and, below, 2.5x
    // gives 2.5.
    EXPECT_EQ(settings->getIntegerForKey("mixed"), 12);
    EXPECT_EQ(settings->getStringForKey("twice"), "first");
    // An element without text counts as missing, so the default 9 is returned and not 0.
    EXPECT_EQ(settings->getIntegerForKey("empty", 9), 9);
    EXPECT_EQ(settings->getDoubleForKey("real"), 2.5);
    // With duplicate elements, the first one is both read and written; the second stays in the
    // file untouched, as the last check shows.
    settings->setStringForKey("twice", "changed");
    settings->setStringForKey("empty", "filled");
    EXPECT_EQ(settings->getStringForKey("twice"), "changed");
    EXPECT_EQ(settings->getStringForKey("empty"), "filled");
    EXPECT_NE(ReadWholeFile(path).find("<twice>second</twice>"), std::string::npos);
}

// A key that cannot name an element is refused, and the other settings stay readable.
TEST_F(UserDefaultTest, RefusesKeysThatAreNotNames) {
    settings->setIntegerForKey("kept", 3);
    zubo::testing::CapturedMirelLog log;
    // One key for each way to fail as an element name: a leading digit, a space, a markup
    // character, no characters, a leading hyphen.
    for (const char* key : {"1st", "two words", "a<b", "", "-x"}) {
        settings->setIntegerForKey(key, 1);
        EXPECT_EQ(settings->getIntegerForKey(key, -1), -1) << key;
    }
    // Ten calls with bad keys give five lines, so each set and get pair logs once.
    EXPECT_EQ(log.Count("UserDefault: refused the key"), 5u);
    EXPECT_EQ(settings->getIntegerForKey("kept"), 3);
    EXPECT_TRUE(RunCommand("xmllint --noout " + path));
    // Dots, hyphens and digits are accepted after the first character, and an underscore may start
    // a name.
    settings->setIntegerForKey("_ok.name-2", 4);
    EXPECT_EQ(settings->getIntegerForKey("_ok.name-2"), 4);
}

TEST_F(UserDefaultTest, UnreadableFilesGiveDefaults) {
    zubo::testing::CapturedMirelLog log;
    WriteFile("");
    EXPECT_EQ(settings->getIntegerForKey("k", 8), 8);
    EXPECT_TRUE(log.Contains("can not read xml file"));
    // This text differs from the empty file in that it can be parsed but has no root element,
    // hence the other log line.
    WriteFile("<!-- nothing -->");
    EXPECT_EQ(settings->getIntegerForKey("k", 8), 8);
    EXPECT_TRUE(log.Contains("read root node error"));
    settings->setIntegerForKey("k", 1);
    // Without a root there is nowhere to put the value, so the setter leaves the file byte for
    // byte as it was.
    EXPECT_EQ(ReadWholeFile(path), "<!-- nothing -->");
}

}  // namespace
}  // namespace mirel2d
