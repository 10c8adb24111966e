#include "zorodero/http/http_client_proxy.h"

#include <cmath>
#include <limits>

#include "engine/python/bind/converters.h"
#include "zorodero/common/cache_log_stream.h"
#include "zorodero/http/http_client_manager.h"
#include "zorodero/io/callback_manager.h"

namespace async::http {

namespace {

constexpr const char* kStart = "async::http::http_client_proxy::start";

// Anything that would end the request line or the header block early would let the script's text
// forge a request of its own. The headers go between two line ends, so one at either end of them
// makes an empty line too.
bool request_text_is_sound(const std::string& path, const std::string& headers) {
    return path.find_first_of("\r\n ") == std::string::npos &&
           (headers.empty() || ("\r\n" + headers + "\r\n").find("\r\n\r\n") == std::string::npos);
}

}  // namespace

http_client_proxy::http_client_proxy(const std::string& host, uint16_t port, const std::string& method,
                                     const std::string& path, const std::string& headers, double timeout, bool https,
                                     const std::string& body, bool keep_alive)
    : host_(host),
      port_(port),
      method_(method),
      path_(path),
      headers_(headers),
      timeout_(timeout),
      https_(https),
      body_(body),
      keep_alive_(keep_alive) {}

http_client_proxy::~http_client_proxy() = default;

std::chrono::milliseconds http_client_proxy::timeout_ms(double seconds) {
    const double ms = std::trunc(seconds * 1000.0);
    if (!(ms > 0.0)) {
        return std::chrono::milliseconds(0);
    }
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return std::chrono::milliseconds(static_cast<int32_t>(std::min(ms, kMax)));
}

bool http_client_proxy::start() {
    const bool withoutBody = method_ == "GET" || method_ == "DELETE";
    const bool withBody = method_ == "POST" || method_ == "PUT";
    if (!withoutBody && !withBody) {
        ZORODERO_LOG("ERROR") << kStart << "only support GET or POST or PUT or DELETE method currently, but got "
                              << method_;
        return false;
    }
    if (!request_text_is_sound(path_, headers_)) {
        ZORODERO_LOG("ERROR") << kStart << " path holds CR, LF or a space, or headers hold an empty line";
        return false;
    }
    // Every request holds the proxy until its completion has run, also after the script's object
    // was released by an earlier one.
    auto self = shared_from_this();
    reply_handler handler = [self](http_error_types error, const std::shared_ptr<http_reply>& reply) {
        self->handle_reply(error, reply);
    };
    auto& manager = http_client_manager::instance();
    const auto timeout = timeout_ms(timeout_);
    if (withoutBody && https_) {
        manager.ssl_request(host_, port_, path_, headers_, timeout, std::move(handler), keep_alive_, method_);
    } else if (withoutBody) {
        manager.request(host_, port_, path_, headers_, timeout, std::move(handler), keep_alive_, method_);
    } else if (https_) {
        manager.ssl_request_with_body(host_, port_, path_, headers_, {}, body_, timeout, std::move(handler),
                                      keep_alive_, method_);
    } else {
        manager.request_with_body(host_, port_, path_, headers_, {}, body_, timeout, std::move(handler), keep_alive_,
                                  method_);
    }
    return true;
}

http_client_proxy_wrapper::http_client_proxy_wrapper(PyObject* self, const std::string& host, uint16_t port,
                                                     const std::string& method, const std::string& path,
                                                     const std::string& headers, double timeout, bool https,
                                                     const std::string& body, bool keep_alive)
    : http_client_proxy(host, port, method, path, headers, timeout, https, body, keep_alive), self_(self) {
    Py_INCREF(self_);
}

http_client_proxy_wrapper::~http_client_proxy_wrapper() = default;

void http_client_proxy_wrapper::start_from_script() {
    if (!start() && self_ != nullptr) {
        // The caller's frame still holds the script object.
        Py_CLEAR(self_);
    }
}

void http_client_proxy_wrapper::handle_reply(http_error_types error, const std::shared_ptr<http_reply>& reply) {
    auto self = std::static_pointer_cast<http_client_proxy_wrapper>(shared_from_this());
    callback_manager::instance().push([self, error, reply] { self->deliver(error, *reply); });
}

void http_client_proxy_wrapper::deliver(http_error_types error, const http_reply& reply) {
    PyObject* script = self_;
    if (script == nullptr) {
        // An earlier request of this proxy delivered its callback.
        return;
    }
    PyObject* headers = Py_None;
    PyObject* body = Py_None;
    Py_INCREF(headers);
    Py_INCREF(body);
    if (error == http_no_error) {
        Py_DECREF(headers);
        Py_DECREF(body);
        headers = PyDict_New();
        body = PyString_FromStringAndSize(reply.content.data(), static_cast<Py_ssize_t>(reply.content.size()));
        for (std::size_t i = 0; headers != nullptr && i < reply.headers.size(); ++i) {
            const header& line = reply.headers[i];
            PyObject* value = PyString_FromStringAndSize(line.value.data(), static_cast<Py_ssize_t>(line.value.size()));
            if (value == nullptr || PyDict_SetItemString(headers, line.name.c_str(), value) != 0) {
                Py_CLEAR(headers);
            }
            Py_XDECREF(value);
        }
    }
    PyObject* code = zubo::python::bind::Converter<http_error_types>::ToPython(error);
    PyObject* result = nullptr;
    if (headers != nullptr && body != nullptr && code != nullptr) {
        result =
            PyObject_CallMethod(script, const_cast<char*>("callback"), const_cast<char*>("OOO"), code, headers, body);
    }
    if (result == nullptr) {
        PyErr_Print();
    }
    Py_XDECREF(result);
    Py_XDECREF(code);
    Py_XDECREF(headers);
    Py_XDECREF(body);
    self_ = nullptr;
    Py_DECREF(script);
}

}  // namespace async::http
