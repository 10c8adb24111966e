// "_zorodero_test": what the script tests of `zorodero` need of the library's inside: lines of
// a chosen length in the log cache, and queued calls as the I/O side would queue them.
#include <Python.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/python/bind/call.h"
#include "engine/python/bind/module.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/io/service_call_helper.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/net/service_type.h"

namespace zorodero_test {

int32_t g_callsRun = 0;

void file_log_line(const std::string& text) { async::log_cache_instance().push(text); }

// Queued calls that count themselves; one that fails throws as a native call can.
void queue_calls(uint32_t count, bool failing) {
    for (uint32_t i = 0; i < count; ++i) {
        async::service_manager::instance().push_call(
            std::make_unique<async::channel_callback_service_call_helper>([failing] {
                ++g_callsRun;
                if (failing) {
                    throw std::runtime_error("queued call failed");
                }
            }));
    }
}

int32_t calls_run() { return g_callsRun; }

// Takes only values of the module's enumeration, as the RPC handler's constructor will.
int32_t service_number(async::service_type type) { return type; }

uint64_t arq_timeout() { return async::get_arq_timeout(); }
uint32_t max_rpc_processed_per_tick() { return async::max_rpc_processed_per_tick(); }
uint32_t max_timer_processed_per_tick() { return async::max_timer_processed_per_tick(); }
bool use_condition() { return async::use_condition(); }
bool arq_fast_flush() { return async::arq_fast_flush(); }
bool arq_rdc_check() { return async::arq_rdc_check(); }
std::string login_path() { return async::service_manager::instance().login_path(); }

PyMethodDef g_functions[] = {
    zubo::python::bind::Function<"file_log_line", &file_log_line>(),
    zubo::python::bind::Function<"queue_calls", &queue_calls, false>(),
    zubo::python::bind::Function<"calls_run", &calls_run>(),
    zubo::python::bind::Function<"service_number", &service_number>(),
    zubo::python::bind::Function<"arq_timeout", &arq_timeout>(),
    zubo::python::bind::Function<"max_rpc_processed_per_tick", &max_rpc_processed_per_tick>(),
    zubo::python::bind::Function<"max_timer_processed_per_tick", &max_timer_processed_per_tick>(),
    zubo::python::bind::Function<"use_condition", &use_condition>(),
    zubo::python::bind::Function<"arq_fast_flush", &arq_fast_flush>(),
    zubo::python::bind::Function<"arq_rdc_check", &arq_rdc_check>(),
    zubo::python::bind::Function<"login_path", &login_path>(),
    zubo::python::bind::kEndOfTable,
};

extern "C" void init_zorodero_test() { zubo::python::bind::CreateModule({"_zorodero_test", nullptr, g_functions}); }

[[maybe_unused]] const bool g_appended =
    PyImport_AppendInittab(const_cast<char*>("_zorodero_test"), init_zorodero_test) == 0;

}  // namespace zorodero_test
