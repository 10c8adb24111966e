/*
 * Describes, as two tables, the calls a gate exchanges with a game server. An incoming row lists
 * the message fields that become the script's arguments; an outgoing row lists the kinds of the
 * script's arguments and the fields they fill. The base table_service works from these rows, so a
 * call is changed by editing data, and the order of arguments is a contract with the script. Rows
 * that both ends of the link need come from shared_rows.
 */
#include "zorodero/proto/mb_gate_game_client.h"

#include "zorodero/proto/shared_rows.h"

namespace async {

using namespace rows;

// A row holds the method's name, the handler's name, the field paths in argument order and, where
// needed, a routes check and the place of the routes. A dot leads into a nested message, and ~
// marks a value taken from the decoded routes: entity_message gives the script the session id,
// then id, md5, index and parameters.
const std::vector<incoming_row>& mb_gate_game_client::incoming_rows() {
    // For calls whose routes stand for a client. The row of disconnect_client has no check and
    // reads sessionid from the message itself.
    constexpr routes_check client = routes_check::client_info;
    // For calls whose routes name a destination: forward_entity_message takes an ip, a port and an
    // entity id from them and still hands the script the raw routes.
    constexpr routes_check forward = routes_check::forward_header;
    // The rows service_message and forward_service_message name entity_msg.routes because their
    // routes lie in the nested entity message, not at the top level.
    static const std::vector<incoming_row> table = {
        {"connect_reply", "connect_reply", {"~sessionid", "type", "entityid", "extramsg"}, client},
        {"create_entity", "create_entity", {"~sessionid", "type.md5", "type.index", "id", "info"}, client},
        {"destroy_entity", "destroy_entity", {"~sessionid", "type.md5", "type.index", "id", "info"}, client},
        {"disconnect_client", "disconnect_client", {"sessionid"}},
        {"entity_message", "entity_message", {"~sessionid", "id", "method.md5", "method.index", "parameters"}, client},
        {"soul_message", "soul_message", {"~sessionid", "content"}, client},
        {"indexed_soul_message", "indexed_soul_message", {"~sessionid", "index", "unit_id", "bin_parm"}, client},
        {"global_entity_message", "global_entity_message", {"target", "method.md5", "method.index", "parameters"}},
        {"chat_to_client", "chat_to_client", {"~sessionid", "message"}, client},
        {"pre_transfer_client",
         "pre_transfer_client",
         {"clientinfo.ip", "clientinfo.port", "clientinfo.clientid", "clientinfo.sessionid", "clientinfo.gateid",
          "server.ip", "server.port", "server.sid", "server.banclient", "server.host_num", "entityid"}},
        // The client's info goes first as the routes of the calls that will concern it.
        {"bind_client_to_game",
         "bind_client_to_game",
         {"*clientinfo", "clientinfo.ip", "clientinfo.port", "clientinfo.clientid", "clientinfo.sessionid",
          "clientinfo.gateid", "server.ip", "server.port", "server.sid", "server.banclient", "server.host_num",
          "entityid"}},
        {"forward_entity_message",
         "forward_entity_message",
         {"~dstmb.serverinfo.ip", "~dstmb.serverinfo.port", "routes", "~dstmb.entityid", "method.md5", "method.index",
          "parameters"},
         forward},
        {"forward_async_response", "forward_async_response", async_response_arguments()},
        {"create_real_entity", "create_real_entity", create_real_entity_arguments()},
        {"real_entity_created", "real_entity_created", real_entity_created_arguments()},
        {"reg_md5_index", "reg_md5_index", {"~sessionid", "md5_idx.md5", "md5_idx.index"}, client},
        {"update_game_load", "update_game_load", {"load"}},
        {"gate_method", "gate_method", {"method.md5", "parameters"}},
        {"service_message",
         "service_message",
         {"~sessionid", "entity_msg.id", "entity_msg.method.md5", "entity_msg.method.index", "entity_msg.parameters"},
         client,
         "entity_msg.routes"},
        {"forward_service_message",
         "forward_service_message",
         {"service_id.service_type", "hash_key", "entity_msg.routes", "entity_msg.id", "entity_msg.method.md5",
          "entity_msg.method.index", "entity_msg.parameters"},
         forward,
         "entity_msg.routes"},
        {"create_remote_entity", "create_remote_entity", entity_info_arguments()},
        {"game_callback", "game_callback", return_value_arguments()},
    };
    return table;
}

namespace {

// ip, port, clientid, sessionid, gateid: a `ClientInfo`, or the `clientinfo` of a return value.
std::vector<outgoing_field> client_info_fields(bool inReturnValue) {
    // The return value keeps the client's info in a nested message and adds a status as argument
    // 5, so its row declares six kinds and the plain form five. Arguments 0 to 4 mean the same in
    // both.
    if (inReturnValue) {
        return {{"clientinfo.ip", 0, rule::not_empty},
                {"clientinfo.port", 1, rule::positive},
                {"clientinfo.clientid", 2},
                {"clientinfo.sessionid", 3},
                {"clientinfo.gateid", 4},
                {"return_status", 5}};
    }
    return {{"ip", 0, rule::not_empty}, {"port", 1, rule::positive}, {"clientid", 2}, {"sessionid", 3}, {"gateid", 4}};
}

// The entity part starts at 3, so id is argument 3, md5 4, index 5 and parameters 6, and the N
// among the kinds stands at 5 to match. Moving an argument means changing the kinds and the
// positions together.
outgoing_row game_service_message(const char* name) {
    // The routes come first, then the service's type and id, then the rest of the entity message.
    outgoing_row row{name, {T, T, T, T, T, N, T}, entity_message_fields(true, 0, 3, rule::positive)};
    // These two fields take places 1 and 2, left free between the routes and the entity's id.
    row.fields.push_back({"service_id.service_type", 1});
    row.fields.push_back({"service_id.id", 2});
    return row;
}

}  // namespace

// The number in a field is a position in the script's arguments and has to agree with the kinds:
// in send_connect_server the type is argument 1, the N. Indexes use rule::positive here and
// rule::nonzero at the game's end, so -1 meets the rule there but not here.
const std::vector<outgoing_row>& mb_gate_game_client::outgoing_rows() {
    static const std::vector<outgoing_row> table = {
        {"send_connect_server",
         {T, N, T, T, T},
         {{"routes", 0, rule::not_empty},
          {"type", 1},
          {"deviceid", 2, rule::not_empty},
          {"entityid", 3, rule::not_empty},
          {"authmsg", 4, rule::not_empty}}},
        rows::entity_message("send_entity_message", rule::positive),
        {"send_soul_message", {T, T}, {{"routes", 0}, {"content", 1}}},
        {"send_client_lose_connection", {T, N, T, T, T}, client_info_fields(false)},
        {"send_pre_transfer_client_callback", {T, N, T, T, T, F}, client_info_fields(true)},
        rows::entity_message("send_forward_entity_message", rule::positive),
        rows::async_response("send_remote_async_response"),
        rows::return_value("send_gate_callback"),
        {"send_reg_gateserver", {T, T}, {{"gateid", 0}, {"gateconfig", 1}}},
        {"send_unbind_client_from_game", {T, N, T, T, T}, client_info_fields(false)},
        rows::create_real_entity("send_create_real_entity", rule::positive),
        rows::real_entity_created("send_real_entity_created"),
        rows::reg_md5_index("send_reg_md5_index"),
        rows::indexed_soul_message("send_indexed_soul_message"),
        game_service_message("send_service_message"),
        game_service_message("send_forward_service_message"),
        rows::entity_info("send_create_remote_entity"),
    };
    return table;
}

}  // namespace async
