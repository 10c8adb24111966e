#include "zorodero/http/http_exchange.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/streambuf.hpp>

#include <algorithm>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/connection_strand.h"
#include "zorodero/net/to_hex.h"

namespace async::http {

namespace {

// Enough of a bad reply to tell what the peer sent, without copying what it chose to send.
constexpr std::size_t kLoggedReplyBytes = 64;

bool carries_body(const std::string& method, const std::string& body) {
    return (method == "POST" || method == "PUT") && !body.empty();
}

}  // namespace

http_exchange::http_exchange(boost::asio::io_context& io, const std::string& host, uint16_t port,
                             const std::string& path, const std::string& headers, const std::string& content_type,
                             const std::string& body, std::chrono::milliseconds timeout, reply_handler handler,
                             const char* method)
    : host(host),
      port(port),
      method(method),
      path_(path),
      headers_(headers),
      content_type_(content_type),
      body_(body),
      reply_(std::make_shared<http_reply>()),
      handler_(std::move(handler)),
      timeout_(timeout),
      timer_(io) {}

void http_exchange::replace(std::string newMethod, const std::string& path, const std::string& headers,
                            const std::string& content_type, const std::string& body, std::chrono::milliseconds timeout,
                            reply_handler handler) {
    method = std::move(newMethod);
    path_ = path;
    headers_ = headers;
    content_type_ = content_type;
    body_ = body;
    timeout_ = timeout;
    handler_ = std::move(handler);
    idle = false;
}

send_buffer http_exchange::request_bytes() const {
    std::string text;
    text.reserve(128 + path_.size() + headers_.size() + body_.size());
    text.append(method).append(" ").append(path_).append(" HTTP/1.1\r\n");
    text.append("Host: ").append(host).append("\r\n");
    text.append(keep_alive ? "Connection: keep-alive\r\n" : "Connection: close\r\n");
    if (carries_body(method, body_)) {
        if (!content_type_.empty()) {
            text.append("Content-Type: ").append(content_type_).append("\r\n");
        }
        text.append("Content-Length: ").append(std::to_string(body_.size())).append("\r\n");
    }
    if (!headers_.empty()) {
        text.append(headers_).append("\r\n");
    }
    text.append("\r\n");
    text.append(body_);
    auto buffer = std::make_shared<boost::asio::streambuf>();
    buffer->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    return buffer;
}

bool http_exchange::notify(http_error_types code) {
    if (!handler_) {
        return false;
    }
    const reply_handler handler = std::move(handler_);
    handler_ = nullptr;
    handler(code, reply_);
    return true;
}

void http_exchange::arm_timer(connection_strand& strand, std::function<void()> expired) {
    const uint64_t generation = ++timer_generation_;
    timer_.expires_after(timeout_);
    timer_.async_wait(boost::asio::bind_executor(
        strand, [this, generation, expired = std::move(expired)](const boost::system::error_code& error) {
            // `expired` holds the client, and with it this object.
            if (error != boost::asio::error::operation_aborted && generation == timer_generation_) {
                expired();
            }
        }));
}

void http_exchange::cancel_timer() {
    ++timer_generation_;
    timer_.cancel();
}

http_exchange::next http_exchange::on_read(const boost::system::error_code& error, const char* data, std::size_t bytes,
                                           const char* where) {
    if (error) {
        if (idle) {
            idle = false;
            return next::leave_pool;
        }
        // Only a clean end of stream (over TLS, after the peer's close notification) ends a body
        // that runs until the close; a reset or a truncation loses its tail.
        const bool ended = error == boost::asio::error::eof && reply_->keep_alive != 1 &&
                           parser_.state == http_reply_parser::content_until_close;
        notify(ended ? http_no_error : http_err_read);
        return next::finish;
    }
    if (trailer_line_ >= 0) {
        const std::size_t skipped = skip_trailer(data, bytes);
        if (skipped == std::string::npos) {
            if (idle) {
                idle = false;
                return next::leave_pool;
            }
            notify(http_err_parse);
            return next::finish;
        }
        data += skipped;
        bytes -= skipped;
        if (bytes == 0) {
            return next::read_more;
        }
    }
    if (idle) {
        // Nothing may arrive while no request is out.
        idle = false;
        return next::leave_pool;
    }
    return on_reply_bytes(data, bytes, where);
}

http_exchange::next http_exchange::on_reply_bytes(const char* data, std::size_t bytes, const char* where) {
    std::size_t used = 0;
    const boost::tribool result = parser_.parse(*reply_, data, data + bytes, &used);
    if (boost::indeterminate(result)) {
        return next::read_more;
    }
    if (!result) {
        ZORODERO_LOG("ERROR") << where << " Error in reply parser:"
                              << to_hex(std::string_view(data, std::min(bytes, kLoggedReplyBytes)));
        notify(http_err_parse);
        return next::finish;
    }
    notify(http_no_error);
    if (reply_->keep_alive != 1) {
        return next::finish;
    }
    cancel_timer();
    const bool chunked = reply_->chunked;
    reply_ = std::make_shared<http_reply>();
    parser_.reset();
    idle = true;
    if (chunked) {
        trailer_line_ = 0;
        trailer_bytes_ = 0;
        const std::size_t rest = bytes - used;
        const std::size_t skipped = skip_trailer(data + used, rest);
        if (skipped != rest) {
            idle = false;
            return next::finish;
        }
    }
    return next::enter_pool;
}

std::size_t http_exchange::skip_trailer(const char* data, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        if (++trailer_bytes_ > http_reply_parser::max_header_section) {
            trailer_line_ = -1;
            return std::string::npos;
        }
        const char c = data[i];
        if (c == '\n') {
            if (trailer_line_ == 0) {
                trailer_line_ = -1;
                return i + 1;
            }
            trailer_line_ = 0;
        } else if (c != '\r') {
            ++trailer_line_;
        }
    }
    return bytes;
}

}  // namespace async::http
