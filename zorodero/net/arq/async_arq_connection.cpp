#include "zorodero/net/arq/async_arq_connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include <stdexcept>

#include "zorodero/net/arq/arq_datagrams.h"
#include "zorodero/common/cache_log_stream.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/net/connection_strand.h"
#include "zorodero/net/to_hex.h"
#include "zorodero/proto/service.h"

namespace async {

namespace {

using boost::asio::ip::udp;

constexpr const char* kClientName = "async::async_arq_connection";
constexpr std::chrono::milliseconds kCheckPeriod{500};

std::shared_ptr<async_arq_connection> self_of(async_arq_connection* link) {
    return std::static_pointer_cast<async_arq_connection>(link->shared_from_this());
}

}  // namespace

async_arq_connection::async_arq_connection(boost::asio::io_context& io, uint32_t number)
    : arq_listen_connection(io, number), checkTimer_(io) {}

async_arq_connection::~async_arq_connection() = default;

void async_arq_connection::connect(const std::string& host, uint32_t port) {
    if (host.empty() || port == 0) {
        return;
    }
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(host, error);
    if (error) {
        throw std::invalid_argument("not an IP address: " + host);
    }
    if (port > 65535) {
        throw std::invalid_argument("port out of range");
    }
    const udp::endpoint remote(address, static_cast<uint16_t>(port));
    auto self = self_of(this);
    boost::asio::post(strand(), [self, remote, host, port] { self->do_connect(remote, host, port); });
}

void async_arq_connection::do_connect(const udp::endpoint& remote, const std::string& host, uint32_t port) {
    // A closed connection stays closed: its traffic would be dropped and no close would follow.
    if (connected() || closing() || is_closed() || handshakeState_ != 4) {
        return;
    }
    set_reads_own_socket();
    host_ = host;
    port_ = port;
    create_arq();
    set_remote_endpoint(remote);
    if (!open_socket(remote, "async::async_arq_connection::do_connect")) {
        close_and_notify();
        return;
    }
    set_option();
    handshakeState_ = 1;
    send_sync_1();
    // The first send gave the socket its port.
    note_local_endpoint();
    note_received();
    receive([](arq_listen_connection& link, const boost::system::error_code& error, std::size_t bytes) {
        static_cast<async_arq_connection&>(link).handle_connect_1(error, bytes);
    });
    start_update_timer_once();
    start_check_timer();
}

void async_arq_connection::send_sync_1() {
    std::vector<uint8_t> sync(arq_sync_1_size, 0);
    sync[0] = arq_kind_sync_1;
    do_sync_write_data_impl(sync.data(), sync.size());
}

void async_arq_connection::handle_connect_1(const boost::system::error_code& error, std::size_t bytes) {
    if (closing()) {
        return;
    }
    if (error) {
        ZORODERO_LOG("ERROR") << kClientName << "::handle_connect_1"
                              << " failed in handle_connect_1 " << static_cast<const void*>(this) << " "
                              << error.value() << " " << error.message();
        close_and_notify();
        return;
    }
    const uint8_t* data = read_data();
    if (bytes != arq_sync_size) {
        ZORODERO_LOG("INFO") << kClientName << "::handle_connect_1"
                             << " invalid sync_1 reply: " << static_cast<const void*>(this) << " host: " << host_
                             << " port: " << port_ << " lhost: " << local_addr() << " lport:" << local_port()
                             << " bytes: " << bytes << " data: " << to_hex(data, std::min<std::size_t>(bytes, 64));
        receive([](arq_listen_connection& link, const boost::system::error_code& e, std::size_t n) {
            static_cast<async_arq_connection&>(link).handle_connect_1(e, n);
        });
        return;
    }
    note_received();
    if (data[0] != arq_kind_sync_2) {
        ZORODERO_LOG("INFO") << kClientName << "::handle_connect_1"
                             << " arq sync code error: " << static_cast<int>(data[0]);
        close_and_notify();
        return;
    }
    arq_sync sync = decode_sync(data);
    sync.kind = arq_kind_sync_3;
    sync.nonce += arq_nonce_adjustment;
    const auto encoded = encode_sync(sync);
    savedSync3_.assign(encoded.begin(), encoded.end());
    handshakeState_ = 3;
    do_sync_write_data_impl(savedSync3_.data(), savedSync3_.size());
    receive([](arq_listen_connection& link, const boost::system::error_code& e, std::size_t n) {
        static_cast<async_arq_connection&>(link).handle_connect_2(e, n);
    });
}

void async_arq_connection::handle_connect_2(const boost::system::error_code& error, std::size_t bytes) {
    if (closing()) {
        return;
    }
    if (error || bytes == 0) {
        if (error) {
            ZORODERO_LOG("ERROR") << kClientName << "::handle_connect_2"
                                  << " " << static_cast<const void*>(this) << " " << error.value() << " "
                                  << error.message();
        }
        close_and_notify();
        return;
    }
    note_received();
    const uint8_t* data = read_data();
    // A short datagram (the probe reply) or a repeated sync_2 does not end the handshake.
    if (bytes < arq_keep_alive_size || (bytes == arq_sync_size && data[0] == arq_kind_sync_2)) {
        receive([](arq_listen_connection& link, const boost::system::error_code& e, std::size_t n) {
            static_cast<async_arq_connection&>(link).handle_connect_2(e, n);
        });
        return;
    }
    handshakeState_ = 4;
    mark_close_flag();
    checkTimer_.cancel();
    handle_datagram(data, bytes);
    start_read();
}

void async_arq_connection::start_check_timer() {
    auto self = self_of(this);
    checkTimer_.expires_after(kCheckPeriod);
    checkTimer_.async_wait(boost::asio::bind_executor(
        strand(), [self](const boost::system::error_code& error) { self->on_check_connect_timer(error); }));
}

void async_arq_connection::on_check_connect_timer(const boost::system::error_code& error) {
    if (error || closing()) {
        return;
    }
    if (checkCount_ > 2 * connectTimeout_.load()) {
        ZORODERO_LOG("ERROR") << kClientName << "::on_check_connect_timer"
                              << " " << static_cast<const void*>(this) << " failed to connect: " << host_ << ":"
                              << port_ << " for " << checkCount_ << " times(" << static_cast<int>(handshakeState_)
                              << ")";
        close_and_notify();
        return;
    }
    ZORODERO_LOG("INFO") << kClientName << "::on_check_connect_timer"
                         << " " << static_cast<const void*>(this) << " " << host_ << ":" << port_
                         << " check: " << static_cast<int>(handshakeState_) << ":" << checkCount_;
    if (handshakeState_ == 1) {
        send_sync_1();
    } else if (handshakeState_ == 3) {
        do_sync_write_data_impl(savedSync3_.data(), savedSync3_.size());
    } else {
        checkCount_ = 0;
        return;
    }
    if (closing()) {
        return;
    }
    start_check_timer();
    ++checkCount_;
}

void async_arq_connection::start() {
    mark_close_flag();
    arq_listen_connection::start();
}

void async_arq_connection::mark_close_flag() { connected_.exchange(true); }

bool async_arq_connection::set_handler(PyObject* handlerObject) {
    return service_.set_handler(*this, handlerObject, "async::async_arq_connection::set_handler");
}

bool async_arq_connection::on_message(const uint8_t* data, std::size_t length) {
    if (service_.current() == nullptr) {
        return true;
    }
    return service_.handle_data(data, static_cast<uint32_t>(length));
}

void async_arq_connection::resume_input() {
    if (closing()) {
        return;
    }
    if (!service_.resume_input()) {
        close_and_notify();
        return;
    }
    deliver_messages();
}

void async_arq_connection::async_write(std::string_view data, bool reliable, uint8_t channel) {
    if (!connected()) {
        ZORODERO_LOG("WARNING") << "async::async_arq_connection_wrapper::async_write"
                                << " connection disconnected";
        return;
    }
    auto buffer = std::make_shared<boost::asio::streambuf>();
    buffer->sputn(data.data(), static_cast<std::streamsize>(data.size()));
    async_write_data(std::move(buffer), reliable, channel);
}

void async_arq_connection::disconnect() {
    if (const std::shared_ptr<service> bound = service_.current()) {
        bound->disconnect();
        return;
    }
    async_disconnect();
}

std::string async_arq_connection::get_remote_address_str() {
    return "arq:" + remote_addr() + ":" + std::to_string(remote_port());
}

void async_arq_connection::display_arq() {
    auto self = self_of(this);
    boost::asio::post(strand(), [self] {});
}

void async_arq_connection::post_close_notification() {
    auto self = self_of(this);
    queue_main_thread_call([self] { self->finish_close(); });
}

void async_arq_connection::finish_close() {
    service_.on_closed(connected_.exchange(false));
    remove_from_manager();
}

}  // namespace async
