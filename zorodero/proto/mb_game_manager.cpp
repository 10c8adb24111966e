#include "zorodero/proto/mb_game_manager.h"

#include "zorodero/proto/shared_rows.h"

namespace async {

using namespace rows;

const std::vector<incoming_row>& mb_game_manager::incoming_rows() {
    static const std::vector<incoming_row> table = {
        {"run_script", "run_script", {"script_content"}},
        {"server_ctrl", "server_ctrl", {"op"}},
        {"gamemanager_message", "gamemanager_message", {"method", "parameters"}},
        {"reg_dbmanager", "reg_dbmanager", {}},
        {"get_gameservers_info", "get_gameservers_info", {}},
        {"reg_gameserver", "reg_gameserver", {"ip", "port", "sid", "banclient", "host_num", "server_type", "group"}},
        {"reg_entity_mailbox", "reg_entity_mailbox", reg_entity_mailbox_arguments()},
        {"unreg_entity_mailbox", "unreg_entity_mailbox", {"entity_uniq_name", "mailbox.entityid"}},
        {"forward_entity_message", "forward_entity_message", entity_message_arguments()},
        {"forward_async_response", "forward_async_response", async_response_arguments()},
        {"global_entity_message", "global_entity_message", {"target", "method.md5", "method.index", "parameters"}},
        {"global_message", "global_message", {"message"}},
        {"global_data", "global_data", {"key", "value"}},
        {"del_global_data", "del_global_data", {"key", "value"}},
        {"create_entity", "create_entity", entity_info_arguments()},
        {"game_callback", "game_callback", return_value_arguments()},
        {"keep_alive_ack", "keep_alive_ack", {}},
        {"server_method", "server_method", {"server_type", "method", "params"}},
    };
    return table;
}

const std::vector<outgoing_row>& mb_game_manager::outgoing_rows() {
    // One entry of the game-server list: a `ServerInfo`, its sid only when positive.
    static const outgoing_row server = rows::server_info("", rule::positive);
    static const std::vector<outgoing_row> table = {
        {"send_send_gameserver_info", {kind::records}, {{"gameservers", 0, rule::always, -1, &server}}},
        rows::server_method("send_server_method"),
        rows::reg_entity_mailbox("send_reg_entity_mailbox", rule::positive),
        rows::unreg_entity_mailbox("send_unreg_entity_mailbox"),
        {"send_server_ctrl", {N}, {{"op", 0}}},
        {"send_server_ctrl_message", {T, T}, {{"method", 0}, {"parameters", 1}}},
        rows::entity_message("send_remote_entity_message", rule::nonzero),
        rows::async_response("send_remote_async_response"),
        rows::global_entity_message("send_global_entity_message"),
        {"send_global_message", {T}, {{"message", 0, rule::not_empty}}},
        rows::global_data("send_global_data"),
        rows::global_data("send_del_global_data"),
        rows::entity_info("send_create_entity"),
        rows::return_value("send_gamemanager_callback"),
        rows::one_text("send_run_script", "script_content"),
        rows::empty_message("send_keep_alive"),
    };
    return table;
}

}  // namespace async
