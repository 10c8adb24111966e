#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/io_context_strand.hpp>

namespace async {

// The strand of one connection: its handlers and everything posted to it run one at a time, in
// order. Only the connection kinds include this; the base's header names it alone.
struct connection_strand : boost::asio::io_context::strand {
    using boost::asio::io_context::strand::strand;
};

}  // namespace async
