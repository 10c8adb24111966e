/*
 * Checks three small pieces of effect bookkeeping: parameter identifiers, define values and the
 * process-wide log sink.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/device_texture.h"
#include "engine/fx/define_map.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/param.h"

namespace zubo::fx {
namespace {

std::shared_ptr<Param> NamedParam(uint32_t hash) {
    auto param = std::make_shared<Param>();
    param->nameHash = hash;
    return param;
}

TEST(ParamCollection, IdentifiersCountFromOneAndFollowTheLatestName) {
    ParamCollection collection;
    EXPECT_EQ(collection.Find(0xAA), 0u);
    EXPECT_EQ(collection.Append(NamedParam(0xAA)), 1u);
    EXPECT_EQ(collection.Append(NamedParam(0xBB)), 2u);
    EXPECT_EQ(collection.Append(NamedParam(0xAA)), 3u);
    // 0xAA was appended as 1 and again as 3, and the lookup gives the later one. The earlier entry
    // stays in the list, so the size is 3. Zero means not found, so no entry may have it as
    // identifier.
    EXPECT_EQ(collection.Find(0xAA), 3u);
    EXPECT_EQ(collection.Find(0xBB), 2u);
    EXPECT_EQ(collection.Find(0xCC), 0u);
    EXPECT_EQ(collection.GetParams().size(), 3u);
}

TEST(DefineMap, ExistingNamesChangeOnlyWithOverwrite) {
    DefineMap defines;
    EXPECT_TRUE(defines.Set("SHADOW", 1, false));
    // A refused Set returns false and leaves the stored 1 in place.
    EXPECT_FALSE(defines.Set("SHADOW", 2, false));
    EXPECT_EQ(*defines.Find("SHADOW"), 1u);
    EXPECT_TRUE(defines.Set("SHADOW", 3, true));
    EXPECT_EQ(*defines.Find("SHADOW"), 3u);
    EXPECT_EQ(defines.Find("FOG"), nullptr);
}

class NullSink final : public LogInterface {
public:
    void Error(const char*) override {}
    void Warning(const char*) override {}
    void Message(int, const char*) override {}
};

TEST(LogInterface, TheProcessSinkIsReplaceable) {
    // The sink is shared by the whole process, so the earlier one is kept and put back for the
    // tests that follow.
    const std::shared_ptr<LogInterface> before = GetLogInterface();
    auto sink = std::make_shared<NullSink>();
    SetLogInterface(sink);
    EXPECT_EQ(GetLogInterface(), sink);
    SetLogInterface(before);
    EXPECT_EQ(GetLogInterface(), before);
}

}  // namespace
}  // namespace zubo::fx
