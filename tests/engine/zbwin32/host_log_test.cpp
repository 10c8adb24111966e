/*
 * Checks that the host log passes formatted lines to a sink only while one is set, and that UTF-8
 * text turns into UTF-16. Lines logged before or after are dropped, and a 2000 character line
 * arrives as 1023.
 */
#include "engine/zbwin32/host_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbwin32/host_text.h"
#include "tests/engine/zbwin32/recording_host_log_sink.h"

namespace zubo::win32 {
namespace {

TEST(HostLogTest, LinesReachTheSinkCutAt1024Bytes) {
    RecordingHostLogSink sink;
    HostLog("dropped %d", 1);
    SetHostLogSink(&sink);
    HostLog("Failed to register plugin %s", "Zubo");
    HostLog("%s", std::string(2000, 'x').c_str());
    SetHostLogSink(nullptr);
    HostLog("dropped again");
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0], "Failed to register plugin Zubo");
    EXPECT_EQ(sink.lines[1], std::string(1023, 'x'));
}

TEST(HostTextTest, Utf8ToWide) {
    std::u16string wide = u"kept";
    EXPECT_TRUE(Utf8ToWide("", wide));
    EXPECT_EQ(wide, u"");
    // Sequences of one, three and four bytes; the last becomes a surrogate pair.
    EXPECT_TRUE(Utf8ToWide("a\xE4\xBD\xA0\xF0\x9F\x98\x80", wide));
    EXPECT_EQ(wide, u"a\u4F60\U0001F600");
}

}  // namespace
}  // namespace zubo::win32
