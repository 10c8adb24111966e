#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/common/log_cache.h"

namespace {

// Writers on several threads file lines while a reader takes them out: every line arrives once,
// whole, and each writer's lines keep their order.
TEST(LogCacheThreadsTest, LinesFiledFromSeveralThreadsWhileTakenArriveOnceInWriterOrder) {
    constexpr int kWriters = 4;
    constexpr int kLinesEach = 500;  // all of them fit the ring, so none is dropped
    async::log_cache cache;
    std::atomic<int> writing{kWriters};
    std::vector<std::string> taken;

    std::thread reader([&] {
        std::vector<std::string> batch;
        while (writing.load() > 0) {
            cache.take_all(batch);
            taken.insert(taken.end(), batch.begin(), batch.end());
        }
        cache.take_all(batch);
        taken.insert(taken.end(), batch.begin(), batch.end());
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kLinesEach; ++i) {
                async::CacheLogStream(&cache, "INFO", "threads.cpp", 1) << "writer " << w << " line " << i << " end";
            }
            writing.fetch_sub(1);
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    reader.join();

    ASSERT_EQ(taken.size(), static_cast<size_t>(kWriters * kLinesEach));
    std::map<int, int> next;
    for (const std::string& line : taken) {
        const size_t at = line.find("writer ");
        ASSERT_NE(at, std::string::npos) << line;
        int writer = -1, index = -1;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "writer %d line %d end", &writer, &index), 2) << line;
        EXPECT_EQ(index, next[writer]++) << line;
        EXPECT_TRUE(line.ends_with(" end")) << line;
    }
}

}  // namespace
