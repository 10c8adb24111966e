// The reply parser: the edge cases as a table, every split of a reply, the caps on what the peer
// decides, and seeded mutations that must end in a definite or pending result without a fault.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "zorodero/common/log_cache.h"
#include "zorodero/http/http_reply_parser.h"

namespace {

using async::http::http_reply;
using async::http::http_reply_parser;

// Feeds byte strings to http_reply_parser and checks the result, the reply fields and the lines
// left in the log cache. One table of cases serves the edge-case, split and mutation tests, so a
// new row that is short enough takes part in all three. The parser keeps its place between calls:
// after a pending result the next call must pass the bytes that follow, together with the same
// reply. The log cache is shared by the process, so the tests that go through the table empty it
// with take_log.
enum class outcome { complete, malformed, pending };

// An indeterminate tribool fails both tests, because its negation is indeterminate too, and so it
// falls through to pending. A plain else after the first test would turn pending into malformed.
outcome outcome_of(boost::tribool result) {
    if (result) {
        return outcome::complete;
    }
    if (!result) {
        return outcome::malformed;
    }
    return outcome::pending;
}

// The state is copied out because the parser itself ends with parse_whole. It tells a body that
// runs until close from a reply that is merely cut short.
struct parsed {
    outcome result;
    http_reply reply;
    http_reply_parser::parser_state state;
};

parsed parse_whole(const std::string& bytes) {
    parsed out{};
    http_reply_parser parser;
    out.result = outcome_of(parser.parse(out.reply, bytes.data(), bytes.data() + bytes.size()));
    out.state = parser.state;
    return out;
}

// Empties the shared cache as well as returning its lines, so calling it and dropping the result
// is the way to start from nothing.
std::vector<std::string> take_log() {
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);
    return lines;
}

struct parser_case {
    const char* name;
    std::string bytes;
    outcome result;
    std::string content;
    // Empty: not checked.
    std::string log_piece;
};

// Built once and handed out by reference. The mutation test picks its seeds by position, so adding
// or moving a row changes the mutations that its fixed random seed produces.
const std::vector<parser_case>& cases() {
    // The cap rows sit just past their limits: 268435457 is one over, and an announced 268435455
    // plus a chunk of 2 gives the same sum. 4294967301 is 2^32 + 5 and would pass as 5 if it were
    // cut to 32 bits. Nine digits are refused in a chunk size even though the value is 1. An empty
    // size line counts as zero, and the size line of zero already completes the reply, so trailers
    // are not read. 204 and 304 complete at the blank line, whatever length or bytes come with
    // them.
    static const std::vector<parser_case> table = {
        {"content_length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", outcome::complete, "hello", ""},
        {"content_length_zero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nignored", outcome::complete, "", ""},
        {"letters_length", "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\n", outcome::malformed, "",
         " parse_headers exception: bad lexical cast"},
        {"empty_length", "HTTP/1.1 200 OK\r\nContent-Length: \r\n\r\n", outcome::malformed, "",
         " parse_headers exception: "},
        {"second_space_length", "HTTP/1.1 200 OK\r\nContent-Length:  5\r\n\r\nhello", outcome::malformed, "",
         " parse_headers exception: "},
        {"negative_length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", outcome::malformed, "",
         " parse_headers exception: "},
        {"length_over_cap", "HTTP/1.1 200 OK\r\nContent-Length: 268435457\r\n\r\n", outcome::malformed, "",
         " content_length over 268435456"},
        {"length_over_int32", "HTTP/1.1 200 OK\r\nContent-Length: 4294967301\r\n\r\n", outcome::malformed, "",
         " parse_headers exception: "},
        {"no_space_after_colon", "HTTP/1.1 200 OK\r\nServer:x\r\n\r\n", outcome::malformed, "", ""},
        {"tab_in_value", "HTTP/1.1 200 OK\r\nServer: a\tb\r\n\r\n", outcome::malformed, "", ""},
        {"high_byte_in_name", "HTTP/1.1 200 OK\r\nSe\x80rver: a\r\n\r\n", outcome::malformed, "", ""},
        {"chunked_one", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\ntrailer: x\r\n\r\n",
         outcome::complete, "hello", ""},
        {"chunked_hex_cases",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1A\r\n" + std::string(26, 'a') + "\r\n1a\r\n" +
             std::string(26, 'b') + "\r\n0\r\n",
         outcome::complete, std::string(26, 'a') + std::string(26, 'b'), ""},
        {"chunk_extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n0\r\n",
         outcome::malformed, "", ""},
        {"empty_chunk_line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\n", outcome::complete, "", ""},
        {"chunk_nine_digits", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n000000001\r\nx\r\n0\r\n",
         outcome::malformed, "", ""},
        {"chunk_over_cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n", outcome::malformed, "",
         " chunked body over"},
        {"chunks_sum_over_cap",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 268435455\r\n\r\n2\r\n", outcome::malformed,
         "", " chunked body over"},
        {"until_close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabc", outcome::pending, "abc", ""},
        {"until_close_no_connection", "HTTP/1.1 200 OK\r\n\r\nabc", outcome::pending, "abc", ""},
        {"keep_alive_no_length", "HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\n\r\n", outcome::malformed, "",
         " keep_alive without content_length"},
        {"no_reason_no_space", "HTTP/1.1 200\r\n\r\n", outcome::malformed, "", ""},
        {"lower_case_protocol", "http/1.1 200 OK\r\n\r\n", outcome::malformed, "", ""},
        {"no_content_204", "HTTP/1.1 204 No Content\r\nConnection: keep-alive\r\n\r\nXYZ", outcome::complete, "", ""},
        {"not_modified_304", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", outcome::complete, "", ""},
        {"interim_100_skipped", "HTTP/1.1 100 Continue\r\nX: y\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         outcome::complete, "ok", ""},
        {"continuation_line", "HTTP/1.1 200 OK\r\nX-A: one\r\n  two\r\nContent-Length: 0\r\n\r\n", outcome::complete,
         "", ""},
        {"status_line_over_cap", "HTTP/1.1 200 " + std::string(http_reply_parser::max_status_line, 'a') + "\r\n\r\n",
         outcome::malformed, "", ""},
        {"header_section_over_cap",
         "HTTP/1.1 200 OK\r\nX: " + std::string(http_reply_parser::max_header_section, 'a') + "\r\n\r\n",
         outcome::malformed, "", ""},
        {"version_digits_overflow", "HTTP/99999999999.1 200 OK\r\n\r\n", outcome::malformed, "", ""},
    };
    return table;
}

TEST(HttpReplyParserTest, EdgeCases) {
    for (const parser_case& c : cases()) {
        // Drops lines from earlier work, so that the count below belongs to this row alone.
        take_log();
        const parsed out = parse_whole(c.bytes);
        EXPECT_EQ(out.result, c.result) << c.name;
        // What a malformed reply has stored by the time it is refused is not pinned down here.
        if (c.result != outcome::malformed) {
            EXPECT_EQ(out.reply.content, c.content) << c.name;
        }
        const std::vector<std::string> lines = take_log();
        // A row without a log piece requires that nothing was logged. A row with one requires
        // exactly one line, which must hold both the name of consume and the piece.
        if (c.log_piece.empty()) {
            EXPECT_TRUE(lines.empty()) << c.name << ": " << (lines.empty() ? "" : lines[0]);
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_NE(lines[0].find("async::http::http_reply_parser::consume"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.log_piece), std::string::npos) << c.name << ": " << lines[0];
        }
    }
}

TEST(HttpReplyParserTest, FieldsOfAPlainReply) {
    using namespace std::string_literals;
    // The s suffix makes a std::string with its full length. A plain literal would end at the zero
    // byte, and the body would be four bytes short of the announced 5.
    const parsed out = parse_whole(
        "HTTP/1.1 200 OK\r\nContent-Type: Text/HTML\r\nSet-Cookie: a\r\nSet-Cookie: b\r\nContent-Length: 5\r\n\r\n"
        "\xe9\x00\x01\x02\x03"s);
    ASSERT_EQ(out.result, outcome::complete);
    EXPECT_EQ(out.reply.status_code, "200");
    EXPECT_EQ(out.reply.status_message, "OK");
    EXPECT_EQ(out.reply.http_version_major, 1u);
    EXPECT_EQ(out.reply.http_version_minor, 1u);
    // Values are lowered as well as names, so Text/HTML arrives as text/html.
    EXPECT_EQ(out.reply.content_type, "text/html");
    EXPECT_EQ(out.reply.content, std::string("\xe9\x00\x01\x02\x03", 5));
    // Both Set-Cookie lines are kept as entries of their own, in the order of arrival, which puts
    // the second one at index 2.
    ASSERT_EQ(out.reply.headers.size(), 4u);
    EXPECT_EQ(out.reply.headers[0].name, "content-type");
    EXPECT_EQ(out.reply.headers[2].value, "b");
}

TEST(HttpReplyParserTest, ChunkSizesAddUpInContentLength) {
    const parsed out =
        parse_whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n");
    ASSERT_EQ(out.result, outcome::complete);
    // For a chunked reply this field is the running sum of the chunk sizes, here 5 + 3. The parser
    // checks the same sum against the body cap.
    EXPECT_EQ(out.reply.content_length, 8u);
    EXPECT_EQ(out.reply.content, "helloabc");
}

TEST(HttpReplyParserTest, ContinuationJoinsTheValueAndHighBytesStay) {
    const parsed out = parse_whole("HTTP/1.1 200 OK\r\nX-A: One\r\n \t Two\r\nX-B: \xc3\x89t\xc3\xa9\r\n\r\n");
    // The headers are finished, but with neither a length nor chunks the body lasts until the
    // connection closes, so the result cannot be complete.
    ASSERT_EQ(out.result, outcome::pending);
    EXPECT_EQ(out.state, http_reply_parser::content_until_close);
    ASSERT_EQ(out.reply.headers.size(), 2u);
    // The line break and the leading blanks of the continuation are dropped and nothing is put in
    // their place, so One and Two become onetwo.
    EXPECT_EQ(out.reply.headers[0].value, "onetwo");
    // Lower-casing touches ASCII letters only; bytes above 0x7f pass through unchanged.
    EXPECT_EQ(out.reply.headers[1].value, "\xc3\x89t\xc3\xa9");
}

TEST(HttpReplyParserTest, CloseDelimitedBodyStopsAtItsCap) {
    http_reply reply;
    http_reply_parser parser;
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    ASSERT_TRUE(boost::indeterminate(parser.parse(reply, head.data(), head.data() + head.size())));
    // Pieces of 1 MiB reach the cap in a few hundred calls.
    const std::string piece(1 << 20, 'x');
    boost::tribool result = boost::indeterminate;
    // The bound on fed ends the loop even if the parser never refuses, and the result is then
    // still indeterminate.
    for (uint32_t fed = 0; boost::indeterminate(result) && fed <= http_reply_parser::max_body; fed += piece.size()) {
        result = parser.parse(reply, piece.data(), piece.data() + piece.size());
    }
    // Passes only for a definite refusal. The negation of an indeterminate result converts to
    // false, so a parser that is still waiting fails here.
    EXPECT_FALSE(result);
    // Leaves room for the one byte that crosses the cap, which may be stored before the refusal.
    EXPECT_LE(reply.content.size(), http_reply_parser::max_body + 1u);
}

TEST(HttpReplyParserTest, BodyGrowsWithTheBytesNotWithTheAnnouncedLength) {
    http_reply reply;
    http_reply_parser parser;
    // 200000000 is below the cap and therefore accepted, but only three body bytes arrive. Memory
    // has to follow what was received, or a peer could claim a large store with a short header.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 200000000\r\n\r\nabc";
    ASSERT_TRUE(boost::indeterminate(parser.parse(reply, head.data(), head.data() + head.size())));
    EXPECT_EQ(reply.content, "abc");
    EXPECT_LT(reply.content.capacity(), 1u << 20);
}

// A stated length is reserved up to a bound, then whole once a quarter of it has come, so the
// store stays within a few times what arrived and ends at the stated length.
TEST(HttpReplyParserTest, StatedLengthIsReservedAsTheBytesCome) {
    for (const uint32_t length : {100u, 3u << 20, 10u << 20}) {
        SCOPED_TRACE(length);
        http_reply reply;
        http_reply_parser parser;
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
        ASSERT_TRUE(boost::indeterminate(parser.parse(reply, head.data(), head.data() + head.size())));
        EXPECT_GE(reply.content.capacity(), std::min(length, http_reply_parser::max_reserved_body));
        // 15 is the capacity that a libstdc++ string has without allocating, so no smaller bound
        // could be met.
        EXPECT_LE(reply.content.capacity(), std::max<std::size_t>(length, 15));
        std::string body;
        boost::tribool result = boost::indeterminate;
        for (uint32_t fed = 0; fed < length; fed += 16384) {
            // The last piece is cut to what remains: a length of 100 gives one piece of 100 bytes,
            // and 3 MiB gives 192 full ones. The letter moves on with each piece, so a lost or
            // misplaced piece shows up in the comparison with body.
            const std::string piece(std::min(16384u, length - fed), static_cast<char>('a' + fed / 16384 % 26));
            body += piece;
            result = parser.parse(reply, piece.data(), piece.data() + piece.size());
            // Reserving the whole length once a quarter has come stays within four times the
            // received bytes. For 10485760 bytes that point is 2621440, reached after 160 pieces;
            // before it, a larger store is allowed only up to max_reserved_body.
            EXPECT_LE(reply.content.capacity(),
                      std::max<std::size_t>(4 * body.size(), http_reply_parser::max_reserved_body));
        }
        EXPECT_TRUE(result);
        EXPECT_EQ(reply.content, body);
        // The capacity must be exactly the stated length, which rules out a last step of growth by
        // doubling.
        EXPECT_EQ(reply.content.capacity(), length);
    }
}

TEST(HttpReplyParserTest, EverySplitParsesTheSame) {
    for (const parser_case& c : cases()) {
        // The cap cases are long; their splits teach nothing new.
        if (c.bytes.size() > 512) {
            continue;
        }
        const parsed whole = parse_whole(c.bytes);
        // Both ends are included, so an empty first call and an empty second call are covered too.
        // With a cut at 0 the first call sees no bytes and has to stay pending.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            http_reply reply;
            http_reply_parser parser;
            boost::tribool result = parser.parse(reply, c.bytes.data(), c.bytes.data() + cut);
            // A parser that has given a definite result is not fed again. In the first row this
            // happens after hello, with EXTRA still unread.
            if (boost::indeterminate(result)) {
                result = parser.parse(reply, c.bytes.data() + cut, c.bytes.data() + c.bytes.size());
            }
            ASSERT_EQ(outcome_of(result), whole.result) << c.name << " cut at " << cut;
            // The content is compared for malformed rows as well, so the bytes stored before a
            // refusal must not depend on where the input was split.
            ASSERT_EQ(reply.content, whole.reply.content) << c.name << " cut at " << cut;
            ASSERT_EQ(reply.status_code, whole.reply.status_code) << c.name;
            ASSERT_EQ(reply.headers.size(), whole.reply.headers.size()) << c.name;
        }
        // One byte at a time through consume.
        http_reply reply;
        http_reply_parser parser;
        // Starts as indeterminate so that the loop condition lets the first byte in.
        boost::tribool result = boost::indeterminate;
        for (std::size_t i = 0; i < c.bytes.size() && boost::indeterminate(result); ++i) {
            result = parser.consume(reply, c.bytes[i]);
        }
        EXPECT_EQ(outcome_of(result), whole.result) << c.name << " byte by byte";
        EXPECT_EQ(reply.content, whole.reply.content) << c.name << " byte by byte";
    }
    // The malformed rows were parsed once per split and have filled the cache with their lines.
    take_log();
}

TEST(HttpReplyParserTest, ResetParsesTheNextReply) {
    http_reply_parser parser;
    // Stops after the chunk data and before its closing line break, so the parser is left in the
    // middle of a chunked body. If reset kept any of that state, the second reply would be read as
    // more of the chunk.
    const std::string first = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc";
    http_reply reply;
    ASSERT_TRUE(boost::indeterminate(parser.parse(reply, first.data(), first.data() + first.size())));
    parser.reset();
    // reset is given no reply and cannot clear one, so the next message gets a fresh object.
    http_reply next;
    const std::string second = "HTTP/1.0 404 Not Found\r\nContent-Length: 1\r\n\r\nz";
    EXPECT_TRUE(parser.parse(next, second.data(), second.data() + second.size()));
    EXPECT_EQ(next.status_code, "404");
    EXPECT_EQ(next.content, "z");
}

// Random bytes flipped, inserted and cut in valid replies: every run ends in a result and stays
// within the caps (the sanitizers watch the rest).
TEST(HttpReplyParserTest, SeededMutationsStayWithinBounds) {
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing round comes
    // back on each run.
    std::mt19937 random(20261218);
    std::vector<std::string> seeds;
    for (const parser_case& c : cases()) {
        // Leaves out the rows that are padded to pass a cap, which would slow down 20000 rounds.
        if (c.bytes.size() < 4096) {
            seeds.push_back(c.bytes);
        }
    }
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        // Erasing can use up a short string, and the remainder by a size of zero below would be
        // undefined, so the edits stop at an empty one.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(random());
                    break;
                case 1:
                    bytes.insert(at, 1, static_cast<char>(random()));
                    break;
                default:
                    bytes.erase(at, 1);
            }
        }
        http_reply reply;
        http_reply_parser parser;
        // The + 1 lets the cut fall at the very end, where the first call gets everything; it also
        // keeps the divisor above zero when the string is empty.
        const std::size_t cut = random() % (bytes.size() + 1);
        boost::tribool result = parser.parse(reply, bytes.data(), bytes.data() + cut);
        if (boost::indeterminate(result)) {
            // The result is not looked at, because a mutation may leave a reply complete,
            // malformed or pending.
            parser.parse(reply, bytes.data() + cut, bytes.data() + bytes.size());
        }
        // Body bytes can only come from the input, so a longer content would mean that the parser
        // stored something it was never given.
        ASSERT_LE(reply.content.size(), bytes.size());
    }
    take_log();
}

}  // namespace
