/*
 * Builds the tables that turn script arguments into fields of server messages. An outgoing row
 * pairs a message name with the kind of each argument in order, then lists fields by the argument
 * position they read and the rule under which they are sent. A position is an index into the
 * kinds, so the two lists must change together. A field written without a rule is sent whatever
 * its value. The argument lists at the end name the fields of the incoming direction in the same
 * order as the matching outgoing rows.
 */
#include "zorodero/proto/shared_rows.h"

namespace async::rows {

outgoing_row empty_message(const char* name) { return {name, {}, {}}; }

// Positions are computed from `first`: with `first` 1, id reads argument 1, md5 2, index 3 and
// parameters 4. The caller's kinds must therefore have a number at `first + 2` and text at the
// other three. Both branches read the same positions and differ only in the `entity_msg.` prefix.
std::vector<outgoing_field> entity_message_fields(bool inServiceMessage, int routes, int first, rule index) {
    if (inServiceMessage) {
        return {
            {"entity_msg.routes", routes, rule::not_empty},        {"entity_msg.id", first},
            {"entity_msg.method.md5", first + 1, rule::not_empty}, {"entity_msg.method.index", first + 2, index},
            {"entity_msg.parameters", first + 3, rule::not_empty},
        };
    }
    return {
        {"routes", routes, rule::not_empty},        {"id", first},
        {"method.md5", first + 1, rule::not_empty}, {"method.index", first + 2, index},
        {"parameters", first + 3, rule::not_empty},
    };
}

// Routes at 0 and `first` at 1 put the index on argument 3, the only number among the kinds.
outgoing_row entity_message(const char* name, rule index) {
    return {name, {T, T, T, N, T}, entity_message_fields(false, 0, 1, index)};
}

// The type's index comes before the id here, at 2 and 3, while an entity message has the id first.
// An index of 0 is left out, so the receiver sees no index rather than a zero.
outgoing_row entity_info(const char* name) {
    return {name,
            {T, T, N, T, T},
            {{"routes", 0, rule::not_empty},
             {"type.md5", 1, rule::not_empty},
             {"type.index", 2, rule::nonzero},
             {"id", 3, rule::not_empty},
             {"info", 4, rule::not_empty}}};
}

// The target is sent even when empty; the other three fields are dropped when empty or zero.
outgoing_row global_entity_message(const char* name) {
    return {name,
            {T, T, N, T},
            {{"target", 0},
             {"method.md5", 1, rule::not_empty},
             {"method.index", 2, rule::nonzero},
             {"parameters", 3, rule::not_empty}}};
}

// A false status is not written at all, so a failed call is told by the missing field and, when
// not empty, by `error_msg`. The type and callback id go out even when 0.
outgoing_row return_value(const char* name) {
    return {name,
            {N, N, F, T, T},
            {{"type", 0},
             {"callback_id", 1},
             {"return_status", 2, rule::if_true},
             {"return_val", 3, rule::not_empty},
             {"error_msg", 4, rule::not_empty}}};
}

outgoing_row async_response(const char* name) {
    return {name,
            {T, N, N, N, T},
            {{"serverinfo.ip", 0}, {"serverinfo.port", 1}, {"async_gid", 2}, {"ret_code", 3}, {"ret_data", 4}}};
}

outgoing_row global_data(const char* name) { return {name, {T, T}, {{"key", 0}, {"value", 1, rule::not_empty}}}; }

// The last number of a field is its group, an index into the conditions at the end: 0 for the
// destination server, 1 for the source, 2 for the client cache. Conditions name argument
// positions, not fields. With an empty text at argument 5, the fields from 5 to 9 are left out and
// " error src ip/port" is logged, while the destination and the ungrouped fields are still judged
// by their own rules.
outgoing_row create_real_entity(const char* name, rule port) {
    return {name,
            {T, N, N, F, N, T, N, N, F, N, T, T, T, T, T},
            {{"dst_srv.ip", 0, rule::always, 0},
             {"dst_srv.port", 1, rule::always, 0},
             {"dst_srv.sid", 2, rule::positive, 0},
             {"dst_srv.banclient", 3, rule::always, 0},
             {"dst_srv.host_num", 4, rule::always, 0},
             {"src_srv.ip", 5, rule::always, 1},
             {"src_srv.port", 6, rule::always, 1},
             {"src_srv.sid", 7, rule::positive, 1},
             {"src_srv.banclient", 8, rule::always, 1},
             {"src_srv.host_num", 9, rule::always, 1},
             {"real_entityid", 10},
             {"real_class_type", 11},
             {"pre_transfer_entityid", 12},
             {"content", 13, rule::not_empty},
             {"clientinfocache", 14, rule::always, 2}},
            {{{{0, rule::not_empty}, {1, port}}, " error dst ip/port"},
             {{{5, rule::not_empty}, {6, port}}, " error src ip/port"},
             {{{14, rule::not_empty}}, " error client id"}}};
}

// Only the server fields belong to the group, so an empty ip or a port of 0 drops arguments 1 to 5
// together and still sends the entityid. The group has no log text, unlike those of
// `create_real_entity`.
outgoing_row real_entity_created(const char* name) {
    return {name,
            {T, T, N, N, F, N},
            {{"entityid", 0},
             {"serverinfo.ip", 1, rule::always, 0},
             {"serverinfo.port", 2, rule::always, 0},
             {"serverinfo.sid", 3, rule::positive, 0},
             {"serverinfo.banclient", 4, rule::always, 0},
             {"serverinfo.host_num", 5, rule::always, 0}},
            {{{{1, rule::not_empty}, {2, rule::nonzero}}}}};
}

// Index 0 is a real value here and is sent; only -1 means that there is none. Using the nonzero
// rule of the other rows would lose it.
outgoing_row reg_md5_index(const char* name) {
    return {name,
            {T, T, N},
            {{"routes", 0}, {"md5_idx.md5", 1, rule::not_empty}, {"md5_idx.index", 2, rule::not_minus_one}}};
}

outgoing_row indexed_soul_message(const char* name) {
    return {name,
            {T, N, N, T},
            {{"routes", 0, rule::not_empty},
             {"index", 1},
             {"unit_id", 2, rule::nonzero},
             {"bin_parm", 3, rule::not_empty}}};
}

// The mailbox fields have no group, so each is judged alone: a port that fails `port` is left out
// while the ip beside it is still sent. A callback id of 0 or below is omitted, and `override`
// appears only when true.
outgoing_row reg_entity_mailbox(const char* name, rule port) {
    return {name,
            {N, T, T, T, N, N, F, N, T, T, F},
            {{"callback_id", 0, rule::positive},
             {"entity_uniq_name", 1},
             {"mailbox.entityid", 2, rule::not_empty},
             {"mailbox.serverinfo.ip", 3, rule::not_empty},
             {"mailbox.serverinfo.port", 4, port},
             {"mailbox.serverinfo.sid", 5, rule::positive},
             {"mailbox.serverinfo.banclient", 6},
             {"mailbox.serverinfo.host_num", 7},
             {"mailbox.serverinfo.server_type", 8},
             {"mailbox.serverinfo.group", 9},
             {"override", 10, rule::if_true}}};
}

outgoing_row unreg_entity_mailbox(const char* name) {
    return {name, {T, T}, {{"entity_uniq_name", 0}, {"mailbox.entityid", 1, rule::not_empty}}};
}

outgoing_row server_method(const char* name) {
    return {name, {N, T, T}, {{"server_type", 0}, {"method", 1, rule::not_empty}, {"params", 2, rule::not_empty}}};
}

// Only the sid is conditional. With `rule::positive`, for example, a sid of 0 is left out and the
// other six fields are sent unchanged.
outgoing_row server_info(const char* name, rule sid) {
    return {
        name,
        {T, N, N, F, N, T, T},
        {{"ip", 0}, {"port", 1}, {"sid", 2, sid}, {"banclient", 3}, {"host_num", 4}, {"server_type", 5}, {"group", 6}}};
}

outgoing_row one_text(const char* name, const char* field) { return {name, {T}, {{field, 0}}}; }

// The order must stay that of `entity_message`: `method.index` is at 3 in both.
std::vector<const char*> entity_message_arguments() {
    return {"routes", "id", "method.md5", "method.index", "parameters"};
}

std::vector<const char*> entity_info_arguments() { return {"routes", "type.md5", "type.index", "id", "info"}; }

std::vector<const char*> return_value_arguments() {
    return {"type", "callback_id", "return_status", "return_val", "error_msg"};
}

std::vector<const char*> async_response_arguments() {
    return {"serverinfo.ip", "serverinfo.port", "async_gid", "ret_code", "ret_data"};
}

// The positions equal the argument numbers in `create_real_entity`, with the source server
// starting at 5 and the cache at 14.
std::vector<const char*> create_real_entity_arguments() {
    return {"dst_srv.ip",    "dst_srv.port",    "dst_srv.sid",           "dst_srv.banclient", "dst_srv.host_num",
            "src_srv.ip",    "src_srv.port",    "src_srv.sid",           "src_srv.banclient", "src_srv.host_num",
            "real_entityid", "real_class_type", "pre_transfer_entityid", "content",           "clientinfocache"};
}

std::vector<const char*> real_entity_created_arguments() {
    return {"entityid",       "serverinfo.ip",        "serverinfo.port",
            "serverinfo.sid", "serverinfo.banclient", "serverinfo.host_num"};
}

// Eleven names in the positions of `reg_entity_mailbox`, from `callback_id` at 0 to `override` at
// 10.
std::vector<const char*> reg_entity_mailbox_arguments() {
    return {"callback_id",
            "entity_uniq_name",
            "mailbox.entityid",
            "mailbox.serverinfo.ip",
            "mailbox.serverinfo.port",
            "mailbox.serverinfo.sid",
            "mailbox.serverinfo.banclient",
            "mailbox.serverinfo.host_num",
            "mailbox.serverinfo.server_type",
            "mailbox.serverinfo.group",
            "override"};
}

}  // namespace async::rows
