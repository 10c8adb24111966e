#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"

#include <gtest/gtest.h>

#include <flatbuffers/flatbuffers.h>

#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"

namespace mirelstudio::csb {
namespace {

// A one-entry layout whose options table holds, in the slot where every kind keeps its common
// options table, a number that points far past the buffer.
std::string LayoutWithAWildOptionsTable(const char* kind) {
    flatbuffers::FlatBufferBuilder builder;
    const flatbuffers::uoffset_t start = builder.StartTable();
    builder.AddElement<uint32_t>(4, 0x7ffffff0u, 0);
    const flatbuffers::Offset<OptionsData> wild(builder.EndTable(start));
    const auto entry = CreateNodeTree(builder, builder.CreateString(kind), 0, CreateOptions(builder, wild));
    builder.Finish(CreateLayoutRoot(builder, builder.CreateString("2.1.0.0"), 0, 0, entry));
    return std::string(reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize());
}

// Every container kind's options are checked as its own, so a wild offset refuses the file before a
// reader follows it.
TEST(LayoutVerifier, ContainerKindsHaveTheirOptionsChecked) {
    for (const char* kind : {"Panel", "Layout", "PageView", "ScrollView", "ListView", "Button"}) {
        const std::string bytes = LayoutWithAWildOptionsTable(kind);
        EXPECT_EQ(verifiedLayoutRoot(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), nullptr)
            << kind;
    }
}

}  // namespace
}  // namespace mirelstudio::csb
