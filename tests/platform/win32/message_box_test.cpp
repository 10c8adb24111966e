#include "platform/win32/win32_message_box.h"

#include <gtest/gtest.h>

#include "platform/win32/win32_constants.h"

namespace winapi {
namespace {

TEST(MessageBoxTest, TheHookSeesUtf8TextsAndAnswers) {
    MessageBoxRequest seen{};
    SetMessageBoxHook([&](const MessageBoxRequest& request) {
        seen = request;
        return IDYES;
    });
    EXPECT_EQ(MessageBoxA(nullptr, "\xC4\xE3\xBA\xC3", "\xB4\xED\xCE\xF3", MB_YESNO | MB_ICONSTOP), IDYES);
    EXPECT_EQ(seen.text, "\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(seen.caption, "\xE9\x94\x99\xE8\xAF\xAF");  // 错误
    EXPECT_EQ(seen.type, MB_YESNO | MB_ICONSTOP);
    EXPECT_EQ(MessageBoxW(nullptr, u"wide \u4F60", u"caption", MB_OK), IDYES);
    EXPECT_EQ(seen.text, "wide \xE4\xBD\xA0");
    SetMessageBoxHook(nullptr);
}

}  // namespace
}  // namespace winapi
