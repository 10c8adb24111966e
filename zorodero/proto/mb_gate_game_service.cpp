/*
 * Describes the game server's half of the gate link: rows that turn a gate's calls into script
 * calls, and rows that turn script calls into messages for the gate. They mirror the tables of
 * mb_gate_game_client, so a field added to an outgoing row at one end reaches the other script
 * only if the incoming row there lists it. Calls checked for a client's routes give the script the
 * client id decoded from them.
 */
#include "zorodero/proto/mb_gate_game_service.h"

#include "zorodero/proto/shared_rows.h"

namespace async {

using namespace rows;

// The fullest row is connect_server: the script gets the raw routes, five values decoded from
// them, then the type, device id, entity id and auth message, ten arguments in all. The raw routes
// are of use for the answer, since send_connect_reply has a not_empty rule on its routes.
const std::vector<incoming_row>& mb_gate_game_service::incoming_rows() {
    constexpr routes_check client = routes_check::client_info;
    // The service rows have no routes check, so entity_msg.routes reaches the script undecoded.
    // Their order differs from the gate's sending calls, which take the routes first; here the
    // service's type and id come before them.
    static const std::vector<incoming_row> table = {
        {"connect_server",
         "connect_server",
         {"routes", "~ip", "~port", "~clientid", "~sessionid", "~gateid", "type", "deviceid", "entityid", "authmsg"},
         client},
        {"entity_message",
         "entity_message",
         {"routes", "~clientid", "id", "method.md5", "method.index", "parameters"},
         client},
        {"soul_message", "soul_message", {"~clientid", "content"}, client},
        {"client_lose_connection", "client_lose_connection", {"ip", "port", "clientid", "sessionid"}},
        {"pre_transfer_client_callback",
         "pre_transfer_client_callback",
         {"clientinfo.ip", "clientinfo.port", "clientinfo.clientid", "clientinfo.sessionid", "clientinfo.gateid",
          "return_status"}},
        {"forward_entity_message", "forward_entity_message", entity_message_arguments()},
        {"remote_async_response", "remote_async_response", async_response_arguments()},
        {"gate_callback", "gate_callback", return_value_arguments()},
        {"reg_gateserver", "reg_gateserver", {"gateid", "gateconfig"}},
        {"unbind_client_from_game", "unbind_client_from_game", {"ip", "port", "clientid", "sessionid", "gateid"}},
        {"create_real_entity", "create_real_entity", create_real_entity_arguments()},
        {"real_entity_created", "real_entity_created", real_entity_created_arguments()},
        {"reg_md5_index", "reg_md5_index", {"~clientid", "md5_idx.md5", "md5_idx.index"}, client},
        {"indexed_soul_message", "indexed_soul_message", {"~clientid", "index", "unit_id", "bin_parm"}, client},
        {"service_message",
         "service_message",
         {"service_id.service_type", "service_id.id", "entity_msg.routes", "entity_msg.id", "entity_msg.method.md5",
          "entity_msg.method.index", "entity_msg.parameters"}},
        {"forward_service_message",
         "forward_service_message",
         {"service_id.service_type", "service_id.id", "entity_msg.routes", "entity_msg.id", "entity_msg.method.md5",
          "entity_msg.method.index", "entity_msg.parameters"}},
        {"create_remote_entity", "create_remote_entity", entity_info_arguments()},
    };
    return table;
}

namespace {

// ip, port, clientid, sessionid, gateid, the server's ip, port, sid, banclient and host_num, and
// the entity: the client's three ids go together, only for a non-empty clientid.
outgoing_row client_bind(const char* name) {
    // The 0 that ends the three id fields refers to the one condition in the last list, that
    // argument 2 is not empty. With an empty clientid and a sessionid of "s1", none of the three
    // is set; with clientid "c1" and an empty sessionid, all three are, since their own rule is
    // always.
    return {name,
            {T, N, T, T, T, T, N, N, F, N, T},
            {{"clientinfo.ip", 0, rule::not_empty},
             {"clientinfo.port", 1, rule::nonzero},
             {"clientinfo.clientid", 2, rule::always, 0},
             {"clientinfo.sessionid", 3, rule::always, 0},
             {"clientinfo.gateid", 4, rule::always, 0},
             {"server.ip", 5, rule::not_empty},
             {"server.port", 6, rule::positive},
             {"server.sid", 7, rule::positive},
             {"server.banclient", 8},
             {"server.host_num", 9},
             {"entityid", 10}},
            {{{{2, rule::not_empty}}}}};
}

// The arguments are routes 0, id 1, md5 2, index 3 and parameters 4. The gate's service_message
// row gives its script five as well, with the session id in place of the routes. The service's
// type and id are not filled in.
outgoing_row gate_service_message(const char* name) {
    return {name, {T, T, T, N, T}, entity_message_fields(true, 0, 1, rule::nonzero)};
}

// The order is service type, hash key, routes, id, md5, index, parameters, the same in which the
// gate's forward_service_message row hands them to its script. The routes are at 2 and the rest of
// the entity part starts at 3.
outgoing_row gate_forward_service_message(const char* name) {
    outgoing_row row{name, {T, N, T, T, T, N, T}, entity_message_fields(true, 2, 3, rule::nonzero)};
    row.fields.push_back({"hash_key", 1});
    row.fields.push_back({"service_id.service_type", 0});
    return row;
}

}  // namespace

// The rules differ by call and are part of the contract: send_disconnect_client accepts a port of
// -1 as nonzero, while the server port in client_bind has to be positive. A method in
// send_gate_method is named by md5 alone, with no index, and its parameters have a not_empty rule.
const std::vector<outgoing_row>& mb_gate_game_service::outgoing_rows() {
    static const std::vector<outgoing_row> table = {
        {"send_connect_reply",
         {T, N, T, T},
         {{"routes", 0, rule::not_empty}, {"type", 1}, {"entityid", 2}, {"extramsg", 3}}},
        rows::entity_info("send_create_entity"),
        rows::entity_info("send_destroy_entity"),
        {"send_disconnect_client",
         {T, N, T, T, T},
         {{"ip", 0, rule::not_empty}, {"port", 1, rule::nonzero}, {"clientid", 2}, {"sessionid", 3}, {"gateid", 4}}},
        rows::entity_message("send_entity_message", rule::nonzero),
        {"send_soul_message", {T, T}, {{"routes", 0, rule::not_empty}, {"content", 1}}},
        rows::indexed_soul_message("send_indexed_soul_message"),
        rows::global_entity_message("send_global_entity_message"),
        {"send_chat_to_client", {T, T}, {{"routes", 0, rule::not_empty}, {"message", 1}}},
        client_bind("send_pre_transfer_client"),
        client_bind("send_bind_client_to_game"),
        rows::entity_message("send_forward_entity_message", rule::nonzero),
        rows::async_response("send_forward_async_response"),
        rows::create_real_entity("send_create_real_entity", rule::nonzero),
        rows::real_entity_created("send_real_entity_created"),
        rows::reg_md5_index("send_reg_md5_index"),
        {"send_update_game_load", {kind::real}, {{"load", 0}}},
        {"send_gate_method", {T, T}, {{"method.md5", 0}, {"parameters", 1, rule::not_empty}}},
        gate_service_message("send_service_message"),
        gate_forward_service_message("send_forward_service_message"),
        rows::entity_info("send_create_remote_entity"),
        rows::return_value("send_game_callback"),
    };
    return table;
}

}  // namespace async
