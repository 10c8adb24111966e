#include "zorodero/net/udp/async_udp_connection.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/udp/enet_peer_settings.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/net/connection_strand.h"
#include "zorodero/proto/service.h"

namespace async {

namespace {

constexpr const char* kName = "async::async_udp_connection";
// A connected client services its host this often; a connecting one too, until its time-out.
constexpr std::chrono::milliseconds kPollInterval{10};

std::shared_ptr<async_udp_connection> self_of(async_udp_connection* link) {
    return std::static_pointer_cast<async_udp_connection>(link->shared_from_this());
}

}  // namespace

async_udp_connection::async_udp_connection(boost::asio::io_context& io) : udp_listen_connection(io), timer_(io) {}

async_udp_connection::~async_udp_connection() {
    if (client_ != nullptr) {
        enet_host_destroy(client_);
    }
}

void async_udp_connection::connect(const std::string& host, uint32_t port) {
    auto self = self_of(this);
    boost::asio::post(strand(), [self, host, port] { self->do_connect(host, port); });
}

void async_udp_connection::do_connect(const std::string& host, uint32_t port) {
    if (connected() || host.empty() || port == 0 || is_closed()) {
        return;
    }
    host_ = host;
    port_ = port;
    if (client_ != nullptr) {
        set_peer(nullptr);
        enet_host_destroy(client_);
        client_ = nullptr;
    }
    client_ = enet_host_create(nullptr, 1, kEnetChannels, 0, 0);
    if (client_ == nullptr) {
        ZORODERO_LOG("ERROR") << "Failed to create an ENet client host.";
        return;
    }
    ENetAddress address{};
    enet_address_set_host(&address, host.c_str());
    address.port = static_cast<enet_uint16>(port);
    ENetPeer* peer = enet_host_connect(client_, &address, kEnetChannels, 0);
    if (peer == nullptr) {
        ZORODERO_LOG("ERROR") << "Failed to connect server";
        enet_host_destroy(client_);
        client_ = nullptr;
        return;
    }
    add_to_manager();
    set_peer(peer);
    const uint32_t timeout = timeout_ms();
    set_peer_timing(peer, timeout);
    connectDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    service_host();
}

void async_udp_connection::service_host() {
    if (is_closed() || client_ == nullptr || peer() == nullptr) {
        return;
    }
    ENetEvent event{};
    while (client_ != nullptr && enet_host_service(client_, &event, 0) > 0) {
        handle_client_event(event);
    }
    if (is_closed()) {
        return;
    }
    if (!connected() && std::chrono::steady_clock::now() >= connectDeadline_) {
        close();
        return;
    }
    auto self = self_of(this);
    timer_.expires_after(kPollInterval);
    timer_.async_wait(boost::asio::bind_executor(strand(), [self](const boost::system::error_code& error) {
        if (!error) {
            self->service_host();
        }
    }));
}

void async_udp_connection::handle_client_event(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            mark_close_flag();
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            set_peer(nullptr);
            close();
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            handle_packet(event);
            break;
        default:
            break;
    }
}

void async_udp_connection::disconnect_peer() {
    if (client_ == nullptr) {
        udp_listen_connection::disconnect_peer();
        return;
    }
    timer_.cancel();
    if (ENetPeer* tied = peer()) {
        enet_peer_disconnect(tied, 0);
        enet_host_flush(client_);
    }
    set_peer(nullptr);
    enet_host_destroy(client_);
    client_ = nullptr;
}

bool async_udp_connection::set_handler(PyObject* handlerObject) {
    return service_.set_handler(*this, handlerObject, "async::async_udp_connection::set_handler");
}

void async_udp_connection::async_write(std::string_view data, bool reliable, uint8_t channel) {
    auto buffer = std::make_shared<boost::asio::streambuf>();
    buffer->sputn(data.data(), static_cast<std::streamsize>(data.size()));
    async_write_data(std::move(buffer), reliable, channel);
}

void async_udp_connection::do_async_write_data(send_buffer buffer, bool reliable, uint8_t channel) {
    udp_listen_connection::do_async_write_data(std::move(buffer), reliable, channel);
    if (client_ != nullptr && peer() != nullptr) {
        enet_host_flush(client_);
    }
}

void async_udp_connection::disconnect() {
    if (const std::shared_ptr<service> bound = service_.current()) {
        bound->disconnect();
        return;
    }
    async_disconnect();
}

void async_udp_connection::start() { mark_close_flag(); }

void async_udp_connection::mark_close_flag() { connected_.exchange(true); }

void async_udp_connection::handle_packet(const ENetEvent& event) {
    if (service_.current() == nullptr) {
        handle_unserved_packet();
        enet_packet_destroy(event.packet);
        return;
    }
    add_read_bytes(static_cast<uint32_t>(event.packet->dataLength));
    const bool reliable = (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
    const bool fed = service_.handle_data(event.packet->data, static_cast<uint32_t>(event.packet->dataLength), reliable,
                                          event.channelID);
    enet_packet_destroy(event.packet);
    if (!fed) {
        ZORODERO_LOG("ERROR") << kName << "::handle_connected_read"
                              << " failed in handle_data " << static_cast<const void*>(this);
        close();
    }
}

void async_udp_connection::resume_input() {
    if (!service_.resume_input()) {
        ZORODERO_LOG("ERROR") << kName << "::handle_connected_read"
                              << " failed in handle_data " << static_cast<const void*>(this);
        close();
    }
}

void async_udp_connection::post_close_notification() {
    auto self = self_of(this);
    queue_main_thread_call([self] { self->finish_close(); });
}

void async_udp_connection::finish_close() {
    service_.on_closed(connected_.exchange(false));
    remove_from_manager();
}

}  // namespace async
