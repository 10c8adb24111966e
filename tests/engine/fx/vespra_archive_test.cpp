/*
 * Checks the byte layout of the memory archive and the behaviour of interned names. Writer and
 * reader offer the same Serialize calls on references, so one sequence of calls describes both
 * directions, and the reader must follow the order of the writer. A failed read marks the reader,
 * after which it leaves its targets unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_name.h"

namespace Vespra {
namespace {

TEST(VespraArchive, WritesAndReadsBack) {
    MemoryWriter writer;
    uint32_t word = 0xA1B2C3D4;
    std::string text = "WaterColor";
    Name name("Foam");
    writer.SerializeInt(word);
    writer.SerializeString(text);
    writer.SerializeName(name);
    // u32 little-endian lengths before the bytes.
    const std::vector<uint8_t> expected = {0xD4, 0xC3, 0xB2, 0xA1, 10,  0, 0, 0, 'W', 'a', 't', 'e', 'r',
                                           'C',  'o',  'l',  'o',  'r', 4, 0, 0, 0,   'F', 'o', 'a', 'm'};
    EXPECT_EQ(writer.Bytes(), expected);

    // Reads the bytes written out above and not the writer's own, so writer and reader cannot
    // share a mistake unnoticed.
    MemoryReader reader(expected.data(), expected.size());
    uint32_t wordRead = 0;
    std::string textRead;
    Name nameRead;
    reader.SerializeInt(wordRead);
    reader.SerializeString(textRead);
    reader.SerializeName(nameRead);
    EXPECT_EQ(wordRead, word);
    EXPECT_EQ(textRead, text);
    EXPECT_EQ(nameRead, name);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.Close());
}

TEST(VespraArchive, ReadsPastTheEndStopCopying) {
    // After the integer 1 comes a string length of 0x7FFFFFFF with a single byte behind it. The
    // length has to be checked against what is left before the text is touched.
    const std::vector<uint8_t> bytes = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
    MemoryReader reader(bytes.data(), bytes.size());
    uint32_t first = 0;
    reader.SerializeInt(first);
    EXPECT_EQ(first, 1u);
    std::string text = "kept";
    reader.SerializeString(text);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(reader.IsError());
    uint8_t byte = 7;
    // The error lasts, so even a read of one byte leaves its target at 7, and Close reports the
    // failure.
    reader.SerializeByte(byte);
    EXPECT_EQ(byte, 7);
    EXPECT_FALSE(reader.Close());
}

TEST(VespraName, EqualTextsShareOneName) {
    const Name a("Diffuse");
    // Built at run time, so the equality cannot come from two uses of one literal.
    const Name b(std::string("Diff") + "use");
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == Name("diffuse"));
    EXPECT_EQ(Name().Text(), "");
    EXPECT_EQ(b.Text(), "Diffuse");
}

TEST(VespraName, ThreadsMakeAndDropNames) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                // Four threads share 17 texts and drop the name at the end of each round, so
                // creation and release of the same text overlap.
                const Name name("Param" + std::to_string(i % 17));
                EXPECT_EQ(name.Text(), "Param" + std::to_string(i % 17));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Name("Param3"), Name("Param3"));
}

}  // namespace
}  // namespace Vespra
