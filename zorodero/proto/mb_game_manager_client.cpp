#include "zorodero/proto/mb_game_manager_client.h"

#include "zorodero/proto/shared_rows.h"

namespace async {

using namespace rows;

const std::vector<incoming_row>& mb_game_manager_client::incoming_rows() {
    static const std::vector<incoming_row> table = {
        // A list of 7-tuples, one per game server.
        {"send_gameserver_info", "send_gameserver_info", {"gameservers"}},
        {"server_method", "server_method", {"server_type", "method", "params"}},
        {"reg_entity_mailbox", "reg_entity_mailbox", reg_entity_mailbox_arguments()},
        {"unreg_entity_mailbox", "unreg_entity_mailbox", {"entity_uniq_name", "mailbox.entityid"}},
        {"server_ctrl", "server_ctrl", {"op"}},
        {"server_ctrl_message", "server_ctrl_message", {"method", "parameters"}},
        {"remote_entity_message", "remote_entity_message", entity_message_arguments()},
        {"remote_async_response", "remote_async_response", async_response_arguments()},
        {"global_entity_message", "global_entity_message", {"target", "method.md5", "method.index", "parameters"}},
        {"global_message", "global_message", {"message"}},
        {"global_data", "global_data", {"key", "value"}},
        {"del_global_data", "del_global_data", {"key", "value"}},
        {"create_entity", "create_entity", entity_info_arguments()},
        {"gamemanager_callback", "gamemanager_callback", return_value_arguments()},
        {"run_script", "run_script", {"script_content"}},
        {"keep_alive", "keep_alive", {}},
    };
    return table;
}

const std::vector<outgoing_row>& mb_game_manager_client::outgoing_rows() {
    static const std::vector<outgoing_row> table = {
        rows::one_text("send_run_script", "script_content"),
        {"send_server_ctrl", {N}, {{"op", 0}}},
        {"send_gamemanager_message", {T, T}, {{"method", 0}, {"parameters", 1}}},
        rows::empty_message("send_reg_dbmanager"),
        rows::empty_message("send_get_gameservers_info"),
        rows::server_info("send_reg_gameserver", rule::positive),
        rows::reg_entity_mailbox("send_reg_entity_mailbox", rule::nonzero),
        rows::unreg_entity_mailbox("send_unreg_entity_mailbox"),
        rows::entity_message("send_forward_entity_message", rule::nonzero),
        {"send_global_message", {T}, {{"message", 0, rule::not_empty}}},
        rows::global_data("send_global_data"),
        rows::global_data("send_del_global_data"),
        rows::entity_info("send_create_entity"),
        rows::return_value("send_game_callback"),
        rows::global_entity_message("send_global_entity_message"),
        rows::async_response("send_forward_async_response"),
        rows::empty_message("send_keep_alive_ack"),
        rows::server_method("send_server_method"),
    };
    return table;
}

}  // namespace async
