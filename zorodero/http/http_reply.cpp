#include "zorodero/http/http_reply.h"

#include <boost/lexical_cast.hpp>

namespace async::http {

void http_reply::parse_headers() {
    for (const header& line : headers) {
        if (line.name == "content-length") {
            has_content_length = true;
            const auto length = boost::lexical_cast<int32_t>(line.value);
            if (length < 0) {
                throw boost::bad_lexical_cast();
            }
            content_length = static_cast<uint32_t>(length);
        } else if (line.name == "transfer-encoding") {
            if (line.value == "chunked") {
                chunked = true;
            }
        } else if (line.name == "content-type") {
            content_type = line.value;
        } else if (line.name == "connection") {
            // Values are stored lower-cased already.
            keep_alive = line.value == "keep-alive" ? 1 : 0;
        }
    }
}

void http_reply::clear() { *this = http_reply{}; }

}  // namespace async::http
