/*
 * Runs a table of protobuf messages through a shared wire check. A case gives its name, whether
 * the message is complete, a function that fills it and, where useful, a check on the resulting
 * message. Many cases turn on proto2 presence: a field set to its default differs from an unset
 * one, and a missing required field makes the whole message incomplete even when it belongs to a
 * nested message. The expected results come from an included list and go to the check beside the
 * cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/zorodero/proto/support/wire_cases.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/mobile/common.pb.h"
#include "zorodero/proto/mobile/dbmanager.pb.h"
#include "zorodero/proto/mobile/gamemanager.pb.h"
#include "zorodero/proto/mobile/gate_game.pb.h"

namespace {

using namespace mobile::server;
using zorodero::testing::Case;
using zorodero::testing::WireCase;
using zorodero::testing::WireExpectation;

// The preprocessor splices the rows in between these braces, so the included text may hold only
// initialisers for WireExpectation, with no declarations of its own.
constexpr WireExpectation kExpectations[] = {
#include "protocol_expectations.inc"
};

// The flag after the name is true when the required fields are present, nested messages included.
// A fill of {} stands where the generated setters cannot produce the bytes, such as an enum number
// the schema does not declare or a message encoded twice over.
const WireCase kCases[] = {
    // common.proto
    Case<Void>("void_empty", true, [](Void&) {}),
    Case<Md5OrIndex>(
        "md5_or_index_empty", true, [](Md5OrIndex&) {},
        [](const Md5OrIndex& m) {
            // Reading an unset field gives its schema default, here -1, and leaves its presence
            // bit off. A caller that must tell "no index" from "index -1" has to ask has_index.
            EXPECT_FALSE(m.has_index());
            EXPECT_EQ(m.index(), -1);
            EXPECT_EQ(m.md5(), "");
        }),
    Case<Md5OrIndex>(
        "md5_or_index_index_set_to_default", true, [](Md5OrIndex& m) { m.set_index(-1); },
        [](const Md5OrIndex& m) {
            // The value read is the same -1 as in the empty case, but the setter turned presence
            // on. A set field is written out even when it equals its default, so the two messages
            // have different bytes.
            EXPECT_TRUE(m.has_index());
            EXPECT_EQ(m.index(), -1);
        }),
    Case<Md5OrIndex>("md5_or_index_index_0", true, [](Md5OrIndex& m) { m.set_index(0); }),
    Case<Md5OrIndex>("md5_or_index_index_1", true, [](Md5OrIndex& m) { m.set_index(1); }),
    Case<Md5OrIndex>("md5_or_index_index_63", true, [](Md5OrIndex& m) { m.set_index(63); }),
    Case<Md5OrIndex>("md5_or_index_index_64", true, [](Md5OrIndex& m) { m.set_index(64); }),
    Case<EntityMessage>(
        "entity_message_method_index_5", true,
        [](EntityMessage& m) {
            m.set_id("e1");
            m.mutable_method()->set_index(5);
        },
        [](const EntityMessage& m) {
            // Only index was set inside method, so its md5 must stay absent rather than come back
            // as a present empty string.
            EXPECT_FALSE(m.has_routes());
            EXPECT_FALSE(m.method().has_md5());
            EXPECT_EQ(m.method().index(), 5);
        }),
    Case<EntityMessage>(
        "entity_message_full", true,
        [](EntityMessage& m) {
            // The explicit length is needed because the first byte is zero: built from the bare
            // literal, the string would end there and be empty. The byte 0xff is never valid in
            // UTF-8, so the case also shows that id carries arbitrary bytes.
            m.set_id(std::string("\0\xff", 2));
            m.mutable_method()->set_md5("0123456789abcdef");
            m.mutable_method()->set_index(2);
            // These three bytes contain no zero, so the plain literal is taken whole and needs no
            // length.
            m.set_parameters("\x01\x02\x03");
        },
        [](const EntityMessage& m) { EXPECT_EQ(m.id(), std::string("\0\xff", 2)); }),
    Case<EntityMessage>(
        "entity_message_without_method", false, [](EntityMessage& m) { m.set_id("e"); },
        [](const EntityMessage& m) {
            // The getter of an absent nested message returns a reference to the type's shared
            // default instance, not a new object. Comparing addresses proves that the read did not
            // create a method.
            EXPECT_FALSE(m.has_method());
            EXPECT_EQ(&m.method(), &Md5OrIndex::default_instance());
        }),
    Case<ConnectServerRequest>(
        "connect_server_request_reconnect_soul", true,
        [](ConnectServerRequest& m) {
            m.set_type(ConnectServerRequest::RECONNECT_SOUL);
            m.set_deviceid("dev");
            m.set_entityid("ent");
            // An empty string still marks the field present, which is why has_authmsg is expected
            // to be true below.
            m.set_authmsg("");
        },
        [](const ConnectServerRequest& m) {
            EXPECT_FALSE(m.has_routes());
            EXPECT_TRUE(m.has_authmsg());
        }),
    Case<ConnectServerReply>(
        "connect_server_reply_busy", true, [](ConnectServerReply& m) { m.set_type(ConnectServerReply::BUSY); },
        [](const ConnectServerReply& m) { EXPECT_EQ(m.type(), ConnectServerReply::BUSY); }),
    Case<ConnectServerReply>(
        "connect_server_reply_empty", false, [](ConnectServerReply&) {},
        [](const ConnectServerReply& m) {
            // An unset type also reads as BUSY, the same value the previous case sets on purpose.
            // Only has_type tells them apart, and with it whether the reply is complete.
            EXPECT_FALSE(m.has_type());
            EXPECT_EQ(m.type(), ConnectServerReply::BUSY);
        }),
    Case<ConnectServerReply>("connect_server_reply_undeclared_type", false, {},
                             [](const ConnectServerReply& m) {
                                 // A proto2 parser does not store an enum number it has no name
                                 // for: it keeps the number among the unknown fields and leaves
                                 // type unset. The reply therefore counts as incomplete, while the
                                 // entityid beside it is still read as "x".
                                 EXPECT_FALSE(m.has_type());
                                 EXPECT_EQ(m.entityid(), "x");
                                 EXPECT_EQ(m.GetReflection()->GetUnknownFields(m).field_count(), 1);
                             }),
    Case<IndexedSoulMessage>(
        "indexed_soul_message_unit_id_set_to_default", true,
        [](IndexedSoulMessage& m) {
            // The second setter stores the default 0, so the check has to look at has_unit_id: the
            // value alone would read 0 with or without it.
            m.set_index(3);
            m.set_unit_id(0);
        },
        [](const IndexedSoulMessage& m) { EXPECT_TRUE(m.has_unit_id()); }),
    Case<ServiceInfo>(
        "service_info_forward_type_7", true,
        [](ServiceInfo& m) {
            // Calling the mutable accessor is enough to make entity_info present, as an empty
            // nested message. Without this call the field would be left out of the bytes
            // altogether.
            m.mutable_entity_info();
            m.mutable_service_id()->set_service_type("s");
            // The setter accepts a bare integer, so forward_type is a number field and not an enum
            // field. That is why 7 comes back as a known value instead of landing among the
            // unknown fields.
            m.set_forward_type(7);
        },
        [](const ServiceInfo& m) {
            EXPECT_EQ(m.forward_type(), 7);
            EXPECT_FALSE(m.has_layout_type());
            EXPECT_EQ(m.layout_type(), ServiceInfo::AnyWhere);
        }),
    Case<ServiceMessage>(
        "service_message_without_service_id", true,
        [](ServiceMessage& m) {
            m.mutable_entity_msg()->set_id("e");
            // The empty method is created on purpose: the earlier case without a method is
            // incomplete, and an empty one is enough to complete the entity message.
            m.mutable_entity_msg()->mutable_method();
            m.set_hash_key(0);
        },
        [](const ServiceMessage& m) {
            // Getters can be chained through an absent service_id, because each step falls back to
            // a default instance. The result is an empty type and subid 0, with has_service_id
            // still false.
            EXPECT_FALSE(m.has_service_id());
            EXPECT_EQ(m.service_id().service_type(), "");
            EXPECT_EQ(m.service_id().service_subid(), 0);
        }),
    Case<ServiceMessage>("service_message_service_id_without_type", false,
                         [](ServiceMessage& m) {
                             m.mutable_entity_msg()->set_id("e");
                             m.mutable_entity_msg()->mutable_method();
                             // Here service_id exists but lacks its type, so the whole message is
                             // incomplete. The case before leaves service_id out entirely and is
                             // complete: a nested required field matters only once its parent is
                             // present.
                             m.mutable_service_id()->set_service_subid(2);
                         }),
    Case<EntityMessage>("entity_message_sent_twice", true, {},
                        [](const EntityMessage& m) {
                            // Protobuf reads two encodings placed end to end as a merge. A plain
                            // field keeps the last value, while the two copies of method are
                            // combined, so md5 and index may come from different copies.
                            EXPECT_EQ(m.id(), "b");
                            EXPECT_EQ(m.method().md5(), "m");
                            EXPECT_EQ(m.method().index(), 3);
                        }),
    Case<ServiceInfo>(
        "service_info_without_forward_type", true,
        [](ServiceInfo& m) {
            m.mutable_entity_info()->set_id("i");
            m.mutable_service_id()->set_service_type("s");
        },
        [](const ServiceInfo& m) {
            // With nothing set, the number field reads as the value of Hash, so the enumerator
            // serves as its default.
            EXPECT_FALSE(m.has_forward_type());
            EXPECT_EQ(m.forward_type(), ServiceInfo::Hash);
        }),
    Case<AsyncResponse>("async_response_server_without_port", false,
                        [](AsyncResponse& m) {
                            // The nested server info has an ip but no port, and this alone makes
                            // the response incomplete although its other fields are set.
                            m.mutable_serverinfo()->set_ip("h");
                            m.set_async_gid(1);
                            m.set_ret_code(-2);
                            m.set_ret_data("");
                        }),
    // client_gate.proto
    Case<PingTimestamp>("ping_timestamp_zero", true, [](PingTimestamp& m) { m.set_ts(0); }),
    Case<PingTimestamp>("ping_timestamp_empty", false, [](PingTimestamp&) {}),
    Case<SessionSeed>(
        "session_seed_minus_one", true, [](SessionSeed& m) { m.set_seed(-1); },
        [](const SessionSeed& m) { EXPECT_EQ(m.seed(), -1); }),
    Case<EncryptString>("encrypt_string_empty", true, [](EncryptString& m) { m.set_encryptstr(""); }),
    Case<SessionKey>("session_key_full", true,
                     [](SessionKey& m) {
                         m.set_random_padding_header("hh");
                         m.set_session_key("0123456789abcdef");
                         m.set_seed(127);
                         m.set_random_padding_tail("t");
                     }),
    // dbmanager.proto
    Case<FindDocRequest>(
        "find_doc_request_callback_id_minus_one", true,
        [](FindDocRequest& m) {
            // Set explicitly to -1, callback_id must come back as present. The limit of 1 and the
            // false seqflag checked below are defaults, since nothing here sets them.
            m.set_callback_id(-1);
            m.set_db("d");
            m.set_collection("c");
            m.set_query("{}");
        },
        [](const FindDocRequest& m) {
            EXPECT_TRUE(m.has_callback_id());
            EXPECT_EQ(m.limit(), 1);
            EXPECT_FALSE(m.seqflag());
        }),
    Case<FindDocRequest>("find_doc_request_without_query", false,
                         [](FindDocRequest& m) {
                             m.set_db("d");
                             m.set_collection("c");
                             // Filling in limit does not help: the required query is missing, so
                             // the request stays incomplete.
                             m.set_limit(1);
                         }),
    Case<FindAndModifyDocRequest>(
        "find_and_modify_doc_request_new", true,
        [](FindAndModifyDocRequest& m) {
            m.set_db("d");
            m.set_collection("c");
            m.set_query("q");
            m.set_upsert(true);
            // The accessor ends in an underscore because new is a C++ keyword and protoc renames
            // such accessors. The bytes are not affected, as they carry field numbers and not
            // names.
            m.set_new_(true);
        },
        [](const FindAndModifyDocRequest& m) {
            EXPECT_TRUE(m.new_());
            EXPECT_FALSE(m.has_update());
            EXPECT_EQ(m.callback_id(), -1);
        }),
    Case<UpdateDocRequest>("update_doc_request_upset", true,
                           [](UpdateDocRequest& m) {
                               m.set_db("d");
                               m.set_collection("c");
                               m.set_query("q");
                               m.set_doc("x");
                               m.set_upset(true);
                               m.set_multi(false);
                           }),
    Case<FindDocReply>(
        "find_doc_reply_docs", true,
        [](FindDocReply& m) {
            m.set_callback_id(7);
            m.set_status(true);
            // An empty string is a real element of a repeated field, so it must be written and
            // counted. The unsorted "b", "a" shows that the order of insertion is kept.
            m.add_docs("");
            m.add_docs("b");
            m.add_docs("a");
        },
        [](const FindDocReply& m) {
            // This one is an ASSERT because docs(2) below would be out of range if fewer than
            // three elements came back.
            ASSERT_EQ(m.docs_size(), 3);
            EXPECT_EQ(m.docs(0), "");
            EXPECT_EQ(m.docs(2), "a");
        }),
    Case<CallDBResponse>(
        "call_db_response_without_callback_id", false, [](CallDBResponse& m) { m.set_args("r"); },
        [](const CallDBResponse& m) { EXPECT_EQ(m.callback_id(), 0); }),
    Case<RunProcedureRequest>("run_procedure_request_undeclared_field_3", true, {},
                              [](const RunProcedureRequest& m) {
                                  // A field number the schema does not declare is kept among the
                                  // unknown fields and does no harm to completeness, so proc is
                                  // read as usual and the flag is true.
                                  EXPECT_EQ(m.proc(), "p");
                                  EXPECT_EQ(m.GetReflection()->GetUnknownFields(m).field_count(), 1);
                              }),
    Case<OperIndexRequest>("oper_index_request_undeclared_type", false, {},
                           [](const OperIndexRequest& m) {
                               // As with the undeclared reply type above, the unknown number
                               // leaves the required type unset, and the getter falls back to
                               // ENSURE.
                               EXPECT_FALSE(m.has_type());
                               EXPECT_EQ(m.type(), OperIndexRequest::ENSURE);
                           }),
    Case<DbStatusMessage>(
        "db_status_message_empty", false, [](DbStatusMessage&) {},
        [](const DbStatusMessage& m) { EXPECT_EQ(m.status(), DbStatusMessage::CONNECTED); }),
    Case<CreateCollectionReply>(
        "create_collection_reply_already_existed", true,
        [](CreateCollectionReply& m) { m.set_status(CreateCollectionReply::ALREADY_EXISTED); },
        [](const CreateCollectionReply& m) { EXPECT_EQ(m.callback_id(), -1); }),
    // gate_game.proto
    Case<GameLoad>("game_load_half", true, [](GameLoad& m) { m.set_load(0.5); }),
    Case<Gate2GameReturnVal>("gate2game_return_val_defaults_set", true,
                             [](Gate2GameReturnVal& m) {
                                 // Both values equal the defaults that the next case reads from an
                                 // empty message. Setting them is what makes this message complete
                                 // and that one not.
                                 m.set_type(Gate2GameReturnVal::NO_SUCH_CALLBACK);
                                 m.set_callback_id(-1);
                             }),
    Case<Gate2GameReturnVal>(
        "gate2game_return_val_empty", false, [](Gate2GameReturnVal&) {},
        [](const Gate2GameReturnVal& m) {
            EXPECT_EQ(m.type(), Gate2GameReturnVal::NO_SUCH_CALLBACK);
            EXPECT_EQ(m.callback_id(), -1);
        }),
    Case<GateMessage>(
        "gate_message_method_without_fields", true, [](GateMessage& m) { m.mutable_method(); },
        [](const GateMessage& m) {
            EXPECT_FALSE(m.has_parameters());
            EXPECT_EQ(m.parameters(), "");
        }),
    Case<ClientBindMsg>("client_bind_msg_client_without_gateid", false,
                        [](ClientBindMsg& m) {
                            // The client info lacks its gateid, so the bind message is incomplete
                            // even though the server part has both ip and port. The next case adds
                            // the gateid and is complete.
                            m.mutable_clientinfo()->set_clientid("c");
                            m.mutable_clientinfo()->set_sessionid("s");
                            m.mutable_server()->set_ip("h");
                            m.mutable_server()->set_port(4000);
                        }),
    Case<ClientInfo>("client_info_required_only", true,
                     [](ClientInfo& m) {
                         m.set_clientid("c");
                         m.set_sessionid("s");
                         m.set_gateid("g");
                     }),
    Case<GateInfo>("gate_info_empty", true, [](GateInfo&) {}),
    // gamemanager.proto
    Case<GlobalEntityRegMsg>("global_entity_reg_msg_callback_id_minus_one", true,
                             [](GlobalEntityRegMsg& m) {
                                 m.set_callback_id(-1);
                                 m.set_entity_uniq_name("n");
                                 m.set_override(true);
                             }),
    Case<GmReturnVal>("gm_return_val_callback_id_minus_one", true,
                      [](GmReturnVal& m) {
                          m.set_type(GmReturnVal::CREATE_ENTITY);
                          m.set_callback_id(-1);
                      }),
    Case<CtrlType>("ctrl_type_undeclared_op", false, {},
                   [](const CtrlType& m) {
                       // The getter still answers NOP for the number it could not store, so code
                       // that acts on op alone cannot tell this message from a genuine NOP.
                       EXPECT_FALSE(m.has_op());
                       EXPECT_EQ(m.op(), CtrlType::NOP);
                   }),
    Case<CtrlMessage>(
        "ctrl_message_method_only", true, [](CtrlMessage& m) { m.set_method("m"); },
        [](const CtrlMessage& m) { EXPECT_EQ(m.parameters(), ""); }),
    Case<ForwardMessageHeader>(
        "forward_message_header_empty", true, [](ForwardMessageHeader&) {},
        [](const ForwardMessageHeader& m) {
            // The two ids have different defaults, 0 and -1, so an unset one cannot be recognised
            // by the same number in both.
            EXPECT_EQ(m.async_gid(), 0);
            EXPECT_EQ(m.callback_id(), -1);
        }),
    Case<ForwardMessageHeader>("forward_message_header_srcmb_without_entityid", false,
                               [](ForwardMessageHeader& m) {
                                   // Setting the server info creates srcmb as well, and srcmb then
                                   // lacks its own required entityid. The same header with no
                                   // srcmb at all is complete, as the case before shows.
                                   m.mutable_srcmb()->mutable_serverinfo()->set_ip("h");
                                   m.mutable_srcmb()->mutable_serverinfo()->set_port(1);
                               }),
    Case<EntityInfoHeader>(
        "entity_info_header_without_create_anywhere", false,
        [](EntityInfoHeader& m) {
            m.set_transfer_entity(true);
            // The explicit false counts as set, so what leaves this header incomplete is
            // create_anywhere alone.
            m.set_create_from_db(false);
        },
        [](const EntityInfoHeader& m) { EXPECT_EQ(m.callback_id(), -1); }),
    Case<GameServerInfos>("game_server_infos_one_without_ip", false,
                          [](GameServerInfos& m) {
                              ServerInfo* first = m.add_gameservers();
                              first->set_ip("a");
                              first->set_port(1);
                              // One incomplete element spoils the whole list: the first server has
                              // ip and port, but the second has only a port.
                              m.add_gameservers()->set_port(2);
                          }),
};

// The array sizes are deduced from the tables, so adding a case needs no count here. The directory
// is a macro that the build has to define.
TEST(MobileProtocolWireTest, BytesMatchProtocAndReadBackInProtocAndPython) {
    zorodero::testing::CheckWireCases(ZUBO_PROTOCOL_DIR, kExpectations, kCases);
}

}  // namespace
