#include "zorodero/net/connection.h"

#include <boost/asio/post.hpp>

#include "zorodero/net/connection_manager.h"
#include "zorodero/net/connection_strand.h"

namespace async {

connection::connection(boost::asio::io_context& io) : strand_(std::make_shared<connection_strand>(io)) {}

connection::~connection() = default;

void connection::async_write_data(send_buffer buffer) {
    boost::asio::post(*strand_, [self = shared_from_this(), buffer = std::move(buffer)]() mutable {
        self->do_async_write_data(std::move(buffer));
    });
}

void connection::async_write_data(send_buffer buffer, bool reliable, uint8_t channel) {
    boost::asio::post(*strand_, [self = shared_from_this(), buffer = std::move(buffer), reliable, channel]() mutable {
        self->do_async_write_data(std::move(buffer), reliable, channel);
    });
}

void connection::async_resume_input() {
    boost::asio::post(*strand_, [self = shared_from_this()] { self->resume_input(); });
}

void connection::async_disconnect() {
    boost::asio::post(*strand_, [self = shared_from_this()] { self->do_disconnect(); });
}

void connection::add_to_manager() { connection_manager::instance().add_connection(shared_from_this()); }

void connection::remove_from_manager() { connection_manager::instance().remove_connection(shared_from_this()); }

void connection::add_read_bytes(uint32_t count) { connection_manager::instance().add_read_bytes(count); }

void connection::add_write_bytes(uint32_t count) { connection_manager::instance().add_write_bytes(count); }

bool connection::mark_closed() {
    bool open = false;
    return closed_.compare_exchange_strong(open, true);
}

}  // namespace async
