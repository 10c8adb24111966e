#include "zorodero/net/tcp_server.h"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/tcp_listen_connection.h"

namespace async {

namespace {

// How long a server short of descriptors or memory waits before it accepts again.
constexpr std::chrono::milliseconds kAcceptRetryPause{100};

bool is_transient(const boost::system::error_code& error) {
    namespace e = boost::asio::error;
    return error == e::no_descriptors || error == boost::system::errc::too_many_files_open_in_system ||
           error == e::no_buffer_space || error == e::no_memory;
}

void log_error(const char* where, const char* what, const void* server, const boost::system::error_code& error) {
    ZORODERO_LOG("ERROR") << where << what << server << " code: " << error.value() << " msg: " << error.message();
}

}  // namespace

tcp_server::tcp_server(boost::asio::io_context& io) : server(io), acceptor_(io) {}

tcp_server::~tcp_server() = default;

void tcp_server::bind(const std::string& host, uint32_t port) {
    using boost::asio::ip::tcp;
    if (get_state() != created) {
        return;
    }
    if (host == host_ && port == port_) {
        ZORODERO_LOG("ERROR") << "async::tcp_server::bind"
                              << " bind the same host";
        return;
    }
    host_ = host;
    port_ = port;
    boost::system::error_code error;
    tcp::resolver resolver(*io_service);
    const auto results = resolver.resolve(host, std::to_string(port), tcp::resolver::address_configured, error);
    if (error || results.empty()) {
        log_error("async::tcp_server::bind", "resolve endpoint error", this, error);
        return;
    }
    const tcp::endpoint endpoint = results.begin()->endpoint();
    std::lock_guard lock(acceptorMutex_);
    if (acceptor_.is_open() && acceptor_.close(error)) {
        log_error("async::tcp_server::bind", "acceptor error", this, error);
        return;
    }
    if (acceptor_.open(endpoint.protocol(), error)) {
        log_error("async::tcp_server::bind", "acceptor open error", this, error);
        return;
    }
    if (acceptor_.set_option(tcp::acceptor::reuse_address(reuseAddress_), error)) {
        log_error("async::tcp_server::bind", "acceptor set reuse error", this, error);
        return;
    }
    if (acceptor_.bind(endpoint, error)) {
        log_error("async::tcp_server::bind", "acceptor bind error", this, error);
    }
}

void tcp_server::listen(uint32_t backlog) {
    backlog_ = backlog;
    reset_connection();
    start();
}

void tcp_server::start() {
    server::start();
    auto self = std::static_pointer_cast<tcp_server>(shared_from_this());
    boost::asio::post(*io_service, [self] { self->handle_start_server(); });
}

void tcp_server::stop() {
    server::stop();
    std::lock_guard lock(acceptorMutex_);
    boost::system::error_code error;
    if (acceptor_.close(error)) {
        log_error("async::tcp_server::stop", "close acceptor error", this, error);
    }
}

void tcp_server::handle_start_server() {
    using boost::asio::ip::tcp;
    {
        // A stop that closed the acceptor first leaves nothing to listen on.
        std::lock_guard lock(acceptorMutex_);
        if (get_state() != running) {
            return;
        }
        boost::system::error_code error;
        if (acceptor_.set_option(tcp::acceptor::keep_alive(true), error)) {
            log_error("async::tcp_server::handle_start_server", "acceptor set keep_alive error", this, error);
            return;
        }
        if (acceptor_.set_option(tcp::no_delay(true), error)) {
            log_error("async::tcp_server::handle_start_server", "acceptor set no_delay error", this, error);
            return;
        }
        if (acceptor_.listen(static_cast<int>(backlog_), error)) {
            log_error("async::tcp_server::handle_start_server", "acceptor listen error", this, error);
            return;
        }
    }
    accept_next();
}

void tcp_server::accept_next() {
    const std::shared_ptr<tcp_listen_connection> target = pending();
    if (target == nullptr) {
        refuse_next();
        return;
    }
    auto self = std::static_pointer_cast<tcp_server>(shared_from_this());
    // The accept holds its connection, as the pending one may be replaced before the peer arrives,
    // and fills a socket of its own, which the connection takes under its lock.
    auto socket = std::make_shared<boost::asio::ip::tcp::socket>(*io_service);
    std::lock_guard lock(acceptorMutex_);
    if (get_state() != running) {
        return;
    }
    acceptor_.async_accept(*socket, [self, target, socket](const boost::system::error_code& error) {
        if (!error) {
            target->adopt_socket(std::move(*socket));
        }
        self->handle_accept(error, target);
    });
}

void tcp_server::refuse_next() {
    auto self = std::static_pointer_cast<tcp_server>(shared_from_this());
    auto socket = std::make_shared<boost::asio::ip::tcp::socket>(*io_service);
    std::lock_guard lock(acceptorMutex_);
    if (get_state() != running) {
        return;
    }
    acceptor_.async_accept(*socket, [self, socket](const boost::system::error_code& error) {
        if (error) {
            self->handle_accept(error, nullptr);
            return;
        }
        ZORODERO_LOG("ERROR") << "async::tcp_server::handle_accept"
                              << " no connection to take the peer " << static_cast<const void*>(self.get());
        boost::system::error_code ignored;
        socket->close(ignored);
        self->reset_connection();
        self->accept_next();
    });
}

void tcp_server::handle_accept(const boost::system::error_code& error,
                               const std::shared_ptr<tcp_listen_connection>& accepted) {
    if (error) {
        log_error("async::tcp_server::handle_accept", "handle_accept error", this, error);
        if (is_transient(error) && get_state() == running) {
            retry_accept_later();
        }
        return;
    }
    {
        std::lock_guard lock(pendingMutex_);
        if (pending_ == accepted) {
            pending_.reset();
        }
    }
    accepted->start();
    reset_connection();
    accept_next();
}

void tcp_server::retry_accept_later() {
    auto self = std::static_pointer_cast<tcp_server>(shared_from_this());
    auto timer = std::make_shared<boost::asio::steady_timer>(*io_service, kAcceptRetryPause);
    timer->async_wait([self, timer](const boost::system::error_code& error) {
        if (!error && self->get_state() == running) {
            self->accept_next();
        }
    });
}

void tcp_server::reset_connection() {
    auto made = std::make_shared<tcp_listen_connection>(*io_service);
    set_pending(made);
    made->add_to_manager();
}

void tcp_server::set_pending(std::shared_ptr<tcp_listen_connection> pending) {
    std::lock_guard lock(pendingMutex_);
    pending_ = std::move(pending);
}

std::shared_ptr<tcp_listen_connection> tcp_server::pending() const {
    std::lock_guard lock(pendingMutex_);
    return pending_;
}

}  // namespace async
