#include "zorodero/net/udp/udp_server.h"

#include <poll.h>

#include <boost/asio/post.hpp>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/udp/enet_peer_settings.h"
#include "zorodero/io/interpreter_lock.h"
#include "zorodero/net/udp/udp_command_queue.h"
#include "zorodero/net/udp/udp_listen_connection.h"

namespace async {

namespace {

constexpr enet_uint32 kServiceWaitMs = 10;

}  // namespace

udp_server::udp_server(boost::asio::io_context& io) : server(io), commands_(std::make_shared<udp_command_queue>()) {}

udp_server::~udp_server() {
    if (thread_.joinable()) {
        // The host thread's own reference may be the last one.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            state.store(stopped);
            thread_.join();
        }
    }
    close_host();
}

void udp_server::bind(const std::string& host, uint32_t port) {
    if (get_state() != created) {
        return;
    }
    if (host == host_ && port == port_) {
        ZORODERO_LOG("ERROR") << "async::udp_server::bind"
                              << " bind the same host";
        return;
    }
    host_ = host;
    port_ = port;
    enet_address_set_host(&address_, host.c_str());
    address_.port = static_cast<enet_uint16>(port);
}

void udp_server::listen() {
    reset_connection();
    start();
}

void udp_server::start() {
    if (enet_initialize() != 0) {
        ZORODERO_LOG("ERROR") << "async::udp_server::start"
                              << " Failed to init enet";
        return;
    }
    server::start();
    auto self = std::static_pointer_cast<udp_server>(shared_from_this());
    boost::asio::post(*io_service, [self] { self->handle_start_server(); });
}

void udp_server::handle_start_server() {
    std::lock_guard lock(threadMutex_);
    if (get_state() != running) {
        return;
    }
    enetHost_ = enet_host_create(&address_, maxPeers_.load(), kEnetChannels, 0, 0);
    if (enetHost_ == nullptr) {
        ZORODERO_LOG("ERROR") << "async::udp_server::handle_start_server"
                              << " Failed to create an ENet server host.";
        return;
    }
    auto self = std::static_pointer_cast<udp_server>(shared_from_this());
    thread_ = std::thread([self] { self->service_loop(); });
}

void udp_server::stop() {
    server::stop();
    std::thread joined;
    {
        std::lock_guard lock(threadMutex_);
        joined = std::move(thread_);
    }
    if (joined.joinable()) {
        // The host thread may wait for the interpreter lock to prepare a connection.
        without_interpreter_lock([&joined] { joined.join(); });
    }
    std::lock_guard lock(threadMutex_);
    close_host();
}

void udp_server::close_host() {
    if (enetHost_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < enetHost_->peerCount; ++i) {
        if (const auto link = udp_listen_connection::of_peer(&enetHost_->peers[i])) {
            link->detach_peer();
        }
    }
    enet_host_destroy(enetHost_);
    enetHost_ = nullptr;
    while (commands_->pop() != nullptr) {
    }
    enet_deinitialize();
}

void udp_server::wait_for_work() {
    pollfd watched[2] = {{static_cast<int>(enetHost_->socket), POLLIN, 0}, {commands_->wake_descriptor(), POLLIN, 0}};
    const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
    if (poll(watched, count, static_cast<int>(kServiceWaitMs)) > 0 && count == 2 &&
        (watched[1].revents & POLLIN) != 0) {
        commands_->clear_wake();
    }
}

void udp_server::service_loop() {
    while (get_state() == running) {
        run_commands();
        ENetEvent event{};
        // One pass sends what the commands queued and takes what arrived; with nothing to hand on,
        // the thread sleeps until a datagram or a command comes, or the wait ends.
        if (enet_host_service(enetHost_, &event, 0) <= 0) {
            wait_for_work();
            continue;
        }
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                take_peer(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (const auto link = udp_listen_connection::of_peer(event.peer)) {
                    link->handle_packet(event);
                } else {
                    enet_packet_destroy(event.packet);
                }
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (const auto link = udp_listen_connection::of_peer(event.peer)) {
                    link->detach_peer();
                }
                break;
            default:
                break;
        }
    }
}

void udp_server::run_commands() {
    while (std::unique_ptr<udp_command> command = commands_->pop()) {
        const auto owner = udp_listen_connection::of_peer(command->peer);
        const bool current = owner != nullptr && owner->peer_index() == command->index;
        if (command->kind == udp_command::send) {
            ENetPacket* packet = std::exchange(command->packet, nullptr);
            if (!current || enet_peer_send(command->peer, command->channel, packet) != 0) {
                enet_packet_destroy(packet);
            } else {
                connection::add_write_bytes(static_cast<uint32_t>(packet->dataLength));
            }
        } else if (current) {
            enet_peer_disconnect_later(command->peer, 0);
        }
    }
}

void udp_server::take_peer(ENetPeer* peer) {
    std::shared_ptr<udp_listen_connection> taken;
    {
        std::lock_guard lock(pendingMutex_);
        taken = std::move(pending_);
    }
    if (taken == nullptr) {
        ZORODERO_LOG("ERROR") << "async::udp_server::service"
                              << " no connection to take the peer " << static_cast<const void*>(this);
        enet_peer_disconnect_now(peer, 0);
    } else {
        taken->set_command_queue(commands_);
        taken->set_peer(peer);
        set_peer_timing(peer, timeoutMs_.load());
        taken->set_peer_index(nextIndex_++);
        taken->start();
    }
    reset_connection();
}

void udp_server::reset_connection() {
    auto made = std::make_shared<udp_listen_connection>(*io_service);
    set_pending(made);
    made->add_to_manager();
}

void udp_server::set_pending(std::shared_ptr<udp_listen_connection> pending) {
    std::lock_guard lock(pendingMutex_);
    pending_ = std::move(pending);
}

}  // namespace async
