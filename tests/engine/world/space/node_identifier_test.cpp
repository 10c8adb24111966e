// Node identifiers from their two text forms.
#include <gtest/gtest.h>

#include <string>

#include "engine/world/space/node_identifier.h"

namespace zubo::world {
namespace {

TEST(NodeIdentifierTest, FourWordsOrTheUsualGroupingAndNothingElse) {
    struct Case {
        const char* text;
        bool parsed;
        ISpaceNode::Identifier words;
    };
    // In the grouped form the short groups join in pairs: e4f5-0617 gives 0xe4f50617, and 2839
    // takes the first eight digits after it to give 0x28394a5b. One refused text has the full 35
    // characters of the first form but a dash in the wrong place, so length alone does not decide.
    const Case cases[] = {
        {"0000000A-0000000B-0000000C-ABCDEF01", true, {0xA, 0xB, 0xC, 0xABCDEF01}},
        {"a0b1c2d3-e4f5-0617-2839-4a5b6c7d8e9f", true, {0xa0b1c2d3, 0xe4f50617, 0x28394a5b, 0x6c7d8e9f}},
        {"A0B1C2D3E4F5061728394A5B6C7D8E9F", false, {}},
        {"0000000A-0000000B-0000000C-0000000", false, {}},
        {"0000000A-0000000B-0000000C-0000000DD", false, {}},
        {"0000000A-000000-0B0000000C-0000000D", false, {}},
        {"a0b1c2d3-e4f5-0617-2839-4a5b6c7d8e9g", false, {}},
        {"{a0b1c2d3-e4f5-0617-2839-4a5b6c7d8e9}", false, {}},
        {"12-34", false, {}},
        {"", false, {}},
    };
    // Nonzero words show whether a refused text wrote anything. The text ending in "g" fails at
    // its very last digit, when the earlier words could already have been stored.
    const ISpaceNode::Identifier untouched{7, 7, 7, 7};
    for (const Case& c : cases) {
        ISpaceNode::Identifier words = untouched;
        EXPECT_EQ(ParseNodeIdentifier(c.text, &words), c.parsed) << c.text;
        EXPECT_EQ(words, c.parsed ? c.words : untouched) << c.text;
    }
}

}  // namespace
}  // namespace zubo::world
