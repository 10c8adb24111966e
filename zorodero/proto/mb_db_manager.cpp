#include "zorodero/proto/mb_db_manager.h"

#include "zorodero/proto/shared_rows.h"

namespace async {

using namespace rows;

const std::vector<incoming_row>& mb_db_manager::incoming_rows() {
    static const std::vector<incoming_row> table = {
        {"reg_client", "reg_client", {"ip", "port", "sid", "banclient", "host_num", "server_type", "group"}},
        {"db_find_doc",
         "db_find_doc",
         {"callback_id", "db", "collection", "query", "fields", "limit", "seqflag", "seq_key", "sort", "read_pref",
          "hint", "skip"}},
        {"db_update_doc",
         "db_update_doc",
         {"callback_id", "db", "collection", "query", "doc", "upset", "multi", "seqflag", "seq_key"}},
        {"db_delete_doc", "db_delete_doc", {"callback_id", "db", "collection", "query", "seqflag", "seq_key"}},
        {"db_insert_doc", "db_insert_doc", {"callback_id", "db", "collection", "doc", "seqflag", "seq_key"}},
        {"db_count_doc", "db_count_doc", {"callback_id", "db", "collection", "query"}},
        {"db_find_and_modify_doc",
         "db_find_and_modify_doc",
         {"callback_id", "db", "collection", "query", "update", "fields", "upsert", "new", "seqflag", "seq_key"}},
        {"db_run_procedure", "db_run_procedure", {"callback_id", "db", "proc", "args", "kwargs"}},
        {"db_oper_index", "db_oper_index", {"callback_id", "db", "collection", "type", "query", "desc"}},
        {"db_create_collection", "db_create_collection", {"callback_id", "db", "collection", "operations"}},
        {"db_reload_proc", "db_reload_proc", {}},
        {"call_db_method", "call_db_method", {"method", "args", "callback_id"}},
    };
    return table;
}

const std::vector<outgoing_row>& mb_db_manager::outgoing_rows() {
    // Required fields are always set; an optional callback id only when positive.
    static const std::vector<outgoing_row> table = {
        {"send_db_status", {N}, {{"status", 0}}},
        {"send_db_find_doc_reply", {N, F, kind::texts}, {{"callback_id", 0}, {"status", 1}, {"docs", 2}}},
        {"send_db_update_doc_reply", {N, F}, {{"callback_id", 0, rule::positive}, {"status", 1}}},
        {"send_db_delete_doc_reply", {N, F}, {{"callback_id", 0, rule::positive}, {"status", 1}}},
        {"send_db_insert_doc_reply",
         {N, F, kind::text_tried},
         {{"callback_id", 0, rule::positive}, {"status", 1}, {"insert_id", 2, rule::not_empty}}},
        {"send_db_count_doc_reply", {N, F, N}, {{"callback_id", 0}, {"status", 1}, {"count", 2}}},
        {"send_db_find_and_modify_doc_reply",
         {N, F, T},
         {{"callback_id", 0, rule::positive}, {"status", 1}, {"doc", 2, rule::not_empty}}},
        {"send_db_run_procedure_reply",
         {N, F, T},
         {{"callback_id", 0, rule::positive}, {"status", 1}, {"doc", 2, rule::not_empty}}},
        {"send_db_oper_index_reply", {N, F}, {{"callback_id", 0, rule::positive}, {"status", 1}}},
        {"send_db_create_collection_reply", {N, N}, {{"callback_id", 0, rule::positive}, {"status", 1}}},
        {"send_call_db_method_reply", {N, T}, {{"callback_id", 0}, {"args", 1}}},
    };
    return table;
}

}  // namespace async
