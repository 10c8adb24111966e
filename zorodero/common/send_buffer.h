#pragma once

#include <memory>

#include <boost/asio/basic_streambuf_fwd.hpp>

namespace async {

// The bytes of one write as they go to a connection: its readable bytes are what is sent.
using send_buffer = std::shared_ptr<boost::asio::basic_streambuf<>>;

}  // namespace async
