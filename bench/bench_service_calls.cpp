// Incoming RPC calls queued for the main thread and run into a script handler's method through
// the services' bridge, with 1 and 12 arguments, against the interpreter's own
// PyObject_CallFunction of the same method with the same values.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <memory>

#include "zorodero/asyncore/zorodero_module.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/mb_gate_client.h"
#include "zorodero/proto/rpc_handler.h"
#include "zorodero/proto/rpc_service_call_helper.h"
#include "zorodero/proto/script_bridge.h"

namespace {

// A client whose seed_reply hands the script twelve values, as the widest server-role calls do.
class twelve_client : public async::rpc_service<async::connection, mobile::server::IGateClient,
                                                mobile::server::IGateService_Stub, twelve_client> {
public:
    static constexpr const char* kQualifiedName = "twelve_client";
    // The empty table is a function static, so the returned reference stays valid.
    static const dispatch_table& builders() {
        static const dispatch_table none;
        return none;
    }
    using rpc_service::rpc_service;

    // Passes six text and number pairs, twelve values in all, to match the twelve parameters of
    // the script's wide method.
    void seed_reply(google::protobuf::RpcController*, const mobile::server::SessionSeed* request, mobile::server::Void*,
                    google::protobuf::Closure*) override {
        const std::string text = "entity";
        const int32_t number = static_cast<int32_t>(request->seed());
        async::call_script(handler(), "wide", text, number, text, number, text, number, text, number, text, number,
                           text, number);
    }
};

// Builds the interpreter and the script handler on the first call. Both handler methods have empty
// bodies, so what gets timed is the cost of reaching them.
PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        initzorodero();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyRun_String(
            "import zorodero\n"
            "class Handler(zorodero.rpc_handler):\n"
            "    def ping_gate_ack(self, ts):\n"
            "        pass\n"
            "    def wide(self, a, b, c, d, e, f, g, h, i, j, k, l):\n"
            "        pass\n"
            "handler = Handler(zorodero.service_type.gate_client)\n",
            Py_file_input, dict, dict);
        return dict;
    }();
    return globals;
}

// The reference is borrowed: the globals dict keeps the handler alive, and callers must not
// release it.
PyObject* Handler() { return PyDict_GetItemString(Globals(), "handler"); }

// Each pass queues one call and drains the queue at once, so the time covers building the message,
// queueing it and dispatching it. The request serves only as a prototype: New() creates an empty
// message of its type, and field values set on it would not be carried over.
template <typename Service, typename Request>
void QueuedCalls(benchmark::State& state, int methodIndex, const Request& request) {
    // Held for the whole loop, because every queued call is given a raw pointer to this service.
    auto bound = std::make_shared<Service>(nullptr);
    bound->bind_handler(Handler(), async::rpc_handler_of(Handler()));
    // The index is the method's position in the service's proto definition, so Request has to be
    // that method's input type. Reordering the methods there means changing the numbers passed in
    // below.
    const google::protobuf::MethodDescriptor* method = bound->GetDescriptor()->method(methodIndex);
    async::service_manager& queue = async::service_manager::instance();
    for (auto _ : state) {
        // A new message is needed on each pass, since its ownership moves into the queued call.
        queue.push_call(std::make_unique<async::rpc_service_call_helper>(
            bound->get_guard(), bound.get(), method, std::unique_ptr<google::protobuf::Message>(request.New()),
            async::call_share{}));
        queue.process_rpc_calls();
    }
    bound->on_channel_disconnected(false);
}

void BM_QueuedCallOneArgument(benchmark::State& state) {
    mobile::server::PingTimestamp ping;
    QueuedCalls<async::mb_gate_client>(state, 9, ping);
}

void BM_QueuedCallTwelveArguments(benchmark::State& state) {
    mobile::server::SessionSeed seed;
    QueuedCalls<twelve_client>(state, 0, seed);
}

void BM_CallFunctionOneArgument(benchmark::State& state) {
    // The bound method is fetched once, so the loop times only building the arguments and calling.
    PyObject* method = PyObject_GetAttrString(Handler(), "ping_gate_ack");
    for (auto _ : state) {
        // The cast is there because this interpreter's API takes the format as a non-const char*;
        // the string is only read.
        PyObject* result = PyObject_CallFunction(method, const_cast<char*>("(I)"), 0u);
        Py_DECREF(result);
    }
    Py_DECREF(method);
}

void BM_CallFunctionTwelveArguments(benchmark::State& state) {
    PyObject* method = PyObject_GetAttrString(Handler(), "wide");
    const char* text = "entity";
    const int size = 6;  // s# takes an int length here (no PY_SSIZE_T_CLEAN)
    for (auto _ : state) {
        // Each s# takes a pointer and a length and each i an int, so the format reads eighteen C
        // values and makes twelve Python arguments. The number and order of the values must follow
        // the format exactly, as the compiler doesn't check them.
        PyObject* result = PyObject_CallFunction(method, const_cast<char*>("(s#is#is#is#is#is#i)"), text, size, 0, text,
                                                 size, 0, text, size, 0, text, size, 0, text, size, 0, text, size, 0);
        Py_DECREF(result);
    }
    Py_DECREF(method);
}

BENCHMARK(BM_QueuedCallOneArgument);
BENCHMARK(BM_CallFunctionOneArgument);
BENCHMARK(BM_QueuedCallTwelveArguments);
BENCHMARK(BM_CallFunctionTwelveArguments);

}  // namespace

BENCHMARK_MAIN();
