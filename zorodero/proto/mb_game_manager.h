#pragma once

#include "zorodero/proto/mobile/gamemanager.pb.h"
#include "zorodero/proto/table_service.h"

namespace async {

// The game manager's end of the game manager protocol: the other servers' calls reach the script
// handler, and the script calls the connected server by "send_" and the client's method name.
class mb_game_manager
    : public table_service<mobile::server::IGameManager, mobile::server::IGameManagerClient_Stub, mb_game_manager> {
public:
    static constexpr const char* kClassName = "async::mb_game_manager";
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class mobile::server::IGameManager,class "
        "mobile::server::IGameManagerClient_Stub,class async::mb_game_manager>";
    static const std::vector<rows::incoming_row>& incoming_rows();
    static const std::vector<rows::outgoing_row>& outgoing_rows();

    using table_service::table_service;
};

}  // namespace async
