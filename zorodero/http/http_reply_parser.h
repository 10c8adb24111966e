#pragma once

#include <boost/logic/tribool.hpp>

#include <cstdint>
#include <string>

#include "zorodero/http/http_reply.h"

namespace async::http {

// Cuts the bytes of one HTTP/1.1 reply, fed in pieces of any size, into an http_reply: status
// line, headers, and a body framed by Content-Length, chunked coding or the end of the connection.
// Everything the peer decides is bounded by the caps below; a reply over one fails the parse.
// Owned by one client connection and used on its strand only.
class http_reply_parser {
public:
    // Version, code, reason phrase and their separators.
    static constexpr uint32_t max_status_line = 8 * 1024;
    // Every header line with its line ends, continuation lines included.
    static constexpr uint32_t max_header_section = 64 * 1024;
    // A Content-Length, the sum of the chunks, or a body that runs until the close.
    static constexpr uint32_t max_body = 256 * 1024 * 1024;
    // What a Content-Length reserves before its bytes arrive; the whole length is reserved once
    // the bytes come near enough to it (a quarter), so the body is stored without regrowing at
    // the end and a length claimed but not sent costs little.
    static constexpr uint32_t max_reserved_body = 512 * 1024;
    // Eight hexadecimal digits already reach past max_body.
    static constexpr uint32_t max_chunk_size_digits = 8;

    enum parser_state : int32_t {
        http_version_h,
        http_version_t_1,
        http_version_t_2,
        http_version_p,
        http_version_slash,
        http_version_major_start,
        http_version_major_digits,
        http_version_minor_start,
        http_version_minor_digits,
        status_code_digits,
        status_text,
        expecting_newline_1,
        header_line_start,
        header_lws,
        header_name,
        space_before_header_value,
        header_value,
        expecting_newline_2,
        expecting_newline_3,
        content_until_close,
        content_fixed_length,
        chunk_size_line,
        chunk_size_newline,
        chunk_data,
        chunk_data_cr,
        chunk_data_newline,
    };

    http_reply_parser() = default;
    void reset();

    // True: the reply is complete; false: malformed or over a cap (the parser is then spent until
    // reset); indeterminate: more bytes are needed. Bytes after a definite result are not read;
    // `used`, when given, receives how many were.
    boost::tribool parse(http_reply& reply, const char* begin, const char* end, std::size_t* used = nullptr);
    boost::tribool consume(http_reply& reply, char input);

    parser_state state = http_version_h;
    // Bytes of the current fixed-length body or chunk stored so far.
    uint32_t bytes_received = 0;
    std::string chunk_size_text;
    uint32_t chunk_size = 0;

private:
    // Leaves `begin` behind the last byte read.
    boost::tribool parse_range(http_reply& reply, const char*& begin, const char* end);
    // Copies as much of a body or chunk as the range holds; returns the bytes taken.
    std::size_t take_body(http_reply& reply, const char* begin, const char* end);
    boost::tribool end_of_headers(http_reply& reply);
    boost::tribool end_of_chunk_size(http_reply& reply);

    // Bytes of the status line and of the header section read so far.
    uint32_t status_bytes_ = 0;
    uint32_t header_bytes_ = 0;
};

}  // namespace async::http
