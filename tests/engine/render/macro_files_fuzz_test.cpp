/*
 * Feeds damaged copies of two fixtures to the constant table and the value table, then sends
 * whatever was loaded through a ShaderMacro into a DefineMap. Mutations builds the inputs, and
 * each one is written to a single temporary file so that the file and buffer loaders can be
 * compared on equal bytes. Most results go unchecked, since getting through every input is the
 * main point.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/fx/define_map.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/macro_table.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/bxml_format.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// A file that cannot be opened gives an empty string, which the run count at the end of the test
// would reveal.
std::string FuzzFixtureBytes(const char* name) {
    std::ifstream in(std::string(ZUBO_RENDER_FIXTURES) + "/macros/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every prefix, every byte flipped and set to a markup character, and both behind the binary XML magic.
std::vector<std::string> Mutations(const std::string& seed) {
    std::vector<std::string> out;
    // Lengths rise by three from the empty input: a 10-byte seed gives prefixes of 0, 3, 6 and 9
    // bytes.
    for (size_t length = 0; length <= seed.size(); length += 3) {
        out.push_back(seed.substr(0, length));
    }
    for (size_t at = 0; at < seed.size(); at += 2) {
        // The zero byte ends a C string early although the length goes on; flipping the top bit
        // turns an ASCII character into a non-ASCII byte.
        for (const char replacement : {'<', '"', '\0', static_cast<char>(seed[at] ^ 0x80)}) {
            std::string changed = seed;
            changed[at] = replacement;
            out.push_back(changed);
        }
    }
    // Taken before the loop appends, so that inputs already carrying the magic are not given it
    // again.
    const size_t count = out.size();
    for (size_t index = 0; index < count; index += 5) {
        std::string magic(sizeof(bxml::kMagic), '\0');
        std::memcpy(magic.data(), &bxml::kMagic, magic.size());
        out.push_back(magic + out[index]);
    }
    return out;
}

TEST(MacroFilesFuzz, MutatedConstantAndValueFilesNeverCrash) {
    zubo::testing::EngineWideLog log;
    char pattern[] = "/tmp/zubo_macro_fuzz_XXXXXX";
    // mkstemp writes the final name into pattern; only the name is needed afterwards, so the
    // descriptor is closed.
    const int handle = mkstemp(pattern);
    ASSERT_GE(handle, 0);
    close(handle);
    size_t runs = 0;
    for (const char* seed : {"macro_const.xml", "macro_values.xml"}) {
        for (const std::string& input : Mutations(FuzzFixtureBytes(seed))) {
            MacroConstTable constants;
            constants.LoadFromBuffer(input.data(), input.size());
            constants.GetPlatformValue();
            // The temporary stream closes at the end of this statement, so the bytes are in the
            // file before it is loaded.
            std::ofstream(pattern, std::ios::binary | std::ios::trunc) << input;
            MacroTable values;
            const bool fromFile = values.LoadFromFile(pattern);
            EXPECT_EQ(MacroTable().LoadFromBuffer(input.data(), input.size()), fromFile);
            if (fromFile) {
                std::vector<std::string> list;
                values.GetValues("SHADOW_QUALITY", list);
                EXPECT_LE(list.size(), 4U) << "no more values than the entry has children";
                // Whatever texts the file gave go through a macro set to the compiler's numbers.
                ShaderMacro macros;
                for (const std::string& value : list) {
                    macros.DeclareMacro(value.c_str(), value.c_str());
                    // Up to 64 raw input bytes become the value, cut at the first zero byte by
                    // c_str().
                    macros.AttachMacro(value.c_str(), input.substr(0, 64).c_str());
                }
                macros.GetHash();
                fx::DefineMap map;
                macros.ToMacroMap(map, constants);
            }
            ++runs;
        }
    }
    std::remove(pattern);
    // Unreadable seeds would give only two inputs each, the empty one and the bare magic, so four
    // runs in all.
    EXPECT_GT(runs, 1000U);
}

}  // namespace
}  // namespace zubo::render
