/*
 * Declares the class that joins the methods the gate calls, the stub through which calls go out,
 * and the named builders between the script and that stub. The class passes itself to rpc_service
 * as a template argument, which lets the base use the static builders() without a virtual call.
 * The incoming methods are public, while the builders are private and reached through the table's
 * member pointers.
 */
#pragma once

#include "zorodero/net/connection.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/rpc_service.h"

namespace async {

// The client's end of the gate protocol: the gate's calls reach the script handler's methods of
// the same names, and the script calls the gate by "send_" and the method name.
class mb_gate_client
    : public rpc_service<connection, mobile::server::IGateClient, mobile::server::IGateService_Stub, mb_gate_client> {
public:
    // This is fixed text, not derived from the base: it says async_connection where the template
    // argument is connection. Renaming a type does not change it. The literals join with no
    // separator, so the space that ends the first one counts.
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class mobile::server::IGateClient,class "
        "mobile::server::IGateService_Stub,class async::mb_gate_client>";
    // One table serves the instances together, so its rows cannot depend on a particular
    // connection or handler.
    static const dispatch_table& builders();

    using rpc_service::rpc_service;

    // The gate never sends it; it is here for a direct caller.
    virtual void service_message(google::protobuf::RpcController* controller,
                                 const mobile::server::ServiceMessage* request, mobile::server::Void* response,
                                 google::protobuf::Closure* done);

    // With override, a changed signature in the generated interface fails to compile here instead
    // of leaving a method that the gate's call no longer reaches.
    void seed_reply(google::protobuf::RpcController*, const mobile::server::SessionSeed* request, mobile::server::Void*,
                    google::protobuf::Closure*) override;
    void session_key_ok(google::protobuf::RpcController*, const mobile::server::Void* request, mobile::server::Void*,
                        google::protobuf::Closure*) override;
    void connect_reply(google::protobuf::RpcController*, const mobile::server::ConnectServerReply* request,
                       mobile::server::Void*, google::protobuf::Closure*) override;
    void create_entity(google::protobuf::RpcController*, const mobile::server::EntityInfo* request,
                       mobile::server::Void*, google::protobuf::Closure*) override;
    void destroy_entity(google::protobuf::RpcController*, const mobile::server::EntityInfo* request,
                        mobile::server::Void*, google::protobuf::Closure*) override;
    void entity_message(google::protobuf::RpcController*, const mobile::server::EntityMessage* request,
                        mobile::server::Void*, google::protobuf::Closure*) override;
    void soul_message(google::protobuf::RpcController*, const mobile::server::SoulMessage* request,
                      mobile::server::Void*, google::protobuf::Closure*) override;
    void chat_to_client(google::protobuf::RpcController*, const mobile::server::OutBandInfo* request,
                        mobile::server::Void*, google::protobuf::Closure*) override;
    void reg_md5_index(google::protobuf::RpcController*, const mobile::server::Md5OrIndex* request,
                       mobile::server::Void*, google::protobuf::Closure*) override;
    void ping_gate_ack(google::protobuf::RpcController*, const mobile::server::PingTimestamp* request,
                       mobile::server::Void*, google::protobuf::Closure*) override;
    void indexed_soul_message(google::protobuf::RpcController*, const mobile::server::IndexedSoulMessage* request,
                              mobile::server::Void*, google::protobuf::Closure*) override;

private:
    // The builders share one signature because the table holds them as one type of member pointer.
    // This one ignores args, since its message is empty.
    void send_seed_request(PyObject* args);
    void send_session_key(PyObject* args);
    void send_connect_server(PyObject* args);
    void send_rebind_game_server(PyObject* args);
    void send_entity_message(PyObject* args);
    void send_soul_message(PyObject* args);
    void send_reg_md5_index(PyObject* args);
    void send_ping_gate(PyObject* args);
    void send_indexed_soul_message(PyObject* args);
    void send_service_message(PyObject* args);
};

}  // namespace async
