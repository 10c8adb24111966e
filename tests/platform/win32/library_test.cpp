#include "platform/win32/win32_library.h"

#include <gtest/gtest.h>

#include <string>

namespace winapi {
namespace {

TEST(LibraryTest, WindowsNamesBecomeSharedObjectNames) {
    const struct {
        const char* name;
        const char* expected;
    } kCases[] = {
        {"TmPluvexZpay.dll", "TmPluvexZpay.so"},
        {"plugins\\Extra.DLL", "plugins/Extra.so"},
        {"libm.so.6", "libm.so.6"},
        {"dll", "dll"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(SharedObjectName(c.name), c.expected) << c.name;
    }
    EXPECT_EQ(SharedObjectName(nullptr), "");
}

TEST(LibraryTest, LoadsALibraryAndFindsItsEntries) {
    const HMODULE library = LoadLibraryA("libm.so.6");
    ASSERT_NE(library, nullptr);
    const auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(library, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(library, "NoSuchEntryAnywhere"), nullptr);
    EXPECT_EQ(FreeLibrary(library), 1);
}

TEST(LibraryTest, AMissingLibraryGivesNullAndNothingElse) {
    EXPECT_EQ(LoadLibraryA("TmPluvexZpay.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "getPluvexInstance"), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), 0);
}

}  // namespace
}  // namespace winapi
