/*
 * Checks the processor record from two sides: GetProcessorInfo hands every caller the same shared
 * record with fixed contents, while FillProcessorInfo writes a record the caller owns from a
 * feature word. The mapping test fills a local record, so the shared one stays as it was.
 */
#include "engine/utils/processor_info.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace zubo::utils {
namespace {

TEST(ProcessorInfoTest, TheRecordKeepsItsFixedValues) {
    const ProcessorInfo& info = GetProcessorInfo();
    EXPECT_STREQ(info.name, "Unknown");
    EXPECT_STREQ(info.vendor, "");
    EXPECT_EQ(info.family, 0u);
    EXPECT_EQ(info.model, 0u);
    EXPECT_EQ(info.stepping, 0u);
    EXPECT_EQ(info.supportedFeatures, 0u);
    EXPECT_EQ(info.usableFeatures, 0u);
}

TEST(ProcessorInfoTest, FeatureWordBitsMapToRecordBitsButNoneIsUsable) {
    ProcessorInfo info;
    // Bit 0 is set as well and must add nothing to the four expected flags.
    FillProcessorInfo(info, (1u << 23) | (1u << 25) | (1u << 26) | (1u << 31) | 0x1);
    EXPECT_EQ(info.supportedFeatures, kCpuFeatureMmx | kCpuFeatureSse | kCpuFeatureSse2 | kCpuFeatureFourth);
    EXPECT_EQ(info.usableFeatures, 0u);
    // Filling the same record again replaces the earlier flags instead of adding to them.
    FillProcessorInfo(info, 1u << 25);
    EXPECT_EQ(info.supportedFeatures, kCpuFeatureSse);
    EXPECT_STREQ(info.name, "Unknown");
}

TEST(ProcessorInfoTest, ThreadsAskingAtOnceGetTheOneRecord) {
    std::vector<const ProcessorInfo*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &GetProcessorInfo(); });
    }
    for (auto& thread : threads)
        thread.join();
    for (const ProcessorInfo* info : seen)
        EXPECT_EQ(info, &GetProcessorInfo());
}

}  // namespace
}  // namespace zubo::utils
