#pragma once

#include "zorodero/proto/mobile/gate_game.pb.h"
#include "zorodero/proto/table_service.h"

namespace async {

// The gate's end of its link to a game server: the game's calls reach the script handler (a
// client's routes decoded to its session where the call concerns one), and the script calls the
// game by "send_" and its method name.
class mb_gate_game_client
    : public table_service<mobile::server::IGameClient, mobile::server::IGameService_Stub, mb_gate_game_client> {
public:
    static constexpr const char* kClassName = "async::mb_gate_game_client";
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class mobile::server::IGameClient,class "
        "mobile::server::IGameService_Stub,class async::mb_gate_game_client>";
    static const std::vector<rows::incoming_row>& incoming_rows();
    static const std::vector<rows::outgoing_row>& outgoing_rows();

    using table_service::table_service;
};

}  // namespace async
