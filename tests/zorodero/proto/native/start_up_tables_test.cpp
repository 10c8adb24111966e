// The tables the program has before its entry function: the outgoing-call names of the nine RPC
// services, and the seven protocol files in protobuf's generated pool. The names are written here
// from the protocol's tables, not taken from the services.
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "zorodero/proto/gt_login_service.h"
#include "zorodero/proto/mb_db_manager.h"
#include "zorodero/proto/mb_db_manager_client.h"
#include "zorodero/proto/mb_game_manager.h"
#include "zorodero/proto/mb_game_manager_client.h"
#include "zorodero/proto/mb_gate_client.h"
#include "zorodero/proto/mb_gate_game_client.h"
#include "zorodero/proto/mb_gate_game_service.h"
#include "zorodero/proto/mb_gate_service.h"

namespace {

// The order counts: the last test compares against this list element by element, so the names
// found must come out in the same sequence.
const char* const kProtocolFiles[] = {"mbcommon.proto",    "mb.proto",          "dbmanager.proto", "common.proto",
                                      "gamemanager.proto", "client_gate.proto", "gate_game.proto"};

// Looked up among this program's own static initialisers, which run after protobuf's registrations
// and before main.
const std::vector<std::string> kFilesBeforeMain = [] {
    // Runs during static initialisation and only records what it finds, since no test is running
    // yet that could report a failure. The test later compares this saved result.
    std::vector<std::string> found;
    for (const char* name : kProtocolFiles) {
        // FindFileByName returns null for a file the pool does not have. A generated file
        // registers itself only if its object code is linked into the program, so a missing name
        // can point to the link step as well as to the schema.
        if (google::protobuf::DescriptorPool::generated_pool()->FindFileByName(name) != nullptr) {
            found.push_back(name);
        }
    }
    return found;
}();

// Works for any service type with a static builders() table whose entries unpack into a name and a
// builder. Only the names are kept.
template <typename Service>
std::set<std::string> NamesOf() {
    // A set makes the comparison independent of the order in which the service lists its calls.
    std::set<std::string> names;
    for (const auto& [name, builder] : Service::builders()) {
        names.insert(name);
    }
    return names;
}

// The sets must be equal, so a call missing from a service fails just as an extra one does. Adding
// or renaming an outgoing call therefore means editing the list here too. Every name begins with
// send_, and send_send_gameserver_info really does carry it twice.
TEST(StartUpTablesTest, EachServiceHoldsExactlyItsOutgoingNames) {
    // Each row pairs a label with the names read from the service and the names expected. NamesOf
    // runs while the array is being built, so the loop below only compares finished sets.
    const struct {
        const char* service;
        std::set<std::string> names;
        std::set<std::string> expected;
    } tables[] = {
        {"gt_login_service", NamesOf<async::gt_login_service>(), {"send_reg_mb", "send_mbgame_request"}},
        {"mb_db_manager",
         NamesOf<async::mb_db_manager>(),
         {"send_db_status", "send_db_find_doc_reply", "send_db_update_doc_reply", "send_db_delete_doc_reply",
          "send_db_insert_doc_reply", "send_db_count_doc_reply", "send_db_find_and_modify_doc_reply",
          "send_db_run_procedure_reply", "send_db_oper_index_reply", "send_db_create_collection_reply",
          "send_call_db_method_reply"}},
        {"mb_game_manager",
         NamesOf<async::mb_game_manager>(),
         {"send_send_gameserver_info", "send_reg_entity_mailbox", "send_unreg_entity_mailbox", "send_server_ctrl",
          "send_server_ctrl_message", "send_remote_entity_message", "send_global_message", "send_global_data",
          "send_del_global_data", "send_create_entity", "send_gamemanager_callback", "send_run_script",
          "send_global_entity_message", "send_remote_async_response", "send_keep_alive", "send_server_method"}},
        {"mb_gate_client",
         NamesOf<async::mb_gate_client>(),
         {"send_seed_request", "send_session_key", "send_connect_server", "send_rebind_game_server",
          "send_entity_message", "send_soul_message", "send_reg_md5_index", "send_ping_gate",
          "send_indexed_soul_message", "send_service_message"}},
        {"mb_gate_service",
         NamesOf<async::mb_gate_service>(),
         {"send_seed_reply", "send_session_key_ok", "send_connect_reply", "send_create_entity", "send_destroy_entity",
          "send_entity_message", "send_soul_message", "send_chat_to_client", "send_reg_md5_index",
          "send_indexed_soul_message"}},
        {"mb_gate_game_client",
         NamesOf<async::mb_gate_game_client>(),
         {"send_connect_server", "send_entity_message", "send_soul_message", "send_client_lose_connection",
          "send_pre_transfer_client_callback", "send_forward_entity_message", "send_gate_callback",
          "send_reg_gateserver", "send_unbind_client_from_game", "send_create_real_entity", "send_real_entity_created",
          "send_reg_md5_index", "send_remote_async_response", "send_indexed_soul_message", "send_service_message",
          "send_forward_service_message", "send_create_remote_entity"}},
        {"mb_gate_game_service",
         NamesOf<async::mb_gate_game_service>(),
         {"send_update_game_load",    "send_reg_md5_index",           "send_real_entity_created",
          "send_create_real_entity",  "send_forward_entity_message",  "send_bind_client_to_game",
          "send_pre_transfer_client", "send_chat_to_client",          "send_entity_message",
          "send_soul_message",        "send_disconnect_client",       "send_destroy_entity",
          "send_create_entity",       "send_connect_reply",           "send_global_entity_message",
          "send_gate_method",         "send_forward_async_response",  "send_indexed_soul_message",
          "send_service_message",     "send_forward_service_message", "send_create_remote_entity",
          "send_game_callback"}},
        {"mb_db_manager_client",
         NamesOf<async::mb_db_manager_client>(),
         {"send_reg_client", "send_db_find_doc", "send_db_update_doc", "send_db_delete_doc", "send_db_insert_doc",
          "send_db_count_doc", "send_db_find_and_modify_doc", "send_db_run_procedure", "send_db_oper_index",
          "send_db_create_collection", "send_call_db_method", "send_db_reload_proc"}},
        {"mb_game_manager_client",
         NamesOf<async::mb_game_manager_client>(),
         {"send_run_script", "send_server_ctrl", "send_gamemanager_message", "send_reg_dbmanager",
          "send_get_gameservers_info", "send_reg_gameserver", "send_reg_entity_mailbox", "send_unreg_entity_mailbox",
          "send_forward_entity_message", "send_global_message", "send_global_data", "send_del_global_data",
          "send_create_entity", "send_game_callback", "send_global_entity_message", "send_forward_async_response",
          "send_keep_alive_ack", "send_server_method"}},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every service that differs.
    // The label is needed to tell them apart, as the sets themselves do not name their service.
    for (const auto& table : tables) {
        EXPECT_EQ(table.names, table.expected) << table.service;
    }
}

// Each row of a service's incoming table names the served method of its place.
template <typename Service>
void ExpectIncomingInDeclarationOrder(const char* service) {
    // The descriptor comes from the served protobuf interface and lists its methods in the order
    // the .proto file declares them.
    const google::protobuf::ServiceDescriptor* served = Service::descriptor();
    const auto& rows = Service::incoming_rows();
    // This has to be an ASSERT, because the loop uses the method count to index rows and a shorter
    // table would be read past its end. It leaves only this helper, so the caller still goes on to
    // the next service.
    ASSERT_EQ(static_cast<int>(rows.size()), served->method_count()) << service;
    for (int i = 0; i < served->method_count(); ++i) {
        // Rows are compared by place, not as a set. With methods a, b, c and rows a, c, b the
        // sizes agree, yet places 1 and 2 both fail. A method inserted in the middle of the
        // interface needs its row at the same place.
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].rpc, served->method(i)->name()) << service;
    }
}

// The label appears only in failure messages and is not checked against the type, so the two must
// be changed together.
TEST(StartUpTablesTest, IncomingRowsFollowTheServedInterfaces) {
    ExpectIncomingInDeclarationOrder<async::mb_db_manager>("mb_db_manager");
    ExpectIncomingInDeclarationOrder<async::mb_db_manager_client>("mb_db_manager_client");
    ExpectIncomingInDeclarationOrder<async::mb_game_manager>("mb_game_manager");
    ExpectIncomingInDeclarationOrder<async::mb_game_manager_client>("mb_game_manager_client");
    ExpectIncomingInDeclarationOrder<async::mb_gate_game_service>("mb_gate_game_service");
    ExpectIncomingInDeclarationOrder<async::mb_gate_game_client>("mb_gate_game_client");
}

TEST(StartUpTablesTest, AllSevenProtocolFilesAreRegisteredBeforeMain) {
    // Compares the list saved before main instead of asking the pool again, because a lookup at
    // this point could not show that the files were there in time. If one file is missing, the
    // saved list has six names and the failure output prints both lists.
    EXPECT_EQ(kFilesBeforeMain, std::vector<std::string>(std::begin(kProtocolFiles), std::end(kProtocolFiles)));
}

}  // namespace
