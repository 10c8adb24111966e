#pragma once

#include "zorodero/proto/mobile/gamemanager.pb.h"
#include "zorodero/proto/table_service.h"

namespace async {

// A server's end of its link to the game manager: the manager's calls reach the script handler,
// and the script calls the manager by "send_" and its method name.
class mb_game_manager_client : public table_service<mobile::server::IGameManagerClient,
                                                    mobile::server::IGameManager_Stub, mb_game_manager_client> {
public:
    static constexpr const char* kClassName = "async::mb_game_manager_client";
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class mobile::server::IGameManagerClient,class "
        "mobile::server::IGameManager_Stub,class async::mb_game_manager_client>";
    static const std::vector<rows::incoming_row>& incoming_rows();
    static const std::vector<rows::outgoing_row>& outgoing_rows();

    using table_service::table_service;
};

}  // namespace async
