#pragma once

#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "zorodero/common/send_buffer.h"
#include "zorodero/http/http_reply_parser.h"
#include "zorodero/net/http_error_types.h"

namespace async {
struct connection_strand;
}

namespace async::http {

// Completion of one request, called once on the connection's strand.
using reply_handler = std::function<void(http_error_types, const std::shared_ptr<http_reply>&)>;

// What the HTTP and HTTPS clients share: the request, its reply and parser, its handler and its
// deadline, and what a read means for them. The client owning it calls everything on its strand.
class http_exchange {
public:
    // What the client does after a read.
    enum class next { read_more, finish, enter_pool, leave_pool };

    http_exchange(boost::asio::io_context& io, const std::string& host, uint16_t port, const std::string& path,
                  const std::string& headers, const std::string& content_type, const std::string& body,
                  std::chrono::milliseconds timeout, reply_handler handler, const char* method);
    // Strand: a new request on a pooled connection, with a fresh reply and parser.
    void replace(std::string method, const std::string& path, const std::string& headers,
                 const std::string& content_type, const std::string& body, std::chrono::milliseconds timeout,
                 reply_handler handler);

    // The request as the wire carries it.
    send_buffer request_bytes() const;
    // Calls and then drops the handler; false when the request was reported already.
    bool notify(http_error_types code);
    // Strand: the deadline of the current request; `expired` runs on the strand when it passes, not
    // when it was cancelled or re-armed meanwhile.
    void arm_timer(connection_strand& strand, std::function<void()> expired);
    void cancel_timer();
    // Strand: one completed read. `where` names the client function for the parse-error line.
    next on_read(const boost::system::error_code& error, const char* data, std::size_t bytes, const char* where);

    const std::string host;
    const uint16_t port;
    std::string method;
    bool keep_alive = false;
    bool idle = false;

private:
    next on_reply_bytes(const char* data, std::size_t bytes, const char* where);
    // What is left of a chunked reply (its trailer and last empty line) may come after it completed,
    // even in a later read; returns the bytes that belonged to it, or npos when it runs over its cap.
    std::size_t skip_trailer(const char* data, std::size_t bytes);

    std::string path_;
    std::string headers_;
    std::string content_type_;
    std::string body_;
    std::shared_ptr<http_reply> reply_;
    http_reply_parser parser_;
    reply_handler handler_;
    std::chrono::milliseconds timeout_;
    boost::asio::steady_timer timer_;
    // Tells a wait that completed late from the wait of the current request.
    uint64_t timer_generation_ = 0;
    // Characters of the trailer line being skipped, and of the whole trailer; -1: no trailer due.
    int32_t trailer_line_ = -1;
    uint32_t trailer_bytes_ = 0;
};

}  // namespace async::http
