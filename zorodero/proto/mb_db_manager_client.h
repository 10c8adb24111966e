#pragma once

#include "zorodero/proto/mobile/dbmanager.pb.h"
#include "zorodero/proto/table_service.h"

namespace async {

// A server's end of its link to the database manager: status and replies reach the script
// handler, and the script sends its requests by "send_" and the manager's method name.
class mb_db_manager_client
    : public table_service<mobile::server::IDbManagerClient, mobile::server::IDbManager_Stub, mb_db_manager_client> {
public:
    static constexpr const char* kClassName = "async::mb_db_manager_client";
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class mobile::server::IDbManagerClient,class "
        "mobile::server::IDbManager_Stub,class async::mb_db_manager_client>";
    static const std::vector<rows::incoming_row>& incoming_rows();
    static const std::vector<rows::outgoing_row>& outgoing_rows();

    using table_service::table_service;
};

}  // namespace async
