#pragma once

// Rows that several server bridges share: the same message read from the same arguments, where
// only the name and a rule may differ.
#include "zorodero/proto/message_rows.h"

namespace async::rows {

constexpr kind T = kind::text;
constexpr kind N = kind::number;
constexpr kind F = kind::flag;

// A row that reads nothing and sends the empty message.
outgoing_row empty_message(const char* name);
// The routes from argument `routes`, then id, md5, index and parameters from argument `first` on,
// of the message or of a service message's `entity_msg`; the index is sent when `index` holds.
std::vector<outgoing_field> entity_message_fields(bool inServiceMessage, int routes, int first, rule index);
outgoing_row entity_message(const char* name, rule index);
// routes, md5, index (sent when not 0), id, info: an `EntityInfo`.
outgoing_row entity_info(const char* name);
// target, md5, index (sent when not 0), parameters: a `GlobalEntityMessage`.
outgoing_row global_entity_message(const char* name);
// type, callback_id, return_status (sent when true), return_val, error_msg.
outgoing_row return_value(const char* name);
// ip, port, async_gid, ret_code, ret_data, all always: an `AsyncResponse`.
outgoing_row async_response(const char* name);
// key always, value when not empty: a `GlobalData`.
outgoing_row global_data(const char* name);
// The fifteen arguments of a `RealEntityCreateInfo`; a server is filled only when its ip is not
// empty and its port holds `port`, the client cache only when not empty, each miss logged.
outgoing_row create_real_entity(const char* name, rule port);
// entityid always; the server only when its ip is not empty and its port is not 0.
outgoing_row real_entity_created(const char* name);
// routes always, md5 when not empty, index when not -1: a `RegistMd5IndexMsg`.
outgoing_row reg_md5_index(const char* name);
// routes, index (its 32 bits, always), unit_id (when not 0), bin_parm.
outgoing_row indexed_soul_message(const char* name);
// A `GlobalEntityRegMsg` with its always-present mailbox; the mailbox's port is sent when `port`
// holds for it.
outgoing_row reg_entity_mailbox(const char* name, rule port);
// entity_uniq_name always, a mailbox only for a non-empty entityid.
outgoing_row unreg_entity_mailbox(const char* name);
// server_type always, method and params when not empty.
outgoing_row server_method(const char* name);
// ip, port, sid (sent when `sid` holds for it), banclient, host_num, server_type, group: a
// `ServerInfo`.
outgoing_row server_info(const char* name, rule sid);
// One byte string, always.
outgoing_row one_text(const char* name, const char* field);

// The incoming rows' arguments of the same messages: their fields in order.
std::vector<const char*> entity_message_arguments();
std::vector<const char*> entity_info_arguments();
std::vector<const char*> return_value_arguments();
std::vector<const char*> async_response_arguments();
std::vector<const char*> create_real_entity_arguments();
std::vector<const char*> real_entity_created_arguments();
std::vector<const char*> reg_entity_mailbox_arguments();

}  // namespace async::rows
