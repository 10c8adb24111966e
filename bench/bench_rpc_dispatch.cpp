// Outgoing calls by name: dispatch_rpc of an entity message with 100-byte and 10 KB parameters,
// through a service whose builder is a data row and through the client's written-out builder,
// against protobuf's bare SerializeToString of the same message. The services have no
// connection, so each call is built, framed and dropped at the send.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "zorodero/asyncore/zorodero_module.h"
#include "zorodero/proto/mobile/common.pb.h"
#include "zorodero/proto/mb_gate_client.h"
#include "zorodero/proto/mb_gate_game_service.h"

namespace {

const std::string kId = "entity-0001";
const std::string kMd5 = "0123456789abcdef";

void StartInterpreter() {
    static const bool started = [] {
        Py_Initialize();
        initzorodero();
        return true;
    }();
    (void)started;
}

PyObject* Bytes(const std::string& text) {
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

template <typename Service>
void Dispatch(benchmark::State& state, bool withRoutes) {
    StartInterpreter();
    Service service(nullptr);
    const std::string parameters(static_cast<std::size_t>(state.range(0)), 'p');
    // The gate-game service takes the routes first; the client sends none.
    PyObject* args = withRoutes ? Py_BuildValue("(NNNiN)", Bytes(""), Bytes(kId), Bytes(kMd5), 0, Bytes(parameters))
                                : Py_BuildValue("(NNiN)", Bytes(kId), Bytes(kMd5), 0, Bytes(parameters));
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.dispatch_rpc("send_entity_message", args));
    }
    Py_DECREF(args);
    state.SetItemsProcessed(state.iterations());
}

void BM_DispatchEntityMessageRow(benchmark::State& state) { Dispatch<async::mb_gate_game_service>(state, true); }
void BM_DispatchEntityMessageWrittenOut(benchmark::State& state) { Dispatch<async::mb_gate_client>(state, false); }

void BM_SerializeEntityMessage(benchmark::State& state) {
    mobile::server::EntityMessage message;
    message.set_id(kId);
    message.mutable_method()->set_md5(kMd5);
    message.set_parameters(std::string(static_cast<std::size_t>(state.range(0)), 'p'));
    std::string out;
    for (auto _ : state) {
        message.SerializeToString(&out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DispatchEntityMessageRow)->Arg(100)->Arg(10240);
BENCHMARK(BM_DispatchEntityMessageWrittenOut)->Arg(100)->Arg(10240);
BENCHMARK(BM_SerializeEntityMessage)->Arg(100)->Arg(10240);

}  // namespace

BENCHMARK_MAIN();
