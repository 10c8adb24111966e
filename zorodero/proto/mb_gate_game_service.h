#pragma once

#include "zorodero/proto/mobile/gate_game.pb.h"
#include "zorodero/proto/table_service.h"

namespace async {

// The game server's end of its link to a gate: the gate's calls reach the script handler (a
// client's routes decoded where the call concerns one), and the script calls the gate by name.
class mb_gate_game_service
    : public table_service<mobile::server::IGameService, mobile::server::IGameClient_Stub, mb_gate_game_service> {
public:
    static constexpr const char* kClassName = "async::mb_gate_game_service";
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class mobile::server::IGameService,class "
        "mobile::server::IGameClient_Stub,class async::mb_gate_game_service>";
    static const std::vector<rows::incoming_row>& incoming_rows();
    static const std::vector<rows::outgoing_row>& outgoing_rows();

    using table_service::table_service;
};

}  // namespace async
