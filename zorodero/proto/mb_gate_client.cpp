/*
 * Carries gate calls between a script handler and the connection on the client's side. An outgoing
 * call is found by name in the builders() table; its builder reads the script's arguments by
 * position, fills a protobuf message and hands it to stub(). An incoming call arrives as a method
 * that unpacks the message for the handler. Nothing here waits for an answer: a reply such as
 * seed_reply comes as a separate incoming call. The order of calls is left to the script.
 */
#include "zorodero/proto/mb_gate_client.h"

#include "zorodero/proto/enum_field.h"
#include "zorodero/proto/gate_messages.h"
#include "zorodero/proto/md5_or_index.h"
#include "zorodero/proto/script_bridge.h"

namespace async {

namespace ms = mobile::server;
using google::protobuf::Closure;
using google::protobuf::RpcController;

// The keys are the names the script uses, so a new builder stays out of its reach until it has a
// row here. The table is built once, on first use. Naming the member pointers inside the class is
// what allows them to point to private methods.
const mb_gate_client::dispatch_table& mb_gate_client::builders() {
    static const dispatch_table table = {
        {"send_seed_request", &mb_gate_client::send_seed_request},
        {"send_session_key", &mb_gate_client::send_session_key},
        {"send_connect_server", &mb_gate_client::send_connect_server},
        {"send_rebind_game_server", &mb_gate_client::send_rebind_game_server},
        {"send_entity_message", &mb_gate_client::send_entity_message},
        {"send_soul_message", &mb_gate_client::send_soul_message},
        {"send_reg_md5_index", &mb_gate_client::send_reg_md5_index},
        {"send_ping_gate", &mb_gate_client::send_ping_gate},
        {"send_indexed_soul_message", &mb_gate_client::send_indexed_soul_message},
        {"send_service_message", &mb_gate_client::send_service_message},
    };
    return table;
}

// The controller, response and closure are ignored in these handlers, so the closure is never run
// and no response is filled in; a caller must not wait for either.
void mb_gate_client::seed_reply(RpcController*, const ms::SessionSeed* request, ms::Void*, Closure*) {
    call_script(handler(), "seed_reply", static_cast<int64_t>(request->seed()));
}

void mb_gate_client::session_key_ok(RpcController*, const ms::Void*, ms::Void*, Closure*) {
    call_script(handler(), "session_key_ok");
}

void mb_gate_client::connect_reply(RpcController*, const ms::ConnectServerReply* request, ms::Void*, Closure*) {
    // The enum is passed as a plain 32-bit number. The reply's routes, which the gate's
    // send_connect_reply can fill in, are not passed on.
    call_script(handler(), "connect_reply", static_cast<int32_t>(request->type()), request->entityid(),
                request->extramsg());
}

void mb_gate_client::create_entity(RpcController*, const ms::EntityInfo* request, ms::Void*, Closure*) {
    call_script(handler(), "create_entity", request->type().md5(), request->type().index(), request->id(),
                request->info());
}

void mb_gate_client::destroy_entity(RpcController*, const ms::EntityInfo* request, ms::Void*, Closure*) {
    // Only the id is passed, though the gate builds the same message for creation and destruction,
    // so the script has to find the entity by its id alone.
    call_script(handler(), "destroy_entity", request->id());
}

void mb_gate_client::entity_message(RpcController*, const ms::EntityMessage* request, ms::Void*, Closure*) {
    gate_messages::pass_entity_message(handler(), *request);
}

void mb_gate_client::soul_message(RpcController*, const ms::SoulMessage* request, ms::Void*, Closure*) {
    gate_messages::pass_soul_message(handler(), *request);
}

void mb_gate_client::chat_to_client(RpcController*, const ms::OutBandInfo* request, ms::Void*, Closure*) {
    call_script(handler(), "chat_to_client", request->message());
}

void mb_gate_client::reg_md5_index(RpcController*, const ms::Md5OrIndex* request, ms::Void*, Closure*) {
    gate_messages::pass_reg_md5_index(handler(), *request);
}

void mb_gate_client::ping_gate_ack(RpcController*, const ms::PingTimestamp* request, ms::Void*, Closure*) {
    // This is the number given to send_ping_gate: the gate sends the received message back as it
    // came, so the script can match the answer to its ping.
    call_script(handler(), "ping_gate_ack", request->ts());
}

void mb_gate_client::indexed_soul_message(RpcController*, const ms::IndexedSoulMessage* request, ms::Void*, Closure*) {
    gate_messages::pass_indexed_soul_message(handler(), *request);
}

void mb_gate_client::service_message(RpcController*, const ms::ServiceMessage* request, ms::Void*, Closure*) {
    gate_messages::pass_service_message(handler(), *request);
}

void mb_gate_client::send_seed_request(PyObject*) {
    const ms::Void request;
    // The null controller, response and closure make this a one-way call, as in the other
    // builders. The message is a local, so the stub has to be done with it when it returns.
    stub().seed_request(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_session_key(PyObject* args) {
    const auto encrypted = script_argument<std::string>(args, 0);
    ms::EncryptString request;
    request.set_encryptstr(encrypted);
    stub().session_key(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_connect_server(PyObject* args) {
    const auto type = script_argument<int32_t>(args, 0);
    const auto deviceId = script_argument<std::string>(args, 1);
    const auto entityId = script_argument<std::string>(args, 2);
    const auto authMsg = script_argument<std::string>(args, 3);
    ms::ConnectServerRequest request;
    // The type is whatever number the script gave and may match no RequestType value, so the
    // setter is passed along with the validity check and the field number instead of being called
    // directly.
    set_enum_number(request, &ms::ConnectServerRequest::set_type, &ms::ConnectServerRequest::RequestType_IsValid,
                    ms::ConnectServerRequest::kTypeFieldNumber, type);
    request.set_deviceid(deviceId);
    request.set_entityid(entityId);
    request.set_authmsg(authMsg);
    stub().connect_server(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_rebind_game_server(PyObject* args) {
    const auto deviceId = script_argument<std::string>(args, 0);
    const auto entityId = script_argument<std::string>(args, 1);
    const auto authMsg = script_argument<std::string>(args, 2);
    ms::ConnectServerRequest request;
    // The script gives no type for a rebind, so a constant fills it and the other arguments sit
    // one place lower than in send_connect_server: the device id is argument 0 here and 1 there.
    request.set_type(ms::ConnectServerRequest::NEW_CONNECTION);
    request.set_deviceid(deviceId);
    request.set_entityid(entityId);
    request.set_authmsg(authMsg);
    stub().rebind_game_server(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_entity_message(PyObject* args) {
    const auto id = script_argument<std::string>(args, 0);
    const auto md5 = script_argument<std::string>(args, 1);
    const auto index = script_argument<int32_t>(args, 2);
    const auto parameters = script_argument<std::string>(args, 3);
    ms::EntityMessage request;
    request.set_id(id);
    set_md5_or_index(request, &ms::EntityMessage::mutable_method, md5, index);
    // An empty string leaves the field unset, not present and empty, which keeps it out of the
    // serialized message.
    if (!parameters.empty()) {
        request.set_parameters(parameters);
    }
    stub().entity_message(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_soul_message(PyObject* args) {
    const ms::SoulMessage request = gate_messages::soul_message_of(args);
    stub().soul_message(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_reg_md5_index(PyObject* args) {
    const ms::Md5OrIndex request = gate_messages::md5_or_index_of(args);
    stub().reg_md5_index(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_ping_gate(PyObject* args) {
    const auto ts = script_argument<uint32_t>(args, 0);
    ms::PingTimestamp request;
    request.set_ts(ts);
    stub().ping_gate(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_indexed_soul_message(PyObject* args) {
    const ms::IndexedSoulMessage request = gate_messages::indexed_soul_message_of(args);
    stub().indexed_soul_message(nullptr, &request, nullptr, nullptr);
}

void mb_gate_client::send_service_message(PyObject* args) {
    const auto serviceType = script_argument<std::string>(args, 0);
    const auto id = script_argument<std::string>(args, 1);
    const auto md5 = script_argument<std::string>(args, 2);
    const auto index = script_argument<int32_t>(args, 3);
    const auto hashKey = script_argument<int32_t>(args, 4);
    const auto parameters = script_argument<std::string>(args, 5);
    ms::ServiceMessage request;
    request.mutable_service_id()->set_service_type(serviceType);
    // This refers to the message inside request, so what is written through it is sent with
    // request, and it must not outlive request.
    ms::EntityMessage& entity = *request.mutable_entity_msg();
    entity.set_id(id);
    set_md5_or_index(entity, &ms::EntityMessage::mutable_method, md5, index);
    request.set_hash_key(hashKey);
    if (!parameters.empty()) {
        entity.set_parameters(parameters);
    }
    stub().service_message(nullptr, &request, nullptr, nullptr);
}

}  // namespace async
