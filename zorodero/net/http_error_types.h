#pragma once

#include <cstdint>

namespace async::http {

// The outcome of an HTTP request as its script callback receives it.
enum http_error_types : int32_t {
    http_no_error = 0,
    http_err_resolve = 1,
    http_err_connect = 2,
    http_err_handshake = 3,
    http_err_read = 4,
    http_err_write = 5,
    http_err_parse = 6,
    http_err_timeout = 7,
};

}  // namespace async::http
