/*
 * Builds the script module when the interpreter imports it and starts the native library behind
 * it. initzorodero first sets up threading, the process-wide singletons and the shutdown hook,
 * then creates the module and adds enums and classes to it step by step. Each step depends on the
 * module pointer, and a failing one ends the function early. The init function returns void, so
 * the pending script exception is what tells the importer of a failure.
 */
#include "zorodero/asyncore/zorodero_module.h"

#include <Python.h>

#include <iterator>
#include <mutex>

#include "engine/python/bind/call.h"
#include "engine/python/bind/enum_type.h"
#include "engine/python/bind/module.h"
#include "engine/python/host_extensions.h"
#include "engine/python/script_module_table.h"
#include "zorodero/asyncore/async_connection_class.h"
#include "zorodero/asyncore/async_functions.h"
#include "zorodero/asyncore/async_server_class.h"
#include "zorodero/asyncore/async_arq_classes.h"
#include "zorodero/asyncore/http_client_proxy_class.h"
#include "zorodero/asyncore/async_udp_classes.h"
#include "zorodero/asyncore/rpc_handler_class.h"
#include "zorodero/common/formula.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/io/io_manager.h"
#include "zorodero/net/connection_manager.h"
#include "zorodero/net/filter_type.h"
#include "zorodero/net/http_error_types.h"
#include "zorodero/net/server_manager.h"
#include "zorodero/net/service_type.h"
#include "zorodero/timer/timer_manager.h"

namespace async {
namespace {

using zubo::python::bind::EnumSpec;
using zubo::python::bind::EnumValue;
using zubo::python::bind::Function;

// The strings are the names scripts call, so renaming one breaks its callers even when the C++
// function stays. CPython keeps pointers into this table, which therefore has static storage.
PyMethodDef g_functions[] = {
    Function<"start", &async_start>(),
    Function<"stop", &async_stop>(),
    Function<"poll", &async_poll, false>(),
    Function<"set_use_condition", &set_use_condition>(),
    Function<"set_arq_fast_flush", &set_arq_fast_flush>(),
    Function<"set_arq_timeout", &set_arq_timeout>(),
    Function<"use_arq_rdc_check", &use_arq_rdc_check>(),
    Function<"add_timer", &add_timer>(),
    Function<"add_repeat_timer", &add_repeat_timer>(),
    Function<"del_timer", &del_timer>(),
    Function<"set_timer_handler", &set_timer_handler>(),
    Function<"reset_timer_handler", &reset_timer_handler>(),
    Function<"get_thread_num", &get_thread_num>(),
    Function<"set_thread_num", &set_thread_num>(),
    Function<"set_login_path", &set_login_path>(),
    Function<"get_loop_time", &get_loop_time>(),
    Function<"set_loop_time", &set_loop_time>(),
    Function<"get_read_bytes", &get_read_bytes>(),
    Function<"get_write_bytes", &get_write_bytes>(),
    Function<"reset_read_bytes", &reset_read_bytes>(),
    Function<"reset_write_bytes", &reset_write_bytes>(),
    Function<"set_max_rpc_processed_per_tick", &set_max_rpc_processed_per_tick>(),
    Function<"set_max_timer_processed_per_tick", &set_max_timer_processed_per_tick>(),
    Function<"flush_cached_log", &flush_cached_log>(),
    zubo::python::bind::kEndOfTable,
};

// Registration order is the order scripts see.
constexpr EnumValue kServiceTypes[] = {
    {"none", none},
    {"login", login},
    {"gate", gate},
    {"gate_client", gate_client},
    {"dbmanager", dbmanager},
    {"gate_game", gate_game},
    {"gamemanager", gamemanager},
    {"dbmanager_client", dbmanager_client},
    {"gate_game_client", gate_game_client},
    {"gamemanager_client", gamemanager_client},
    {"hub_client", hub_client},
};

// The script name and the native constant stand side by side in each entry, so entries can be
// reordered without changing what a name means.
constexpr EnumValue kFilterTypes[] = {
    {"eq", filter::eq}, {"ne", filter::ne}, {"gt", filter::gt},
    {"ge", filter::ge}, {"lt", filter::lt}, {"le", filter::le},
};

constexpr EnumValue kHttpErrorTypes[] = {
    {"http_no_error", http::http_no_error},       {"http_err_resolve", http::http_err_resolve},
    {"http_err_connect", http::http_err_connect}, {"http_err_handshake", http::http_err_handshake},
    {"http_err_read", http::http_err_read},       {"http_err_write", http::http_err_write},
    {"http_err_parse", http::http_err_parse},     {"http_err_timeout", http::http_err_timeout},
};

// The process-wide side: the log cache with the clock's line first, then the managers.
void init_library_once() {
    // Only the first import in the process does the work, and a later or concurrent call returns
    // after it is complete. If the lambda throws, the flag stays unset and the next call tries
    // again.
    static std::once_flag once;
    std::call_once(once, [] {
        // The cache must exist before init_timestamp, which files a line into it. As a local
        // static finished here, it is also destroyed at exit after the statics that are finished
        // later.
        log_cache_instance();
        init_timestamp();
        io_manager::instance();
        timer_manager::instance();
        server_manager::instance();
        connection_manager::instance();
    });
}

// The interpreter is about to end: the I/O thread must not reach it any more, and the timer
// handler goes while its interpreter still exists.
void stop_library_before_interpreter_ends() { async_stop(); }

// The value is never read. The initializer is what counts: it registers the module's name and init
// function while the program's static objects are being set up.
[[maybe_unused]] const bool g_inTable = zubo::python::RegisterScriptModule("zorodero", initzorodero);

}  // namespace
}  // namespace async

extern "C" void initzorodero() {
    using namespace zubo::python::bind;
    // Creates the interpreter lock in interpreters that do not make it at startup. It comes before
    // the managers, so the lock exists before any of the networking code is set up.
    PyEval_InitThreads();
    async::init_library_once();
    // Set before the module is created, so the hook is in place even when a later step fails and
    // the import ends with an exception.
    zubo::python::GetHostExtensions().stopNetworking = async::stop_library_before_interpreter_ends;
    PyObject* module = CreateModule({"zorodero", nullptr, async::g_functions});
    if (module == nullptr) {
        return;
    }
    // std::size takes the count from the array itself, so a new entry in kServiceTypes needs no
    // second change here.
    const EnumSpec serviceTypes{"service_type", "zorodero.service_type", "async::service_type", async::kServiceTypes,
                                std::size(async::kServiceTypes)};
    const EnumSpec filterTypes{"filter_type", "zorodero.filter_type", "async::filter::ftype", async::kFilterTypes,
                               std::size(async::kFilterTypes)};
    const EnumSpec httpErrorTypes{"http_error_types", "zorodero.http_error_types", "async::http::http_error_types",
                                  async::kHttpErrorTypes, std::size(async::kHttpErrorTypes)};
    // The enums go in ahead of the classes; the constructor of rpc_handler, for one, takes a
    // service_type.
    if (!AddEnum<async::service_type>(module, serviceTypes) || !AddEnum<async::filter::ftype>(module, filterTypes)) {
        return;
    }
    if (!AddEnum<async::http::http_error_types>(module, httpErrorTypes)) {
        return;
    }
    // Returning at once keeps the exception of the failed step; going on would run more
    // interpreter calls with an error pending.
    if (!async::add_rpc_handler_class(module)) {
        return;
    }
    if (!async::add_async_connection_class(module)) {
        return;
    }
    if (!async::add_async_server_class(module)) {
        return;
    }
    if (!async::add_http_client_proxy_class(module)) {
        return;
    }
    if (!async::add_async_udp_classes(module)) {
        return;
    }
    // The result needs no test: nothing follows, and a failure leaves its exception set for the
    // importer.
    async::add_async_arq_classes(module);
}
