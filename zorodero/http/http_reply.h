#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace async::http {

// One received header line; name and value are stored lower-cased.
struct header {
    std::string name;
    std::string value;
};

// One parsed HTTP reply. The client owns it until the reply is handed on; from then on nobody
// changes it, so the main thread reads it without a lock.
struct http_reply {
    // Reads the framing fields from `headers`, a later header overriding an earlier one. Throws
    // boost::bad_lexical_cast when a Content-Length value is not a non-negative 32-bit number.
    void parse_headers();
    // Back to a freshly made reply (an interim 1xx reply is dropped this way).
    void clear();

    bool chunked = false;
    bool has_content_length = false;
    uint32_t http_version_major = 0;
    uint32_t http_version_minor = 0;
    // Announced length; in a chunked reply the sum of the chunks received.
    uint32_t content_length = 0;
    uint32_t keep_alive = 0;
    std::string status_code;
    std::string status_message;
    std::string content_type;
    std::string content;
    std::vector<header> headers;
};

}  // namespace async::http
