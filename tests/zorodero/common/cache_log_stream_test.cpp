#include "zorodero/common/cache_log_stream.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/utils/thread.h"
#include "zorodero/common/log_cache.h"

namespace {

struct ClockCase {
    const char* zone;
    long long ticks;
    const char* clock;
};

// Python's time.localtime of each instant in each zone (tests/fixtures/zorodero).
constexpr ClockCase kClockCases[] = {
#include "log_time_expectations.inc"
};

// Sets TZ for one scope and gives the previous value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous;
};

std::string Head(std::string_view level, std::string_view path, uint32_t line, int64_t ticks, uint32_t thread) {
    std::ostringstream out;
    async::write_log_head(out, level, path, line, ticks, thread);
    return out.str();
}

// "HH:MM:SS.mmm"
bool IsClockText(std::string_view text) {
    const std::string_view shape = "00:00:00.000";
    if (text.size() != shape.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

TEST(LogHeadTest, ClockIsLocalTimeAsPythonReadsTheSameInstant) {
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.ticks));
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(Head("INFO", "a.cpp", 1, c.ticks, 0x2a), std::string("zorodero INFO ") + c.clock + " 2a a.cpp:1 ");
    }
}

TEST(LogHeadTest, SourcePathIsCutToItsBaseNameAtEitherSeparator) {
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"zorodero/net/tcp_server.cpp", "tcp_server.cpp"},
        {"C:\\work\\zorodero\\net\\udp_server.cpp", "udp_server.cpp"},
        {"mixed/folder\\arq.cpp", "arq.cpp"},
        {"mixed\\folder/arq.cpp", "arq.cpp"},
        {"plain.cpp", "plain.cpp"},
        {"ends/with/", ""},
        {"ends\\with\\", ""},
        {"", ""},
    };
    ScopedTimeZone zone("UTC0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Head("ERROR", c.path, 4321, 0, 1), std::string("zorodero ERROR 00:00:00.000 1 ") + c.base + ":4321 ");
    }
}

TEST(LogHeadTest, ThreadIdIsLowercaseHexadecimalOrNotAnyThreadForZero) {
    const struct {
        uint32_t thread;
        const char* text;
    } cases[] = {
        {0, "{Not-any-thread}"},
        {1, "1"},
        {0xabcdef, "abcdef"},
        {0xffffffff, "ffffffff"},
    };
    ScopedTimeZone zone("UTC0");
    for (const auto& c : cases) {
        EXPECT_EQ(Head("WARNING", "w.cpp", 9, 0, c.thread),
                  std::string("zorodero WARNING 00:00:00.000 ") + c.text + " w.cpp:9 ");
    }
}

TEST(LogHeadTest, AfterTheHeadIntegersAreDecimalWithZeroFill) {
    std::ostringstream out;
    async::write_log_head(out, "INFO", "f.cpp", 1, 0, 0xbeef);
    out << 255 << ' ' << std::setw(4) << 7;
    EXPECT_TRUE(out.str().ends_with("f.cpp:1 255 0007")) << out.str();
}

TEST(CacheLogStreamTest, FilesOneLineWithTheCallersPlaceWhenTheStatementEnds) {
    async::log_cache& cache = async::log_cache_instance();
    std::vector<std::string> lines;
    cache.take_all(lines);

    const int line = __LINE__ + 1;
    ZORODERO_LOG("ERROR") << "async::tcp_server::bind"
                          << " code: " << 98 << " msg: " << std::string("in use");
    cache.take_all(lines);

    ASSERT_EQ(lines.size(), 1u);
    const std::string_view text = lines[0];
    const std::string_view prefix = "zorodero ERROR ";
    ASSERT_TRUE(text.starts_with(prefix)) << text;
    EXPECT_TRUE(IsClockText(text.substr(prefix.size(), 12))) << text;
    std::ostringstream rest;
    rest << ' ' << std::hex << zubo::common::GetCurrentThreadId() << std::dec << " cache_log_stream_test.cpp:" << line
         << " async::tcp_server::bind code: 98 msg: in use";
    EXPECT_EQ(text.substr(prefix.size() + 12), rest.str());
}

TEST(CacheLogStreamTest, LineKeepsEveryByteStreamedAndGetsNoLineBreak) {
    async::log_cache cache;
    const std::string bytes("a\0b\nc\xff", 6);
    async::CacheLogStream(&cache, "INFO", "x.cpp", 3) << bytes;
    std::vector<std::string> lines;
    cache.take_all(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("x.cpp:3 " + bytes));
}

}  // namespace
