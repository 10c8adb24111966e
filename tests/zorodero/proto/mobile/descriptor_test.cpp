#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zorodero/proto/support/service_tables.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/mobile/common.pb.h"
#include "zorodero/proto/mobile/dbmanager.pb.h"
#include "zorodero/proto/mobile/gamemanager.pb.h"
#include "zorodero/proto/mobile/gate_game.pb.h"

namespace {

using namespace mobile::server;
using zorodero::testing::MakeStub;
using zorodero::testing::ServiceTable;

constexpr std::string_view kVoid = "mobile.server.Void";

// Sizes a build's definitions must give: a mismatch means a name, number, label, type, default or
// option differs from the protocol the peers speak.
TEST(MobileProtocolDescriptorTest, SerialisedFileDescriptorsHaveThePeersSizesAndOnlyTheGenericServiceOptions) {
    const struct {
        const char* file;
        size_t size;
    } files[] = {
        {"common.proto", 2007},      {"dbmanager.proto", 4228},   {"gate_game.proto", 4125},
        {"gamemanager.proto", 3959}, {"client_gate.proto", 1728},
    };
    for (const auto& f : files) {
        zorodero::testing::CheckFileDescriptor(f.file, f.size);
    }
}

TEST(MobileProtocolDescriptorTest, FilesImportInTheirDeclaredOrderWithinOnePackage) {
    const struct {
        const char* file;
        std::vector<std::string> imports;
    } files[] = {
        {"common.proto", {}},
        {"client_gate.proto", {"common.proto"}},
        {"dbmanager.proto", {"common.proto"}},
        {"gate_game.proto", {"common.proto"}},
        {"gamemanager.proto", {"common.proto", "gate_game.proto"}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const google::protobuf::FileDescriptor* file =
            google::protobuf::DescriptorPool::generated_pool()->FindFileByName(f.file);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->package(), "mobile.server");
        std::vector<std::string> imports;
        for (int i = 0; i < file->dependency_count(); ++i) {
            imports.push_back(file->dependency(i)->name());
        }
        EXPECT_EQ(imports, f.imports);
    }
}

TEST(MobileProtocolDescriptorTest, EveryMethodHasItsIndexRequestAndVoidInBothDirections) {
    const ServiceTable tables[] = {
        {"mobile.server.IGateService",
         kVoid,
         {{"seed_request", "mobile.server.Void"},
          {"session_key", "mobile.server.EncryptString"},
          {"connect_server", "mobile.server.ConnectServerRequest"},
          {"rebind_game_server", "mobile.server.ConnectServerRequest"},
          {"entity_message", "mobile.server.EntityMessage"},
          {"soul_message", "mobile.server.SoulMessage"},
          {"reg_md5_index", "mobile.server.Md5OrIndex"},
          {"ping_gate", "mobile.server.PingTimestamp"},
          {"indexed_soul_message", "mobile.server.IndexedSoulMessage"},
          {"service_message", "mobile.server.ServiceMessage"}},
         MakeStub<IGateService_Stub>},
        {"mobile.server.IGateClient",
         kVoid,
         {{"seed_reply", "mobile.server.SessionSeed"},
          {"session_key_ok", "mobile.server.Void"},
          {"connect_reply", "mobile.server.ConnectServerReply"},
          {"create_entity", "mobile.server.EntityInfo"},
          {"destroy_entity", "mobile.server.EntityInfo"},
          {"entity_message", "mobile.server.EntityMessage"},
          {"soul_message", "mobile.server.SoulMessage"},
          {"chat_to_client", "mobile.server.OutBandInfo"},
          {"reg_md5_index", "mobile.server.Md5OrIndex"},
          {"ping_gate_ack", "mobile.server.PingTimestamp"},
          {"indexed_soul_message", "mobile.server.IndexedSoulMessage"}},
         MakeStub<IGateClient_Stub>},
        {"mobile.server.IDbManager",
         kVoid,
         {{"reg_client", "mobile.server.ServerInfo"},
          {"db_find_doc", "mobile.server.FindDocRequest"},
          {"db_update_doc", "mobile.server.UpdateDocRequest"},
          {"db_delete_doc", "mobile.server.DeleteDocRequest"},
          {"db_insert_doc", "mobile.server.InsertDocRequest"},
          {"db_count_doc", "mobile.server.CountDocRequest"},
          {"db_find_and_modify_doc", "mobile.server.FindAndModifyDocRequest"},
          {"db_run_procedure", "mobile.server.RunProcedureRequest"},
          {"db_oper_index", "mobile.server.OperIndexRequest"},
          {"db_create_collection", "mobile.server.CreateCollectionRequest"},
          {"db_reload_proc", "mobile.server.Void"},
          {"call_db_method", "mobile.server.CallDBRequest"}},
         MakeStub<IDbManager_Stub>},
        {"mobile.server.IDbManagerClient",
         kVoid,
         {{"db_status", "mobile.server.DbStatusMessage"},
          {"db_find_doc_reply", "mobile.server.FindDocReply"},
          {"db_update_doc_reply", "mobile.server.UpdateDocReply"},
          {"db_delete_doc_reply", "mobile.server.DeleteDocReply"},
          {"db_insert_doc_reply", "mobile.server.InsertDocReply"},
          {"db_count_doc_reply", "mobile.server.CountDocReply"},
          {"db_find_and_modify_doc_reply", "mobile.server.FindAndModifyDocReply"},
          {"db_run_procedure_reply", "mobile.server.RunProcedureReply"},
          {"db_oper_index_reply", "mobile.server.OperIndexReply"},
          {"db_create_collection_reply", "mobile.server.CreateCollectionReply"},
          {"call_db_method_reply", "mobile.server.CallDBResponse"}},
         MakeStub<IDbManagerClient_Stub>},
        {"mobile.server.IGameService",
         kVoid,
         {{"connect_server", "mobile.server.ConnectServerRequest"},
          {"entity_message", "mobile.server.EntityMessage"},
          {"soul_message", "mobile.server.SoulMessage"},
          {"client_lose_connection", "mobile.server.ClientInfo"},
          {"pre_transfer_client_callback", "mobile.server.GateReturnVal"},
          {"forward_entity_message", "mobile.server.EntityMessage"},
          {"remote_async_response", "mobile.server.AsyncResponse"},
          {"gate_callback", "mobile.server.Gate2GameReturnVal"},
          {"reg_gateserver", "mobile.server.GateInfo"},
          {"unbind_client_from_game", "mobile.server.ClientInfo"},
          {"create_real_entity", "mobile.server.RealEntityCreateInfo"},
          {"real_entity_created", "mobile.server.EntityMailbox"},
          {"reg_md5_index", "mobile.server.RegistMd5IndexMsg"},
          {"indexed_soul_message", "mobile.server.IndexedSoulMessage"},
          {"service_message", "mobile.server.ServiceMessage"},
          {"forward_service_message", "mobile.server.ServiceMessage"},
          {"create_remote_entity", "mobile.server.EntityInfo"}},
         MakeStub<IGameService_Stub>},
        {"mobile.server.IGameClient",
         kVoid,
         {{"connect_reply", "mobile.server.ConnectServerReply"},
          {"create_entity", "mobile.server.EntityInfo"},
          {"destroy_entity", "mobile.server.EntityInfo"},
          {"disconnect_client", "mobile.server.ClientInfo"},
          {"entity_message", "mobile.server.EntityMessage"},
          {"soul_message", "mobile.server.SoulMessage"},
          {"indexed_soul_message", "mobile.server.IndexedSoulMessage"},
          {"global_entity_message", "mobile.server.GlobalEntityMessage"},
          {"chat_to_client", "mobile.server.OutBandInfo"},
          {"pre_transfer_client", "mobile.server.ClientBindMsg"},
          {"bind_client_to_game", "mobile.server.ClientBindMsg"},
          {"forward_entity_message", "mobile.server.EntityMessage"},
          {"forward_async_response", "mobile.server.AsyncResponse"},
          {"create_real_entity", "mobile.server.RealEntityCreateInfo"},
          {"real_entity_created", "mobile.server.EntityMailbox"},
          {"reg_md5_index", "mobile.server.RegistMd5IndexMsg"},
          {"update_game_load", "mobile.server.GameLoad"},
          {"gate_method", "mobile.server.GateMessage"},
          {"service_message", "mobile.server.ServiceMessage"},
          {"forward_service_message", "mobile.server.ServiceMessage"},
          {"create_remote_entity", "mobile.server.EntityInfo"},
          {"game_callback", "mobile.server.Gate2GameReturnVal"}},
         MakeStub<IGameClient_Stub>},
        {"mobile.server.IGameManager",
         kVoid,
         {{"run_script", "mobile.server.Script"},
          {"server_ctrl", "mobile.server.CtrlType"},
          {"gamemanager_message", "mobile.server.CtrlMessage"},
          {"reg_dbmanager", "mobile.server.Void"},
          {"get_gameservers_info", "mobile.server.Void"},
          {"reg_gameserver", "mobile.server.ServerInfo"},
          {"reg_entity_mailbox", "mobile.server.GlobalEntityRegMsg"},
          {"unreg_entity_mailbox", "mobile.server.GlobalEntityRegMsg"},
          {"forward_entity_message", "mobile.server.EntityMessage"},
          {"forward_async_response", "mobile.server.AsyncResponse"},
          {"global_entity_message", "mobile.server.GlobalEntityMessage"},
          {"global_message", "mobile.server.GlobalMessage"},
          {"global_data", "mobile.server.GlobalData"},
          {"del_global_data", "mobile.server.GlobalData"},
          {"create_entity", "mobile.server.EntityInfo"},
          {"game_callback", "mobile.server.GmReturnVal"},
          {"keep_alive_ack", "mobile.server.Void"},
          {"server_method", "mobile.server.ServerMethod"}},
         MakeStub<IGameManager_Stub>},
        {"mobile.server.IGameManagerClient",
         kVoid,
         {{"send_gameserver_info", "mobile.server.GameServerInfos"},
          {"server_method", "mobile.server.ServerMethod"},
          {"reg_entity_mailbox", "mobile.server.GlobalEntityRegMsg"},
          {"unreg_entity_mailbox", "mobile.server.GlobalEntityRegMsg"},
          {"server_ctrl", "mobile.server.CtrlType"},
          {"server_ctrl_message", "mobile.server.CtrlMessage"},
          {"remote_entity_message", "mobile.server.EntityMessage"},
          {"remote_async_response", "mobile.server.AsyncResponse"},
          {"global_entity_message", "mobile.server.GlobalEntityMessage"},
          {"global_message", "mobile.server.GlobalMessage"},
          {"global_data", "mobile.server.GlobalData"},
          {"del_global_data", "mobile.server.GlobalData"},
          {"create_entity", "mobile.server.EntityInfo"},
          {"gamemanager_callback", "mobile.server.GmReturnVal"},
          {"run_script", "mobile.server.Script"},
          {"keep_alive", "mobile.server.Void"}},
         MakeStub<IGameManagerClient_Stub>},
    };
    for (const ServiceTable& table : tables) {
        zorodero::testing::CheckServiceTable(table);
    }
}

TEST(MobileProtocolDescriptorTest, NestedEnumsKeepTheirSpellingsAndValues) {
    EXPECT_EQ(ConnectServerRequest::RECONNECT_SOUL, 4);
    EXPECT_EQ(ConnectServerReply::MAX_CONNECTION, 5);
    EXPECT_EQ(ServiceInfo::Hash, 2);
    EXPECT_EQ(ServiceInfo::EveryWhere, 1);
    EXPECT_EQ(EntityInfoHeader::AnyWhere, 0);
    EXPECT_EQ(EntityInfoHeader::SpecifySvr, 2);
    EXPECT_EQ(CreateCollectionReply::CREATE_FAILED, 2);
    EXPECT_EQ(CreateCollectionReply::CrateCollectionStatus_descriptor()->full_name(),
              "mobile.server.CreateCollectionReply.CrateCollectionStatus");
    EXPECT_EQ(DbStatusMessage::BUSY, 2);
    EXPECT_EQ(OperIndexRequest::RESET, 2);
    EXPECT_EQ(GmReturnVal::CREATE_ENTITY, 3);
    EXPECT_EQ(Gate2GameReturnVal::CREATE_ENTITY, 2);
    EXPECT_EQ(CtrlType::CLOSE_GAME_MANAGER, 9);
    EXPECT_EQ(UpdateDocRequest::descriptor()->FindFieldByName("upset")->number(), 6);
    EXPECT_EQ(FindAndModifyDocRequest::descriptor()->FindFieldByName("upsert")->number(), 7);
}

TEST(MobileProtocolDescriptorTest, ExplicitEmptyDefaultsBelongToTheDescriptor) {
    for (const google::protobuf::FieldDescriptor* field : {CtrlMessage::descriptor()->FindFieldByName("parameters"),
                                                           GateMessage::descriptor()->FindFieldByName("parameters")}) {
        SCOPED_TRACE(field->full_name());
        EXPECT_TRUE(field->has_default_value());
        EXPECT_EQ(field->default_value_string(), "");
    }
    EXPECT_FALSE(EntityMessage::descriptor()->FindFieldByName("parameters")->has_default_value());
}

}  // namespace
