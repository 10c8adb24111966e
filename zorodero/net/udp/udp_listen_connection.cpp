#include "zorodero/net/udp/udp_listen_connection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>

#include "zorodero/net/connection_strand.h"
#include "zorodero/net/udp/udp_command_queue.h"

namespace async {

namespace {

using held_connection = std::shared_ptr<udp_listen_connection>;

}  // namespace

udp_listen_connection::udp_listen_connection(boost::asio::io_context& io) : connection(io) {}

udp_listen_connection::~udp_listen_connection() = default;

std::shared_ptr<udp_listen_connection> udp_listen_connection::of_peer(const ENetPeer* peer) {
    const auto* held = static_cast<const held_connection*>(peer->data);
    return held != nullptr ? *held : nullptr;
}

void udp_listen_connection::set_peer(ENetPeer* peer) {
    if (ENetPeer* old = peer_.exchange(nullptr)) {
        delete static_cast<held_connection*>(old->data);
        old->data = nullptr;
        enet_peer_reset(old);
        std::lock_guard lock(addressMutex_);
        remoteAddr_.clear();
        remotePort_ = 0;
    }
    if (peer == nullptr) {
        return;
    }
    char text[64] = {};
    const bool named = enet_address_get_host_ip(&peer->address, text, sizeof text) == 0;
    {
        std::lock_guard lock(addressMutex_);
        remoteAddr_ = named ? text : "";
        remotePort_ = peer->address.port;
    }
    peer->data = new held_connection(std::static_pointer_cast<udp_listen_connection>(shared_from_this()));
    peer_.store(peer);
}

bool udp_listen_connection::close() {
    if (!mark_closed()) {
        return false;
    }
    auto self = std::static_pointer_cast<udp_listen_connection>(shared_from_this());
    boost::asio::post(strand(), [self] {
        self->disconnect_peer();
        self->on_closed();
    });
    return true;
}

void udp_listen_connection::on_closed() { remove_from_manager(); }

void udp_listen_connection::disconnect_peer() {
    ENetPeer* tied = peer();
    if (tied == nullptr) {
        return;
    }
    if (commands_ != nullptr) {
        auto command = std::make_unique<udp_command>();
        command->kind = udp_command::disconnect;
        command->peer = tied;
        command->index = peer_index();
        commands_->push(std::move(command));
        return;
    }
    enet_peer_disconnect_later(tied, 0);
}

void udp_listen_connection::do_disconnect() {
    if (!disconnectRequested_.exchange(true)) {
        close();
    }
}

void udp_listen_connection::detach_peer() {
    set_peer(nullptr);
    close();
}

void udp_listen_connection::handle_packet(const ENetEvent& event) {
    add_read_bytes(static_cast<uint32_t>(event.packet->dataLength));
    enet_packet_destroy(event.packet);
}

void udp_listen_connection::do_async_write_data(send_buffer buffer) { do_async_write_data(std::move(buffer), true, 0); }

void udp_listen_connection::do_async_write_data(send_buffer buffer, bool reliable, uint8_t channel) {
    ENetPeer* tied = peer();
    if (tied == nullptr || buffer == nullptr || is_closed()) {
        return;
    }
    const auto data = buffer->data();
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet == nullptr) {
        return;
    }
    buffer->consume(data.size());
    if (commands_ != nullptr) {
        auto command = std::make_unique<udp_command>();
        command->peer = tied;
        command->packet = packet;
        command->index = peer_index();
        command->channel = channel;
        commands_->push(std::move(command));
        return;
    }
    add_write_bytes(static_cast<uint32_t>(packet->dataLength));
    if (enet_peer_send(tied, channel, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

std::string udp_listen_connection::remote_addr() {
    std::lock_guard lock(addressMutex_);
    return remoteAddr_;
}

uint16_t udp_listen_connection::remote_port() {
    std::lock_guard lock(addressMutex_);
    return remotePort_;
}

}  // namespace async
