#pragma once

#include <chrono>
#include <string>
#include <utility>

#include <boost/asio/post.hpp>

#include "zorodero/http/http_exchange.h"

namespace async::http {

// What the HTTP and HTTPS clients do alike around a request. The clients name these their friends.

// Strand: the request's deadline; whichever comes first, the reply or the deadline, is reported,
// and a passed deadline closes the connection.
template <typename Client>
void arm_request_deadline(Client& client) {
    if (client.is_closed()) {
        return;
    }
    auto held = client.self();
    client.exchange_.arm_timer(client.strand(), [held] {
        if (held->exchange_.notify(http_err_timeout)) {
            held->close();
        }
    });
}

// Any thread: the next request on a connection just taken out of the pool.
template <typename Client>
void reuse_for_request(Client& client, std::string method, const std::string& path, const std::string& headers,
                       const std::string& content_type, const std::string& body, std::chrono::milliseconds timeout,
                       reply_handler handler) {
    auto held = client.self();
    boost::asio::post(client.strand(), [held, method = std::move(method), path, headers, content_type, body, timeout,
                                        handler = std::move(handler)]() mutable {
        held->exchange_.replace(std::move(method), path, headers, content_type, body, timeout, std::move(handler));
        if (held->is_closed()) {
            // The server closed it between the pool and this request.
            held->exchange_.notify(http_err_read);
            return;
        }
        arm_request_deadline(*held);
        held->send_request();
    });
}

}  // namespace async::http
