#include "engine/client/zubo_plugin.h"

#include <gtest/gtest.h>

#include "engine/client/win32_app.h"
#include "engine/zbwin32/app_desc.h"
#include "platform/win32/win32_constants.h"

namespace zubo::client {
namespace {

TEST(ZuboPluginTest, ThePreCreateHookMakesTheApplicationObject) {
    ZuboPlugin plugin;
    EXPECT_STREQ(plugin.GetName(), "Zubo");
    EXPECT_EQ(plugin.App(), nullptr);
    const win32::AppDesc desc = win32::MakeAppDesc(nullptr, nullptr, "--Restart x", 5, 1280, 1024, false);
    winapi::WNDCLASSEXA windowClass{};
    winapi::DWORD style = 0x86CA0000;
    winapi::RECT rect{1, 2, 3, 4};
    plugin.OnPreCreate(desc, &windowClass, &style, &rect);
    ASSERT_NE(plugin.App(), nullptr);
    EXPECT_EQ(plugin.App()->GetArgs(), (std::vector<std::string>{"--Restart", "x"}));
    EXPECT_EQ(style, 0x86CA0000u) << "the host's style stays";
    EXPECT_EQ(rect.right, 3);
    EXPECT_FALSE(plugin.WndProc(desc, nullptr, winapi::WM_CREATE, 0, 0));
}

}  // namespace
}  // namespace zubo::client
