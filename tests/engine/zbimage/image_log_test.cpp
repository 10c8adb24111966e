/*
 * Checks that formatted log messages reach the installed RecordingSink, errors apart from levelled
 * lines, that messages are dropped when no sink is installed, and that long ones are cut.
 */
#include "engine/zbimage/image_log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/zbimage/converter_astc.h"
#include "test_images.h"

namespace zubo::image {
namespace {

TEST(ImageLogTest, MessagesReachTheInstalledSink) {
    testing::RecordingSink sink;
    ImageLogError("bad %s %d", "block", 7);
    ImageLog(3, "level %c", 'x');
    EXPECT_EQ(sink.errors, (std::vector<std::string>{"bad block 7"}));
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"3:level x"}));
}

TEST(ImageLogTest, WithoutASinkNothingHappens) {
    // This holds only if the sinks of earlier tests are gone once those tests end.
    ASSERT_EQ(GetImageLogSink(), nullptr);
    ImageLogError("%s", "dropped");
    ImageLog(0, "%s", "dropped");
}

TEST(ImageLogTest, LongMessagesAreCut) {
    testing::RecordingSink sink;
    const std::string text(3000, 'y');
    ImageLogError("%s", text.c_str());
    ASSERT_EQ(sink.errors.size(), 1u);
    // Of the 3000 characters the first 1023 arrive, as one message and not as several pieces.
    EXPECT_EQ(sink.errors[0], std::string(1023, 'y'));
}

TEST(ImageLogTest, AstcInternalErrorNamesThePlace) {
    testing::RecordingSink sink;
    ASTCInternalError("decode.cpp", 42);
    EXPECT_EQ(sink.errors, (std::vector<std::string>{"ASTC Internal error: File=decode.cpp Line=42\n"}));
}

}  // namespace
}  // namespace zubo::image
