#pragma once

// What the two ends of the gate protocol do alike: the incoming calls they hand to the script the
// same way and the requests they build from the same script arguments.
#include <Python.h>

#include "zorodero/proto/mobile/client_gate.pb.h"

namespace async::gate_messages {

void pass_entity_message(PyObject* handler, const mobile::server::EntityMessage& request);
void pass_soul_message(PyObject* handler, const mobile::server::SoulMessage& request);
void pass_reg_md5_index(PyObject* handler, const mobile::server::Md5OrIndex& request);
void pass_indexed_soul_message(PyObject* handler, const mobile::server::IndexedSoulMessage& request);
void pass_service_message(PyObject* handler, const mobile::server::ServiceMessage& request);

// Elements 0.. of a builder's arguments; a bad element raises before anything is built.
mobile::server::SoulMessage soul_message_of(PyObject* args);
mobile::server::Md5OrIndex md5_or_index_of(PyObject* args);
mobile::server::IndexedSoulMessage indexed_soul_message_of(PyObject* args);

}  // namespace async::gate_messages
