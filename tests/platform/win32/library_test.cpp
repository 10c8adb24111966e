#include "platform/win32/win32_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/win32_errors.h"
#include "tests/support/temp_path.h"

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
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// A plain name is looked for in the library folder first, then where the dynamic linker looks.
TEST(LibraryTest, ThePlainNameOfALibraryIsLookedForInTheLibraryFolderFirst) {
    const zubo::testing::ScratchFolder scratch("win32-library");
    // Any shared object with an entry of its own serves: the live-streaming library's fake.
    std::filesystem::copy_file(FAKE_QLIPC_FULL_FOLDER "/qlipc.so", scratch.Path() / "Extra.so");
    EXPECT_EQ(LoadLibraryA("Extra.dll"), nullptr);
    ASSERT_EQ(SetDllDirectoryA(scratch.Path().c_str()), 1);
    const HMODULE library = LoadLibraryA("Extra.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(GetProcAddress(library, "IPCGetVersion"), nullptr);
    EXPECT_EQ(GetProcAddress(library, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    FreeLibrary(library);
    const HMODULE system = LoadLibraryA("libm.so.6");
    EXPECT_NE(system, nullptr) << "names the folder does not hold are still found";
    FreeLibrary(system);
    SetDllDirectoryA(nullptr);
    EXPECT_EQ(LoadLibraryA("Extra.dll"), nullptr);
}

}  // namespace
}  // namespace winapi
