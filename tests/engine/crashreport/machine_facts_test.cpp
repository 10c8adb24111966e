#include "engine/crashreport/machine_facts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>

#include "engine/crashreport/cpu_facts.h"
#include "tests/support/command_run.h"

namespace zubo::crashreport {
namespace {

// RFC 1321's vectors; the empty text is the digest of a machine without a network adapter.
TEST(MachineFactsTest, Md5HexMatchesTheRfcVectors) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
    }
}

// An identify field as the drive stores it: big-endian words, blank padded.
TEST(MachineFactsTest, IdentifyTextsAreTurnedAroundPairByPair) {
    const struct {
        const char* label;
        std::string field;
        size_t begin;
        size_t end;
        std::string text;
    } cases[] = {
        {"two leading blanks dropped before the swap", "  BA21              ", 2, 6, "AB12"},
        {"a pair whose first byte is a control byte is dropped",
         std::string("BAX\x01"
                     "21",
                     6),
         0, 6, "AB12"},
        {"an odd end takes the next byte of the field", "BA1 ", 0, 3, "AB 1"},
        {"the field's end gives a zero, and the pair goes", "BA1", 0, 3, "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        char out[64] = {};
        const size_t written = FixIdentifyText(c.field.data(), c.field.size(), c.begin, c.end, out, sizeof(out));
        EXPECT_EQ(std::string(out, written), c.text);
    }
    char tight[2];
    EXPECT_EQ(FixIdentifyText("BADC", 4, 0, 4, tight, sizeof(tight)), 2u) << "the capacity bounds the text";
}

TEST(MachineFactsTest, DiskTextsStayWithinTheCapacity) {
    char out[kDiskTextBytes * 2] = {};
    uint32_t length = 3;
    std::memcpy(out, "ab ", 3);
    EXPECT_TRUE(GetDiskSerial(out, length, kDiskTextBytes + 2));
    EXPECT_LE(length, kDiskTextBytes + 3);
    EXPECT_EQ(std::string(out, 3), "ab ");
    uint32_t full = 10;
    EXPECT_TRUE(GetDiskSerial(out, full, 20)) << "too little room left adds nothing";
    EXPECT_EQ(full, 10u);
}

// ip(8) lists the links by index with their IPv4 addresses: the first link bound to IPv4 whose address
// does not start with 00 is the reported one.
TEST(MachineFactsTest, TheMacAddressIsTheFirstIpv4AdaptersAsIpListsIt) {
    const testing::CommandRun links = testing::RunCommand({"ip", "-o", "link"});
    const testing::CommandRun addresses = testing::RunCommand({"ip", "-o", "-4", "addr"});
    if (links.status != 0 || addresses.status != 0) {
        GTEST_SKIP() << "ip(8) is not available";
    }
    std::string expected;
    std::istringstream lines(links.out);
    for (std::string line; expected.empty() && std::getline(lines, line);) {
        std::istringstream words(line);
        std::string index;
        std::string name;
        words >> index >> name;
        name = name.substr(0, name.find_first_of(":@"));
        const size_t ether = line.find("link/ether ");
        if (ether == std::string::npos || addresses.out.find(" " + name + " ") == std::string::npos) {
            continue;
        }
        const std::string mac = line.substr(ether + 11, 17);
        if (mac.substr(0, 2) != "00") {
            expected = mac;
        }
    }
    EXPECT_EQ(GetMacAddress(), expected);
}

TEST(MachineFactsTest, ThisProcessIsSixtyFourBit) {
    if (sizeof(void*) == 8) {
        EXPECT_TRUE(IsNativeOs64());
    }
    EXPECT_EQ(Is64BitProcess(getpid()), sizeof(void*) == 8);
    EXPECT_FALSE(Is64BitProcess(-1));
}

TEST(CpuFactsTest, SignaturesDecodeAsTheProcessorIdentificationSays) {
    const struct {
        const char* label;
        uint32_t signature;
        int32_t family;
        int32_t model;
        int32_t stepping;
    } cases[] = {
        {"base family 15 with extended family 8 is 143", 0x00800F12, 143, 1, 2},
        {"an extended model is not added", 0x000906EA, 6, 14, 10},
        {"family 15 without an extension", 0x00000F29, 15, 2, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CpuSignature decoded = DecodeCpuSignature(c.signature);
        EXPECT_EQ(decoded.family, c.family);
        EXPECT_EQ(decoded.model, c.model);
        EXPECT_EQ(decoded.stepping, c.stepping);
    }
}

TEST(CpuFactsTest, OldProcessorsAreNamedFromTheTable) {
    const struct {
        const char* vendorId;
        int32_t family;
        int32_t model;
        const char* name;
    } cases[] = {
        {"AuthenticAMD_Family5_Model8_Stepping0", 5, 8, "AMD K6-2"},
        {"AuthenticAMD_Family6_Model2_Stepping0", 6, 2, "AMD ATHLON"},
        {"GenuineIntel_Family6_Model5_Stepping0", 6, 5, "Intel Pentium-II"},
        {"GenuineIntel_Family6_Model10_Stepping0", 6, 10, "Intel Pentium-III"},
        {"GenuineIntel_Family15_Model4_Stepping0", 15, 4, "Intel Pentium-4"},
        {"CyrixInstead_Family5_Model0_Stepping0", 5, 0, "Cyrix"},
        {"GenuineIntel_Family6_Model12_Stepping0", 6, 12, "Unknown"},
        {"GenuineIntel_Family6_Model14_Stepping0", 6, 14, "Intel Coppermine"},
        {"HygonGenuine_Family24_Model0_Stepping0", 24, 0, "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuessCpuName(c.vendorId, c.family, c.model), c.name) << c.vendorId;
    }
}

}  // namespace
}  // namespace zubo::crashreport
