#include "zorodero/proto/gate_messages.h"

#include "zorodero/proto/script_bridge.h"

namespace async::gate_messages {

namespace ms = mobile::server;

void pass_entity_message(PyObject* handler, const ms::EntityMessage& request) {
    call_script(handler, "entity_message", request.id(), request.method().md5(), request.method().index(),
                request.parameters());
}

void pass_soul_message(PyObject* handler, const ms::SoulMessage& request) {
    call_script(handler, "soul_message", request.content());
}

void pass_reg_md5_index(PyObject* handler, const ms::Md5OrIndex& request) {
    call_script(handler, "reg_md5_index", request.md5(), request.index());
}

void pass_indexed_soul_message(PyObject* handler, const ms::IndexedSoulMessage& request) {
    call_script(handler, "indexed_soul_message", request.index(), request.unit_id(), request.bin_parm());
}

void pass_service_message(PyObject* handler, const ms::ServiceMessage& request) {
    const ms::EntityMessage& entity = request.entity_msg();
    call_script(handler, "service_message", request.service_id().service_type(), request.hash_key(), entity.id(),
                entity.method().md5(), entity.method().index(), entity.parameters());
}

ms::SoulMessage soul_message_of(PyObject* args) {
    const auto content = script_argument<std::string>(args, 0);
    ms::SoulMessage request;
    request.set_content(content);
    return request;
}

ms::Md5OrIndex md5_or_index_of(PyObject* args) {
    const auto md5 = script_argument<std::string>(args, 0);
    const auto index = script_argument<int32_t>(args, 1);
    ms::Md5OrIndex request;
    if (!md5.empty()) {
        request.set_md5(md5);
    }
    if (index != 0) {
        request.set_index(index);
    }
    return request;
}

ms::IndexedSoulMessage indexed_soul_message_of(PyObject* args) {
    const auto index = script_argument<int32_t>(args, 0);
    const auto unitId = script_argument<int32_t>(args, 1);
    const auto binParm = script_argument<std::string>(args, 2);
    ms::IndexedSoulMessage request;
    // Negative numbers go out as their 32-bit pattern.
    request.set_index(static_cast<uint32_t>(index));
    if (unitId != 0) {
        request.set_unit_id(static_cast<uint32_t>(unitId));
    }
    if (!binParm.empty()) {
        request.set_bin_parm(binParm);
    }
    return request;
}

}  // namespace async::gate_messages
