/*
 * Checks which linked folder a file name resolves to, and which links are refused or removed.
 * Packages are told apart by pointer alone, so EmptyPackage answers each call with nothing. A
 * lookup gives back the package and, through rest, the part of the name below the link.
 */
#include "engine/game/symbol_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/filesystem/zb_package.h"

namespace zubo::game {
namespace {

// A package that is only ever compared by identity here.
class EmptyPackage final : public filesystem::ZBPackage {
public:
    void Open(std::shared_ptr<filesystem::ZBFile>& file, const std::string&, bool) override { file.reset(); }
    bool Exists(const std::string&) override { return false; }
    void SetCache(bool) override {}
    bool IsCached() override { return false; }
    bool LoadIndex(const std::shared_ptr<filesystem::ZBRealFile>&) override { return false; }
};

TEST(SymbolLinks, TheDeepestLinkHoldingANameWins) {
    SymbolLinks links;
    auto outer = std::make_shared<EmptyPackage>();
    auto inner = std::make_shared<EmptyPackage>();
    ASSERT_TRUE(links.Add("ui", outer));
    ASSERT_TRUE(links.Add("ui/skin/", inner));
    // "ui\skins\c.png" shares its first letters with the "ui/skin" link but not a whole folder
    // name, so the outer link takes it and rest keeps "skins\c.png". "uix\a.png" misses "ui" for
    // the same reason.
    const struct {
        const char* name;
        filesystem::ZBPackage* package;
        const char* rest;
    } cases[] = {
        {"ui\\a.png", outer.get(), "a.png"}, {"ui\\skin\\b.png", inner.get(), "b.png"},
        {"ui\\skin", inner.get(), ""},       {"ui\\skins\\c.png", outer.get(), "skins\\c.png"},
        {"uix\\a.png", nullptr, ""},         {"other", nullptr, ""},
    };
    for (const auto& c : cases) {
        std::string rest;
        EXPECT_EQ(links.Resolve(c.name, rest).get(), c.package) << c.name;
        if (c.package != nullptr) {
            // rest is compared only for names that a link holds.
            EXPECT_EQ(rest, c.rest) << c.name;
        }
    }
}

TEST(SymbolLinks, RefusedLinksAndRemoval) {
    SymbolLinks links;
    auto package = std::make_shared<EmptyPackage>();
    EXPECT_FALSE(links.Add("ui", nullptr));
    EXPECT_FALSE(links.Add("", package));
    EXPECT_FALSE(links.Add("../up", package));
    EXPECT_FALSE(links.Add(nullptr, package));
    // None of the refused calls may leave an entry behind.
    EXPECT_TRUE(links.Empty());
    ASSERT_TRUE(links.Add("ui", package));
    EXPECT_FALSE(links.Remove("gui"));
    EXPECT_TRUE(links.Remove("ui/"));
    EXPECT_TRUE(links.Empty());
    std::string rest;
    EXPECT_EQ(links.Resolve("ui\\a", rest), nullptr);
}

}  // namespace
}  // namespace zubo::game
