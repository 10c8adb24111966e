// Define-template files as jq (Debian's jq) reads them: member order and values agree with our reader,
// and the items our writer prints read back to the file's members.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/define_template_item.h"
#include "engine/fx/include_opener.h"
#include "tests/support/temp_path.h"
#include "tests/support/command_output.h"

namespace zubo::fx {
namespace {

const std::string kFixture = ZUBO_FX_FIXTURES "/define_template/water.zfx.json";

// Runs jq through the shell; -c prints one line per result and -r drops the quotes around strings.
// Filter and path are wrapped in single quotes, so neither may contain one.
std::string Jq(const std::string& filter, const std::string& file) {
    const std::string command = std::string(ZUBO_JQ) + " -c -r '" + filter + "' '" + file + "'";
    return zubo::testing::RunShell(command).output;
}

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one; the callers check for null.
std::shared_ptr<DefineTemplate> ReadFixture() {
    std::string text;
    EXPECT_TRUE(DefaultIncludeOpener::Instance()->Open(kFixture, &text));
    return DefineTemplate::FromText(text);
}

TEST(DefineTemplateFiles, ItemsFollowTheFilesMemberOrderWithItsDefaults) {
    const auto result = ReadFixture();
    ASSERT_NE(result, nullptr);
    std::string names;
    // Goes through the packed default code instead of asking the items, so packing and decoding
    // are exercised too.
    const auto defaults = result->Decode(result->DefaultCode());
    std::string values;
    for (const auto& item : result->GetItems()) {
        names += item->GetName() + "\n";
        // The map holds uint32_t; without the cast a default of -1 would print as 4294967295.
        values += std::to_string(static_cast<int32_t>(*defaults->Find(item->GetName()))) + "\n";
    }
    // keys_unsorted keeps the file's order, where keys would sort the names and hide a reordering.
    EXPECT_EQ(names, Jq(R"(keys_unsorted[] | select(. != "__check_code__"))", kFixture));
    EXPECT_EQ(values, Jq(R"(del(.__check_code__)[] | .default)", kFixture));
}

TEST(DefineTemplateFiles, CheckCodeIsTheFilesDigits) {
    const auto result = ReadFixture();
    ASSERT_NE(result, nullptr);
    std::string digits;
    // Upper-case digits, because the comparison is on text and depends on the letter case used in
    // the file.
    for (const uint8_t byte : result->checkCode) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        digits += pair;
    }
    EXPECT_EQ(digits + "\n", Jq(".__check_code__", kFixture));
}

TEST(DefineTemplateFiles, PrintedItemsReadBackToTheFilesMembers) {
    const auto result = ReadFixture();
    ASSERT_NE(result, nullptr);
    const std::string printed = zubo::testing::TempPath("define_template_item.json");
    for (const auto& item : result->GetItems()) {
        SCOPED_TRACE(item->GetName());
        cJSON* json = item->ToJson();
        char* text = cJSON_Print(json);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // jq opens the file; the next item overwrites it.
        std::ofstream(printed) << text;
        cJSON_free(text);
        cJSON_Delete(json);
        EXPECT_EQ(Jq(".", printed), Jq("." + item->GetName(), kFixture));
        EXPECT_EQ(Jq("keys_unsorted", printed), Jq("." + item->GetName() + " | keys_unsorted", kFixture));
    }
    std::remove(printed.c_str());
}

}  // namespace
}  // namespace zubo::fx
