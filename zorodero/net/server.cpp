#include "zorodero/net/server.h"

#include "zorodero/net/server_manager.h"

namespace async {

void server::start() {
    state.store(running);
    server_manager::instance().add_server(shared_from_this());
}

void server::stop() { state.store(stopped); }

}  // namespace async
