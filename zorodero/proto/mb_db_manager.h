#pragma once

#include "zorodero/proto/mobile/dbmanager.pb.h"
#include "zorodero/proto/table_service.h"

namespace async {

// The database manager's end of the database protocol: each request reaches the script handler's
// method of the same name, and the script answers by "send_" and the client's method name.
class mb_db_manager
    : public table_service<mobile::server::IDbManager, mobile::server::IDbManagerClient_Stub, mb_db_manager> {
public:
    static constexpr const char* kClassName = "async::mb_db_manager";
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class mobile::server::IDbManager,class "
        "mobile::server::IDbManagerClient_Stub,class async::mb_db_manager>";
    static const std::vector<rows::incoming_row>& incoming_rows();
    static const std::vector<rows::outgoing_row>& outgoing_rows();

    using table_service::table_service;
};

}  // namespace async
