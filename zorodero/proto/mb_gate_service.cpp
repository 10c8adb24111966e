/*
 * Answers a client's calls at the gate, mostly by handing their fields to the script handler, and
 * sends the script's calls back through named builders. The handshake runs from a seed request and
 * its reply to an encrypted session key, its acknowledgement and a connect request; the script
 * decides when to send the answers. Two calls differ: session_key is decrypted and parsed before
 * the script hears of it, and ping_gate is answered without the script.
 */
#include "zorodero/proto/mb_gate_service.h"

#include "zorodero/encrypter/encrypter_algorithm.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/proto/enum_field.h"
#include "zorodero/proto/gate_messages.h"
#include "zorodero/proto/md5_or_index.h"
#include "zorodero/proto/script_bridge.h"

namespace async {

namespace ms = mobile::server;
using google::protobuf::Closure;
using google::protobuf::RpcController;

// There is no row for ping_gate_ack, because ping_gate sends it directly and the script has no
// part in it.
const mb_gate_service::dispatch_table& mb_gate_service::builders() {
    static const dispatch_table table = {
        {"send_seed_reply", &mb_gate_service::send_seed_reply},
        {"send_session_key_ok", &mb_gate_service::send_session_key_ok},
        {"send_connect_reply", &mb_gate_service::send_connect_reply},
        {"send_create_entity", &mb_gate_service::send_create_entity},
        {"send_destroy_entity", &mb_gate_service::send_destroy_entity},
        {"send_entity_message", &mb_gate_service::send_entity_message},
        {"send_soul_message", &mb_gate_service::send_soul_message},
        {"send_chat_to_client", &mb_gate_service::send_chat_to_client},
        {"send_reg_md5_index", &mb_gate_service::send_reg_md5_index},
        {"send_indexed_soul_message", &mb_gate_service::send_indexed_soul_message},
    };
    return table;
}

void mb_gate_service::seed_request(RpcController*, const ms::Void*, ms::Void*, Closure*) {
    call_script(handler(), "seed_request");
}

// The client sends a serialized SessionKey in encrypted form, so both decryption and parsing can
// fail. Either failure is logged and ends the call: the script is not called and no answer is sent
// from here.
void mb_gate_service::session_key(RpcController*, const ms::EncryptString* request, ms::Void*, Closure*) {
    service_manager& manager = service_manager::instance();
    pooled_login_encrypter lent = manager.acquire_login_encrypter();
    std::string plain;
    const int32_t decrypted = lent.encrypter->decrypt(plain, request->encryptstr());
    // The encrypter goes back to the pool before the result is checked, so the error returns below
    // cannot keep it out of the pool. It has been moved from here and must not be used again.
    manager.release_login_encrypter(std::move(lent));
    // Only -1 counts as failure; other results, 0 included, go on to the parse.
    if (decrypted == -1) {
        ZORODERO_LOG("ERROR") << "async::mb_gate_service::session_key"
                              << " decrypte error " << static_cast<const void*>(this);
        return;
    }
    ms::SessionKey key;
    if (!key.ParseFromString(plain)) {
        ZORODERO_LOG("ERROR") << "async::mb_gate_service::session_key"
                              << " encryptstr parse error ";
        return;
    }
    // The seed goes along with the key, so the script can compare it with the one it gave to
    // send_seed_reply.
    call_script(handler(), "session_key", static_cast<int64_t>(key.seed()), key.session_key());
}

void mb_gate_service::connect_server(RpcController*, const ms::ConnectServerRequest* request, ms::Void*, Closure*) {
    // The script's method takes a leading string that the request does not supply, so the type is
    // its second argument and the device id its third.
    call_script(handler(), "connect_server", std::string(), static_cast<int32_t>(request->type()), request->deviceid(),
                request->entityid(), request->authmsg());
}

void mb_gate_service::rebind_game_server(RpcController*, const ms::ConnectServerRequest* request, ms::Void*, Closure*) {
    // The type is left out: the client's send_rebind_game_server fills it with a constant, so it
    // would tell the script nothing.
    call_script(handler(), "rebind_game_server", std::string(), request->deviceid(), request->entityid(),
                request->authmsg());
}

void mb_gate_service::entity_message(RpcController*, const ms::EntityMessage* request, ms::Void*, Closure*) {
    gate_messages::pass_entity_message(handler(), *request);
}

void mb_gate_service::soul_message(RpcController*, const ms::SoulMessage* request, ms::Void*, Closure*) {
    gate_messages::pass_soul_message(handler(), *request);
}

void mb_gate_service::reg_md5_index(RpcController*, const ms::Md5OrIndex* request, ms::Void*, Closure*) {
    gate_messages::pass_reg_md5_index(handler(), *request);
}

void mb_gate_service::ping_gate(RpcController*, const ms::PingTimestamp* request, ms::Void*, Closure*) {
    // The received message is sent back unchanged, so the client gets its own timestamp. The
    // message belongs to the caller and is used only during this call.
    stub().ping_gate_ack(nullptr, request, nullptr, nullptr);
}

void mb_gate_service::indexed_soul_message(RpcController*, const ms::IndexedSoulMessage* request, ms::Void*, Closure*) {
    gate_messages::pass_indexed_soul_message(handler(), *request);
}

void mb_gate_service::service_message(RpcController*, const ms::ServiceMessage* request, ms::Void*, Closure*) {
    gate_messages::pass_service_message(handler(), *request);
}

void mb_gate_service::send_seed_reply(PyObject* args) {
    const auto seed = script_argument<int64_t>(args, 0);
    ms::SessionSeed request;
    request.set_seed(seed);
    stub().seed_reply(nullptr, &request, nullptr, nullptr);
}

void mb_gate_service::send_session_key_ok(PyObject*) {
    const ms::Void request;
    stub().session_key_ok(nullptr, &request, nullptr, nullptr);
}

void mb_gate_service::send_connect_reply(PyObject* args) {
    const auto routes = script_argument<std::string>(args, 0);
    const auto type = script_argument<int32_t>(args, 1);
    const auto entityId = script_argument<std::string>(args, 2);
    const auto extraMsg = script_argument<std::string>(args, 3);
    ms::ConnectServerReply request;
    // Empty routes leave the field unset, while entityid and extramsg below are set even when
    // empty.
    if (!routes.empty()) {
        request.set_routes(routes);
    }
    // The script's number may match no ReplyType value, so the validity check and the field number
    // go in with the setter.
    set_enum_number(request, &ms::ConnectServerReply::set_type, &ms::ConnectServerReply::ReplyType_IsValid,
                    ms::ConnectServerReply::kTypeFieldNumber, type);
    request.set_entityid(entityId);
    request.set_extramsg(extraMsg);
    stub().connect_reply(nullptr, &request, nullptr, nullptr);
}

// Builds the message for both creation and destruction, from routes, md5, index, id and info in
// that order. A change here alters both calls. The message is returned by value, so the caller
// owns it.
ms::EntityInfo mb_gate_service::entity_info(PyObject* args) {
    const auto routes = script_argument<std::string>(args, 0);
    const auto md5 = script_argument<std::string>(args, 1);
    const auto index = script_argument<int32_t>(args, 2);
    const auto id = script_argument<std::string>(args, 3);
    const auto info = script_argument<std::string>(args, 4);
    ms::EntityInfo request;
    if (!routes.empty()) {
        request.set_routes(routes);
    }
    // The accessor is a parameter because the md5 and index lie in type here and in method in an
    // entity message; one helper serves both.
    set_md5_or_index(request, &ms::EntityInfo::mutable_type, md5, index);
    if (!id.empty()) {
        request.set_id(id);
    }
    if (!info.empty()) {
        request.set_info(info);
    }
    return request;
}

void mb_gate_service::send_create_entity(PyObject* args) {
    const ms::EntityInfo request = entity_info(args);
    stub().create_entity(nullptr, &request, nullptr, nullptr);
}

// The full set of five arguments is read here too, although the client's destroy_entity passes
// only the id to its script.
void mb_gate_service::send_destroy_entity(PyObject* args) {
    const ms::EntityInfo request = entity_info(args);
    stub().destroy_entity(nullptr, &request, nullptr, nullptr);
}

// The routes come first, so the id is argument 1, while the client's builder of the same name has
// no routes and takes the id as argument 0.
void mb_gate_service::send_entity_message(PyObject* args) {
    const auto routes = script_argument<std::string>(args, 0);
    const auto id = script_argument<std::string>(args, 1);
    const auto md5 = script_argument<std::string>(args, 2);
    const auto index = script_argument<int32_t>(args, 3);
    const auto parameters = script_argument<std::string>(args, 4);
    ms::EntityMessage request;
    if (!routes.empty()) {
        request.set_routes(routes);
    }
    request.set_id(id);
    set_md5_or_index(request, &ms::EntityMessage::mutable_method, md5, index);
    if (!parameters.empty()) {
        request.set_parameters(parameters);
    }
    stub().entity_message(nullptr, &request, nullptr, nullptr);
}

// The client's builder uses the same helper, so both ends take their arguments in the same layout,
// and a change to the helper reaches both.
void mb_gate_service::send_soul_message(PyObject* args) {
    const ms::SoulMessage request = gate_messages::soul_message_of(args);
    stub().soul_message(nullptr, &request, nullptr, nullptr);
}

void mb_gate_service::send_chat_to_client(PyObject* args) {
    const auto routes = script_argument<std::string>(args, 0);
    const auto message = script_argument<std::string>(args, 1);
    ms::OutBandInfo request;
    // As in the other builders here, empty routes are left unset; the message text is set even
    // when empty.
    if (!routes.empty()) {
        request.set_routes(routes);
    }
    request.set_message(message);
    stub().chat_to_client(nullptr, &request, nullptr, nullptr);
}

void mb_gate_service::send_reg_md5_index(PyObject* args) {
    const ms::Md5OrIndex request = gate_messages::md5_or_index_of(args);
    stub().reg_md5_index(nullptr, &request, nullptr, nullptr);
}

// Incoming messages of this type are unpacked by pass_indexed_soul_message, at the client as well
// as here, so the two helpers have to agree on the fields.
void mb_gate_service::send_indexed_soul_message(PyObject* args) {
    const ms::IndexedSoulMessage request = gate_messages::indexed_soul_message_of(args);
    stub().indexed_soul_message(nullptr, &request, nullptr, nullptr);
}

}  // namespace async
