#include "zorodero/proto/mb_db_manager_client.h"

#include "zorodero/proto/shared_rows.h"

namespace async {

using namespace rows;

const std::vector<incoming_row>& mb_db_manager_client::incoming_rows() {
    static const std::vector<incoming_row> table = {
        {"db_status", "db_status", {"status"}},
        {"db_find_doc_reply", "db_find_doc_reply", {"callback_id", "status", "docs"}},
        {"db_update_doc_reply", "db_update_doc_reply", {"callback_id", "status"}},
        // The scripts handle a delete reply as an update reply.
        {"db_delete_doc_reply", "db_update_doc_reply", {"callback_id", "status"}},
        {"db_insert_doc_reply", "db_insert_doc_reply", {"callback_id", "status", "insert_id"}},
        {"db_count_doc_reply", "db_count_doc_reply", {"callback_id", "status", "count"}},
        {"db_find_and_modify_doc_reply", "db_find_and_modify_doc_reply", {"callback_id", "status", "doc"}},
        {"db_run_procedure_reply", "db_run_procedure_reply", {"callback_id", "status", "doc"}},
        {"db_oper_index_reply", "db_oper_index_reply", {"callback_id", "status"}},
        {"db_create_collection_reply", "db_create_collection_reply", {"callback_id", "status"}},
        {"call_db_method_reply", "call_db_method_reply", {"callback_id", "args"}},
    };
    return table;
}

const std::vector<outgoing_row>& mb_db_manager_client::outgoing_rows() {
    static const std::vector<outgoing_row> table = {
        rows::server_info("send_reg_client", rule::always),
        // The eighth argument is sort and the ninth seq_key.
        {"send_db_find_doc",
         {N, T, T, T, T, N, F, T, T, N, T, T},
         {{"callback_id", 0, rule::positive},
          {"db", 1},
          {"collection", 2},
          {"query", 3},
          {"fields", 4, rule::not_empty},
          {"limit", 5, rule::not_negative},
          {"seqflag", 6, rule::if_true},
          {"sort", 7, rule::not_empty},
          {"seq_key", 8, rule::not_empty},
          {"read_pref", 9, rule::nonzero},
          {"hint", 10, rule::not_empty},
          {"skip", 11, rule::not_empty}}},
        {"send_db_update_doc",
         {N, T, T, T, T, F, F, F, T},
         {{"callback_id", 0, rule::positive},
          {"db", 1},
          {"collection", 2},
          {"query", 3},
          {"doc", 4},
          {"upset", 5, rule::if_true},
          {"multi", 6, rule::if_true},
          {"seqflag", 7, rule::if_true},
          {"seq_key", 8, rule::not_empty}}},
        {"send_db_delete_doc",
         {N, T, T, T, F, T},
         {{"callback_id", 0, rule::positive},
          {"db", 1},
          {"collection", 2},
          {"query", 3},
          {"seqflag", 4, rule::if_true},
          {"seq_key", 5, rule::not_empty}}},
        {"send_db_insert_doc",
         {N, T, T, T, F, T},
         {{"callback_id", 0, rule::positive},
          {"db", 1},
          {"collection", 2},
          {"doc", 3},
          {"seqflag", 4, rule::if_true},
          {"seq_key", 5, rule::not_empty}}},
        {"send_db_count_doc",
         {N, T, T, T},
         {{"callback_id", 0, rule::positive}, {"db", 1}, {"collection", 2}, {"query", 3, rule::not_empty}}},
        // The fifth argument is update and the sixth fields.
        {"send_db_find_and_modify_doc",
         {N, T, T, T, T, T, F, F, F, T},
         {{"callback_id", 0, rule::positive},
          {"db", 1},
          {"collection", 2},
          {"query", 3},
          {"update", 4, rule::not_empty},
          {"fields", 5, rule::not_empty},
          {"upsert", 6, rule::if_true},
          {"new", 7, rule::if_true},
          {"seqflag", 8, rule::if_true},
          {"seq_key", 9, rule::not_empty}}},
        {"send_db_run_procedure",
         {N, T, T, T, T},
         {{"callback_id", 0, rule::positive},
          {"db", 1},
          {"proc", 2},
          {"args", 3, rule::not_empty},
          {"kwargs", 4, rule::not_empty}}},
        {"send_db_oper_index",
         {N, T, T, N, T, T},
         {{"callback_id", 0, rule::positive},
          {"db", 1},
          {"collection", 2},
          {"type", 3},
          {"query", 4, rule::not_empty},
          {"desc", 5, rule::not_empty}}},
        {"send_db_create_collection",
         {N, T, T, T},
         {{"callback_id", 0, rule::positive}, {"db", 1}, {"collection", 2}, {"operations", 3, rule::not_empty}}},
        {"send_call_db_method", {T, T, N}, {{"method", 0}, {"args", 1}, {"callback_id", 2, rule::positive}}},
        rows::empty_message("send_db_reload_proc"),
    };
    return table;
}

}  // namespace async
