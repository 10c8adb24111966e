/*
 * Checks registry reads against a key file on disk, and environment lookups against variables the
 * test sets. RegistryTest points XDG_CONFIG_HOME at a scratch folder and writes one key file below
 * it, so the Software\Maker\Game key the tests open has known contents. KeptVariable guards such
 * changes: it must be built before the first setenv of its variable, and its destructor puts the
 * old state back. The environment test needs no key file and uses the same guard for
 * XDG_CONFIG_HOME and HOME.
 */
#include "platform/win32/win32_registry.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/win32_environment.h"
#include "platform/win32/win32_errors.h"
#include "tests/support/temp_path.h"

namespace winapi {
namespace {

// The suite shares its process with others: a variable a test changes gets its value back.
class KeptVariable {
public:
    explicit KeptVariable(const char* name) : name(name) {
        // getenv points into the environment, which a later setenv may change, so the text is
        // copied. The flag tells an unset variable from one set to an empty text.
        const char* value = std::getenv(name);
        had = value != nullptr;
        kept = had ? value : "";
    }
    ~KeptVariable() {
        if (had) {
            setenv(name, kept.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Borrowed, not copied: the destructor reads it again, so the text must outlive this object,
    // as the string literals used here do.
    const char* name;
    bool had = false;
    std::string kept;
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", scratch.Path().c_str(), 1);
        const std::filesystem::path folder =
            scratch.Path() / "zubo-registry" / "HKEY_CURRENT_USER" / "Software" / "Maker";
        std::filesystem::create_directories(folder);
        // The lines cover the parser's edges: a carriage return that must not end up in the value,
        // a nameless default value, a hexadecimal number, and a text that itself holds '=' and
        // ':', so splitting has to stop after the name and the type.
        std::ofstream(folder / "Game.key", std::ios::binary) << "# a comment\n"
                                                                "Path=REG_SZ:C:\\Games\\Zubo\r\n"
                                                                "=REG_SZ:default value\n"
                                                                "Count=REG_DWORD:0x10\n"
                                                                "Expand=REG_EXPAND_SZ:%HOME%\\x\n"
                                                                "Broken=REG_DWORD:twelve\n"
                                                                "NoType=plain\n"
                                                                "Equals=REG_SZ:a=b:c\n";
    }

    // Members are built before SetUp runs, so this holds the value from before the fixture's
    // setenv.
    KeptVariable configHome{"XDG_CONFIG_HOME"};
    zubo::testing::ScratchFolder scratch{"win32-registry"};
};

TEST_F(RegistryTest, ValuesReadAsTheirTypesWithTheTextsZero) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Maker\\Game", 0, KEY_READ, &key), 0);
    // Sizes count the terminating zero: C:\Games\Zubo has 13 characters and gives 14 bytes. The
    // number 0x10 is stored low byte first, as 10 00 00 00. An empty name and a null name both
    // mean the default value.
    const struct {
        const char* name;
        DWORD type;
        std::string data;
    } kCases[] = {
        {"Path", REG_SZ, std::string("C:\\Games\\Zubo", 14)}, {"path", REG_SZ, std::string("C:\\Games\\Zubo", 14)},
        {"", REG_SZ, std::string("default value", 14)},       {nullptr, REG_SZ, std::string("default value", 14)},
        {"Count", REG_DWORD, std::string("\x10\0\0\0", 4)},   {"Expand", REG_EXPAND_SZ, std::string("%HOME%\\x", 9)},
        {"Equals", REG_SZ, std::string("a=b:c", 6)},
    };
    for (const auto& c : kCases) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        // Without a data buffer the call succeeds and reports the size needed.
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, nullptr, &size), 0);
        EXPECT_EQ(size, c.data.size());
        BYTE data[64] = {};
        size = sizeof(data);
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, data, &size), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), c.data);
    }
    BYTE small[4] = {};
    DWORD size = sizeof(small);
    EXPECT_EQ(RegQueryValueExA(key, "Path", nullptr, nullptr, small, &size), static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(small[0], 0) << "nothing is copied into a buffer that is too small";
    // A number that does not parse, a line without a type and an absent name all get the same
    // answer.
    for (const char* missing : {"Broken", "NoType", "Other"}) {
        EXPECT_EQ(RegQueryValueExA(key, missing, nullptr, nullptr, nullptr, &size),
                  static_cast<LONG>(ERROR_FILE_NOT_FOUND))
            << missing;
    }
    EXPECT_EQ(RegCloseKey(key), 0);
}

TEST_F(RegistryTest, KeysOutsideTheStoreAreNotFound) {
    // Not null at first, so the first failed open has to clear it.
    HKEY key = reinterpret_cast<HKEY>(1);
    // The second name would reach the real key file if ".." were followed, and the last one would
    // climb out of the root key and back in.
    for (const char* name : {"Software\\Maker\\Other", "Software\\..\\Software\\Maker\\Game", "Software\\\\Maker\\Game",
                             "", "..\\HKEY_CURRENT_USER\\Software\\Maker\\Game"}) {
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, name, 0, KEY_READ, &key), static_cast<LONG>(ERROR_FILE_NOT_FOUND))
            << name;
        EXPECT_EQ(key, nullptr);
    }
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Maker\\Game", 0, KEY_READ, &key),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegistryKeyFile(HKEY_CURRENT_USER, "Software\\Maker\\Game"),
              scratch.Path().string() + "/zubo-registry/HKEY_CURRENT_USER/Software/Maker/Game.key");
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), static_cast<LONG>(ERROR_INVALID_HANDLE));
}

TEST(EnvironmentTest, ApplicationDataIsTheConfigurationFolder) {
    const KeptVariable configHome("XDG_CONFIG_HOME");
    const KeptVariable home("HOME");
    setenv("XDG_CONFIG_HOME", "/config/home", 1);
    char buffer[64] = {};
    EXPECT_EQ(GetEnvironmentVariableA("APPDATA", buffer, sizeof(buffer)), 12u);
    EXPECT_STREQ(buffer, "/config/home");
    // The folder has 12 characters, so 12 bytes lack room for the zero. Success returns the length
    // without the zero, failure the size with it.
    EXPECT_EQ(GetEnvironmentVariableA("APPDATA", buffer, 12), 13u) << "the size needed, with the zero";
    EXPECT_EQ(GetEnvironmentVariableA("APPDATA", nullptr, 0), 13u);
    // A relative XDG_CONFIG_HOME does not count.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(UserConfigFolder(), "/home/player/.config");
    unsetenv("ZUBO_SURELY_UNSET");
    EXPECT_EQ(GetEnvironmentVariableA("ZUBO_SURELY_UNSET", buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

}  // namespace
}  // namespace winapi
