#include "zorodero/net/tcp/async_connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/net/connection_strand.h"
#include "zorodero/proto/service.h"

namespace async {

namespace {

constexpr const char* kName = "async::async_connection";

std::shared_ptr<async_connection> self_of(async_connection* link) {
    return std::static_pointer_cast<async_connection>(link->shared_from_this());
}

}  // namespace

async_connection::async_connection(boost::asio::io_context& io) : tcp_listen_connection(io) {}

async_connection::~async_connection() = default;

void async_connection::connect(const std::string& host, uint32_t port) {
    host_ = host;
    port_ = port;
    // A closed connection stays closed: it would sit in the registry with its socket open.
    if (is_closed()) {
        return;
    }
    add_to_manager();
    start_resolve();
}

void async_connection::start_resolve() {
    using boost::asio::ip::tcp;
    auto resolver = std::make_shared<tcp::resolver>(socket().get_executor());
    auto self = self_of(this);
    resolver->async_resolve(
        host_, std::to_string(port_), tcp::resolver::address_configured,
        boost::asio::bind_executor(strand(), [self, resolver](const boost::system::error_code& error,
                                                              const tcp::resolver::results_type& results) {
            endpoints found;
            for (const auto& entry : results) {
                found.push_back(entry.endpoint());
            }
            self->handle_resolve(error, std::move(found));
        }));
}

void async_connection::handle_resolve(const boost::system::error_code& error, endpoints found) {
    if (is_closed()) {
        return;
    }
    if (error || found.empty()) {
        ZORODERO_LOG("ERROR") << kName << "::handle_resolve"
                              << "resove addr error" << static_cast<const void*>(this) << " code: " << error.value()
                              << " msg: " << error.message();
        on_resolve_failed();
        close();
        return;
    }
    connect_next(std::make_shared<endpoints>(std::move(found)), 0);
}

void async_connection::connect_next(std::shared_ptr<endpoints> found, std::size_t next) {
    auto self = self_of(this);
    const auto endpoint = (*found)[next];
    const auto lock = lock_socket();
    socket().async_connect(
        endpoint, boost::asio::bind_executor(strand(), [self, found, next](const boost::system::error_code& error) {
            self->handle_connect(error, found, next + 1);
        }));
}

void async_connection::handle_connect(const boost::system::error_code& error, std::shared_ptr<endpoints> found,
                                      std::size_t next) {
    if (is_closed()) {
        return;
    }
    if (!error) {
        if (!setsockopt(false)) {
            ZORODERO_LOG("ERROR") << kName << "::handle_connect"
                                  << "handle_connect: setsockopt error" << static_cast<const void*>(this);
            on_connect_failed();
            close();
            return;
        }
        remember_endpoints();
        on_connected();
        arm_read();
        return;
    }
    if (next < found->size()) {
        {
            const auto lock = lock_socket();
            boost::system::error_code ignored;
            socket().close(ignored);
        }
        connect_next(std::move(found), next);
        return;
    }
    ZORODERO_LOG("ERROR") << kName << "::handle_connect"
                          << "handle_connect error" << static_cast<const void*>(this) << " code: " << error.value()
                          << " msg: " << error.message();
    on_connect_failed();
    close();
}

bool async_connection::setsockopt(bool useIpv6) {
    using boost::asio::ip::tcp;
    const auto lock = lock_socket();
    if (!socket().is_open()) {
        ZORODERO_LOG("INFO") << kName << "::setsockopt"
                             << "use ipv6? " << (useIpv6 ? 1 : 0);
        socket().open(useIpv6 ? tcp::v6() : tcp::v4());
    }
    boost::system::error_code error;
    const auto failed = [&](const char* what) {
        ZORODERO_LOG("ERROR") << kName << "::setsockopt" << what << static_cast<const void*>(this)
                              << " code: " << error.value() << " msg: " << error.message();
        return false;
    };
    if (socket().set_option(boost::asio::socket_base::reuse_address(true), error)) {
        return failed("set reuse_address error");
    }
    if (socket().set_option(boost::asio::socket_base::keep_alive(true), error)) {
        return failed("set keep_alive error");
    }
    if (socket().set_option(tcp::no_delay(true), error)) {
        return failed("set no_delay error");
    }
    return true;
}

bool async_connection::set_handler(PyObject* handlerObject) {
    return service_.set_handler(*this, handlerObject, "async::async_connection::set_handler");
}

void async_connection::async_write(std::string_view data) {
    auto buffer = std::make_shared<boost::asio::streambuf>();
    buffer->sputn(data.data(), static_cast<std::streamsize>(data.size()));
    async_write_data(std::move(buffer));
}

void async_connection::disconnect() {
    if (const std::shared_ptr<service> bound = service_.current()) {
        bound->disconnect();
        return;
    }
    async_disconnect();
}

void async_connection::start() {
    mark_close_flag();
    tcp_listen_connection::start();
}

void async_connection::mark_close_flag() { connected_.store(true); }

void async_connection::handle_read(const boost::system::error_code& error, std::size_t bytes) {
    add_read_bytes(static_cast<uint32_t>(bytes));
    if (error) {
        if (!is_closed()) {
            ZORODERO_LOG("ERROR") << kName << "::handle_connected_read"
                                  << " failed in handle_connected_read " << static_cast<const void*>(this)
                                  << " code: " << error.value() << " msg: " << error.message();
        }
        close();
        return;
    }
    if (service_.current() == nullptr) {
        handle_unserved_data(error, bytes);
        return;
    }
    read_on(service_.handle_data(read_data(), static_cast<uint32_t>(bytes)));
}

void async_connection::resume_input() {
    if (readPaused_ && !is_closed()) {
        read_on(service_.resume_input());
    }
}

void async_connection::read_on(bool fed) {
    if (!fed) {
        ZORODERO_LOG("ERROR") << kName << "::handle_connected_read"
                              << " failed in handle_data " << static_cast<const void*>(this);
        close();
        return;
    }
    // A service holding input until its calls have run leaves the rest in the socket.
    readPaused_ = service_.holds_input();
    if (!readPaused_) {
        arm_read();
    }
}

void async_connection::on_send_limit_drop(uint64_t limit) {
    const std::shared_ptr<service> bound = service_.current();
    if (bound == nullptr || !bound->channel().converts_output(0)) {
        return;
    }
    ZORODERO_LOG("ERROR") << kName << "::do_async_write_data"
                          << " dropped a converted frame over the send limit " << limit << "; closing "
                          << static_cast<const void*>(this);
    close();
}

void async_connection::on_closed() { post_close_notification(); }

void async_connection::post_close_notification() {
    auto self = self_of(this);
    queue_main_thread_call([self] { self->finish_close(); });
}

void async_connection::finish_close() {
    service_.on_closed(connected_.exchange(false));
    remove_from_manager();
}

}  // namespace async
