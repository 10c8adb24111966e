// A corpus of valid replies parsed by our parser and by libhttp-parser 2.9.4 must agree on status,
// version, headers and body. Where our parser's own rules differ, the corpus keeps to the common
// ground: values compared lower-cased, one space after each colon, no tabs, no trailers, no
// keep-alive without a length.
#include <gtest/gtest.h>

#include <http_parser.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "zorodero/http/http_reply_parser.h"

namespace {

// Runs every corpus entry through http_reply_parser and through http_parser, then compares the two
// results field by field. The callbacks of http_parser fill a reference_reply that they reach
// through the parser's data pointer, and last_was_value lets them tell a new header name from a
// further piece of the current one. The corpus marks the bodies that end with the connection,
// because the two parsers learn of that end differently. Header text from the reference is lowered
// before the comparison, as our parser stores names and values in lower case.
struct reference_reply {
    unsigned status = 0;
    unsigned short major = 0;
    unsigned short minor = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool complete = false;
    bool last_was_value = false;
};

// Changes only the ASCII letters A to Z and leaves bytes above 0x7f alone. std::tolower would
// depend on the locale and is undefined for negative char values.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

reference_reply parse_reference(const std::string& bytes, bool closeAtEnd) {
    reference_reply out;
    http_parser_settings settings;
    http_parser_settings_init(&settings);
    // The lambdas capture nothing, because http_parser takes plain C function pointers; their
    // state travels through p->data.
    settings.on_header_field = [](http_parser* p, const char* at, size_t length) {
        auto* r = static_cast<reference_reply*>(p->data);
        // http_parser may deliver a name or a value in several pieces. A new pair starts only for
        // the first name or after a value, so two X-Multi lines give two pairs, while a split name
        // is joined.
        if (r->headers.empty() || r->last_was_value) {
            r->headers.emplace_back();
        }
        r->headers.back().first.append(at, length);
        r->last_was_value = false;
        return 0;
    };
    settings.on_header_value = [](http_parser* p, const char* at, size_t length) {
        auto* r = static_cast<reference_reply*>(p->data);
        r->headers.back().second.append(at, length);
        r->last_was_value = true;
        return 0;
    };
    settings.on_body = [](http_parser* p, const char* at, size_t length) {
        static_cast<reference_reply*>(p->data)->body.append(at, length);
        return 0;
    };
    settings.on_message_complete = [](http_parser* p) {
        static_cast<reference_reply*>(p->data)->complete = true;
        // A non-zero return stops http_parser here, so the result holds just the first message of
        // the input. The entry with an interim reply depends on this.
        return 1;
    };
    http_parser parser;
    http_parser_init(&parser, HTTP_RESPONSE);
    // The callbacks cast this pointer back without a check, so it must be set before the first
    // execute call.
    parser.data = &out;
    http_parser_execute(&parser, &settings, bytes.data(), bytes.size());
    if (closeAtEnd && !out.complete) {
        // A call with length zero is how http_parser is told that the connection has ended.
        // Without it a body that has no length would never be complete.
        http_parser_execute(&parser, &settings, nullptr, 0);
    }
    out.status = parser.status_code;
    out.major = parser.http_major;
    out.minor = parser.http_minor;
    return out;
}

struct corpus_entry {
    std::string bytes;
    // The body runs until the connection closes.
    bool close_delimited;
};

std::vector<corpus_entry> corpus() {
    // Chunk sizes come in both hex cases: A announces 10 bytes and 1a announces 26, matching the
    // 26 letters that follow. The 204 and 304 entries end at their blank line without any length,
    // and the last entry has an empty reason but keeps the space after the code.
    std::vector<corpus_entry> out = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false},
        {"HTTP/1.0 404 Not Found\r\nServer: Test/1.0\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\nnop",
         false},
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", false},
        {"HTTP/1.1 204 No Content\r\nDate: Fri, 18 Dec 2026 10:00:00 GMT\r\n\r\n", false},
        {"HTTP/1.1 304 Not Modified\r\nETag: \"x\"\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nA\r\n0123456789\r\n0\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n1a\r\n" +
             std::string(26, 'q') + "\r\n0\r\n\r\n",
         false},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil the end", true},
        {"HTTP/1.0 200 OK\r\nX-Multi: a\r\nX-Multi: b\r\n\r\nbody bytes \x01\x02\xff", true},
        {"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/next\r\nContent-Length: 4\r\nConnection: "
         "Keep-Alive\r\n\r\nmove",
         false},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false},
        {"HTTP/1.1 200 \r\nContent-Length: 1\r\n\r\nz", false},
    };
    std::string big = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    for (int i = 0; i < 100000; ++i) {
        // The loop must push exactly the announced 100000 bytes. As 7 is odd, the low byte takes
        // on all 256 values.
        big.push_back(static_cast<char>(i * 7));
    }
    out.push_back({big, false});
    return out;
}

TEST(HttpReplyParserAgreementTest, ValidRepliesAgreeWithLibHttpParser) {
    for (const corpus_entry& entry : corpus()) {
        const std::string label = entry.bytes.substr(0, 40);
        async::http::http_reply reply;
        async::http::http_reply_parser parser;
        const boost::tribool result = parser.parse(reply, entry.bytes.data(), entry.bytes.data() + entry.bytes.size());
        reference_reply reference = parse_reference(entry.bytes, entry.close_delimited);
        // libhttp-parser reports the interim reply on its own; ours skips it, so compare the final one.
        if (reference.status / 100 == 1) {
            // Searching from offset 1 passes over the start of the interim reply. Its status line
            // and blank line take 25 bytes, so the final reply is found at offset 25.
            const std::size_t next = entry.bytes.find("HTTP/", 1);
            reference = parse_reference(entry.bytes.substr(next), entry.close_delimited);
        }
        // Stops here if the reference did not finish, since the comparisons below would then mean
        // nothing.
        ASSERT_TRUE(reference.complete) << label;
        if (entry.close_delimited) {
            // Our parser is not told about the end of the connection, so it stays pending with the
            // whole body already stored. The state check tells this apart from a reply that
            // stopped midway.
            EXPECT_TRUE(boost::indeterminate(result)) << label;
            EXPECT_EQ(parser.state, async::http::http_reply_parser::content_until_close) << label;
        } else {
            EXPECT_TRUE(result == true) << label;
        }
        EXPECT_EQ(std::to_string(reference.status), reply.status_code) << label;
        EXPECT_EQ(reference.major, reply.http_version_major) << label;
        EXPECT_EQ(reference.minor, reply.http_version_minor) << label;
        EXPECT_EQ(reference.body, reply.content) << label;
        // The sizes must match before the loop indexes both lists. Comparing by position also
        // requires repeated headers to stay separate and in order.
        ASSERT_EQ(reference.headers.size(), reply.headers.size()) << label;
        for (std::size_t i = 0; i < reply.headers.size(); ++i) {
            EXPECT_EQ(lowered(reference.headers[i].first), reply.headers[i].name) << label;
            EXPECT_EQ(lowered(reference.headers[i].second), reply.headers[i].value) << label;
        }
    }
}

}  // namespace
