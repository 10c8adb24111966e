#include "zorodero/http/http_reply_parser.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cstdlib>

#include "zorodero/common/cache_log_stream.h"

namespace async::http {

namespace {

constexpr const char* kConsume = "async::http::http_reply_parser::consume";

bool is_char(char c) { return static_cast<signed char>(c) >= 0; }

bool is_ctl(char c) {
    const auto value = static_cast<signed char>(c);
    return (value >= 0 && value <= 31) || value == 127;
}

bool is_tspecial(char c) {
    switch (c) {
        case '(':
        case ')':
        case '<':
        case '>':
        case '@':
        case ',':
        case ';':
        case ':':
        case '\\':
        case '"':
        case '/':
        case '[':
        case ']':
        case '?':
        case '=':
        case '{':
        case '}':
        case ' ':
        case '\t':
            return true;
        default:
            return false;
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_token(char c) { return is_char(c) && !is_ctl(c) && !is_tspecial(c); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ever adds one digit to a number that already fits 32 bits; failing keeps the field unchanged.
bool add_digit(uint32_t& number, char digit) {
    const uint64_t next = uint64_t{number} * 10 + static_cast<uint32_t>(digit - '0');
    if (next > UINT32_MAX) {
        return false;
    }
    number = static_cast<uint32_t>(next);
    return true;
}

bool is_interim(const std::string& code) { return code.size() == 3 && code[0] == '1'; }

bool has_no_body(const std::string& code) { return code == "204" || code == "304"; }

}  // namespace

void http_reply_parser::reset() { *this = http_reply_parser{}; }

boost::tribool http_reply_parser::parse(http_reply& reply, const char* begin, const char* end, std::size_t* used) {
    const char* const first = begin;
    const auto result = parse_range(reply, begin, end);
    if (used != nullptr) {
        *used = static_cast<std::size_t>(begin - first);
    }
    return result;
}

boost::tribool http_reply_parser::parse_range(http_reply& reply, const char*& begin, const char* end) {
    while (begin != end) {
        if (state == content_until_close || state == content_fixed_length || state == chunk_data) {
            begin += take_body(reply, begin, end);
            if (state == content_until_close && reply.content.size() > max_body) {
                return false;
            }
            if (state == content_fixed_length && bytes_received == reply.content_length) {
                return true;
            }
            continue;
        }
        const boost::tribool result = consume(reply, *begin++);
        if (!boost::indeterminate(result)) {
            return result;
        }
    }
    return boost::indeterminate;
}

std::size_t http_reply_parser::take_body(http_reply& reply, const char* begin, const char* end) {
    std::size_t count = static_cast<std::size_t>(end - begin);
    if (state == content_fixed_length) {
        count = std::min<std::size_t>(count, reply.content_length - bytes_received);
    } else if (state == chunk_data) {
        count = std::min<std::size_t>(count, chunk_size - bytes_received);
    } else {
        // One byte past the cap is enough to fail the reply.
        count = std::min<std::size_t>(count, max_body + 1 - reply.content.size());
    }
    if (state == content_fixed_length && reply.content.size() + count > reply.content.capacity()) {
        const std::size_t needed = reply.content.size() + count;
        const std::size_t doubled = std::max(needed, 2 * reply.content.capacity());
        reply.content.reserve(2 * doubled >= reply.content_length ? std::max<std::size_t>(needed, reply.content_length)
                                                                  : doubled);
    }
    reply.content.append(begin, count);
    bytes_received += static_cast<uint32_t>(count);
    if (state == chunk_data && bytes_received == chunk_size) {
        reply.content_length += chunk_size;
        state = chunk_data_cr;
    }
    return count;
}

boost::tribool http_reply_parser::consume(http_reply& reply, char input) {
    if (state <= expecting_newline_1 && ++status_bytes_ > max_status_line) {
        return false;
    }
    if (state >= header_line_start && state <= expecting_newline_3 && ++header_bytes_ > max_header_section) {
        return false;
    }
    switch (state) {
        case http_version_h:
        case http_version_t_1:
        case http_version_t_2:
        case http_version_p: {
            static constexpr char kName[] = "HTTP";
            if (input != kName[state - http_version_h]) {
                return false;
            }
            state = static_cast<parser_state>(state + 1);
            return boost::indeterminate;
        }
        case http_version_slash:
            if (input != '/') {
                return false;
            }
            reply.http_version_major = 0;
            reply.http_version_minor = 0;
            state = http_version_major_start;
            return boost::indeterminate;
        case http_version_major_start:
        case http_version_major_digits:
            if (state == http_version_major_digits && input == '.') {
                state = http_version_minor_start;
                return boost::indeterminate;
            }
            if (!is_digit(input) || !add_digit(reply.http_version_major, input)) {
                return false;
            }
            state = http_version_major_digits;
            return boost::indeterminate;
        case http_version_minor_start:
        case http_version_minor_digits:
            if (state == http_version_minor_digits && input == ' ') {
                state = status_code_digits;
                return boost::indeterminate;
            }
            if (!is_digit(input) || !add_digit(reply.http_version_minor, input)) {
                return false;
            }
            state = http_version_minor_digits;
            return boost::indeterminate;
        case status_code_digits:
            if (input == ' ') {
                state = status_text;
            } else if (is_digit(input)) {
                reply.status_code.push_back(input);
            } else {
                return false;
            }
            return boost::indeterminate;
        case status_text:
            if (input == '\r') {
                state = expecting_newline_1;
            } else if (is_char(input)) {
                reply.status_message.push_back(input);
            } else {
                return false;
            }
            return boost::indeterminate;
        case expecting_newline_1:
            if (input != '\n') {
                return false;
            }
            state = header_line_start;
            return boost::indeterminate;
        case header_line_start:
            if (input == '\r') {
                state = expecting_newline_3;
            } else if (!reply.headers.empty() && (input == ' ' || input == '\t')) {
                state = header_lws;
            } else if (is_token(input)) {
                reply.headers.push_back(header{std::string(1, lower(input)), {}});
                state = header_name;
            } else {
                return false;
            }
            return boost::indeterminate;
        case header_lws:
            if (input == '\r') {
                state = expecting_newline_2;
            } else if (input == ' ' || input == '\t') {
            } else if (!is_ctl(input)) {
                reply.headers.back().value.push_back(lower(input));
                state = header_value;
            } else {
                return false;
            }
            return boost::indeterminate;
        case header_name:
            if (input == ':') {
                state = space_before_header_value;
            } else if (is_token(input)) {
                reply.headers.back().name.push_back(lower(input));
            } else {
                return false;
            }
            return boost::indeterminate;
        case space_before_header_value:
            if (input != ' ') {
                return false;
            }
            state = header_value;
            return boost::indeterminate;
        case header_value:
            if (input == '\r') {
                state = expecting_newline_2;
            } else if (!is_ctl(input)) {
                reply.headers.back().value.push_back(lower(input));
            } else {
                return false;
            }
            return boost::indeterminate;
        case expecting_newline_2:
            if (input != '\n') {
                return false;
            }
            state = header_line_start;
            return boost::indeterminate;
        case expecting_newline_3:
            if (input != '\n') {
                return false;
            }
            return end_of_headers(reply);
        case content_until_close:
        case content_fixed_length:
        case chunk_data:
            return parse(reply, &input, &input + 1);
        case chunk_size_line:
            if (input == '\r') {
                state = chunk_size_newline;
            } else if (is_hex_digit(input) && chunk_size_text.size() < max_chunk_size_digits) {
                chunk_size_text.push_back(input);
            } else {
                return false;
            }
            return boost::indeterminate;
        case chunk_size_newline:
            if (input != '\n') {
                return false;
            }
            return end_of_chunk_size(reply);
        case chunk_data_cr:
            if (input != '\r') {
                return false;
            }
            state = chunk_data_newline;
            return boost::indeterminate;
        case chunk_data_newline:
            if (input != '\n') {
                return false;
            }
            chunk_size_text.clear();
            chunk_size = 0;
            state = chunk_size_line;
            return boost::indeterminate;
    }
    return false;
}

boost::tribool http_reply_parser::end_of_headers(http_reply& reply) {
    try {
        reply.parse_headers();
    } catch (const boost::bad_lexical_cast& error) {
        ZORODERO_LOG("ERROR") << kConsume << " " << static_cast<const void*>(this)
                              << " parse_headers exception: " << error.what();
        return false;
    }
    if (is_interim(reply.status_code)) {
        // The final reply follows on the same connection.
        reply.clear();
        reset();
        return boost::indeterminate;
    }
    if (has_no_body(reply.status_code)) {
        return true;
    }
    if (reply.chunked) {
        chunk_size_text.clear();
        chunk_size = 0;
        state = chunk_size_line;
        return boost::indeterminate;
    }
    if (reply.has_content_length) {
        if (reply.content_length == 0) {
            return true;
        }
        if (reply.content_length > max_body) {
            ZORODERO_LOG("ERROR") << kConsume << " content_length over " << max_body << ": " << reply.content_length;
            return false;
        }
        state = content_fixed_length;
        bytes_received = 0;
        reply.content.reserve(std::min<std::size_t>(reply.content_length, max_reserved_body));
        return boost::indeterminate;
    }
    if (reply.keep_alive == 1) {
        ZORODERO_LOG("ERROR") << kConsume << " keep_alive without content_length";
        return false;
    }
    state = content_until_close;
    reply.content.clear();
    return boost::indeterminate;
}

boost::tribool http_reply_parser::end_of_chunk_size(http_reply& reply) {
    // At most eight hexadecimal digits, so the value fits; an empty line reads as 0.
    chunk_size = static_cast<uint32_t>(std::strtoul(chunk_size_text.c_str(), nullptr, 16));
    chunk_size_text.clear();
    if (chunk_size == 0) {
        return true;
    }
    if (uint64_t{reply.content_length} + chunk_size > max_body) {
        ZORODERO_LOG("ERROR") << kConsume << " chunked body over " << max_body;
        return false;
    }
    bytes_received = 0;
    state = chunk_data;
    return boost::indeterminate;
}

}  // namespace async::http
