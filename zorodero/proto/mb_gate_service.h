#pragma once

#include "zorodero/net/connection.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/rpc_service.h"

namespace async {

// The gate's end of the client protocol: it decrypts the session key a client sends and answers
// pings itself; every other call reaches the script handler, and the script calls the client by
// "send_" and the method name.
class mb_gate_service
    : public rpc_service<connection, mobile::server::IGateService, mobile::server::IGateClient_Stub, mb_gate_service> {
public:
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class mobile::server::IGateService,class "
        "mobile::server::IGateClient_Stub,class async::mb_gate_service>";
    static const dispatch_table& builders();

    using rpc_service::rpc_service;

    void seed_request(google::protobuf::RpcController*, const mobile::server::Void* request, mobile::server::Void*,
                      google::protobuf::Closure*) override;
    void session_key(google::protobuf::RpcController*, const mobile::server::EncryptString* request,
                     mobile::server::Void*, google::protobuf::Closure*) override;
    void connect_server(google::protobuf::RpcController*, const mobile::server::ConnectServerRequest* request,
                        mobile::server::Void*, google::protobuf::Closure*) override;
    void rebind_game_server(google::protobuf::RpcController*, const mobile::server::ConnectServerRequest* request,
                            mobile::server::Void*, google::protobuf::Closure*) override;
    void entity_message(google::protobuf::RpcController*, const mobile::server::EntityMessage* request,
                        mobile::server::Void*, google::protobuf::Closure*) override;
    void soul_message(google::protobuf::RpcController*, const mobile::server::SoulMessage* request,
                      mobile::server::Void*, google::protobuf::Closure*) override;
    void reg_md5_index(google::protobuf::RpcController*, const mobile::server::Md5OrIndex* request,
                       mobile::server::Void*, google::protobuf::Closure*) override;
    void ping_gate(google::protobuf::RpcController*, const mobile::server::PingTimestamp* request,
                   mobile::server::Void*, google::protobuf::Closure*) override;
    void indexed_soul_message(google::protobuf::RpcController*, const mobile::server::IndexedSoulMessage* request,
                              mobile::server::Void*, google::protobuf::Closure*) override;
    void service_message(google::protobuf::RpcController*, const mobile::server::ServiceMessage* request,
                         mobile::server::Void*, google::protobuf::Closure*) override;

private:
    void send_seed_reply(PyObject* args);
    void send_session_key_ok(PyObject* args);
    void send_connect_reply(PyObject* args);
    void send_create_entity(PyObject* args);
    void send_destroy_entity(PyObject* args);
    void send_entity_message(PyObject* args);
    void send_soul_message(PyObject* args);
    void send_chat_to_client(PyObject* args);
    void send_reg_md5_index(PyObject* args);
    void send_indexed_soul_message(PyObject* args);
    // The two entity calls share one message.
    static mobile::server::EntityInfo entity_info(PyObject* args);
};

}  // namespace async
