/*
 * Makes the service that matches a handler's type and ties it to a connection. `set_handler` swaps
 * the new service in under the mutex, then links service and handler in both directions and gives
 * the channel a way to wake the connection. The input methods run on the I/O side and work on a
 * shared copy from `current`, so a service replaced meanwhile lives until the call returns.
 * Closing passes through `on_closed` to the service, which stays in the binding but drops further
 * calls.
 */
#include "zorodero/proto/service_registry.h"

#include "engine/python/bind/argument_error.h"
#include "engine/python/bind/exception_translation.h"
#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/connection.h"
#include "zorodero/proto/gt_login_service.h"
#include "zorodero/proto/mb_db_manager.h"
#include "zorodero/proto/mb_db_manager_client.h"
#include "zorodero/proto/mb_game_manager.h"
#include "zorodero/proto/mb_game_manager_client.h"
#include "zorodero/proto/mb_gate_client.h"
#include "zorodero/proto/mb_gate_game_client.h"
#include "zorodero/proto/mb_gate_game_service.h"
#include "zorodero/proto/mb_gate_service.h"
#include "zorodero/proto/rpc_handler.h"

namespace async {

namespace {

// The outgoing-name tables are filled among the static initialisers, before the entry function.
[[maybe_unused]] const void* const kStartUpTables[] = {
    &gt_login_service::builders(),     &mb_db_manager::builders(),        &mb_game_manager::builders(),
    &mb_gate_client::builders(),       &mb_gate_service::builders(),      &mb_gate_game_client::builders(),
    &mb_gate_game_service::builders(), &mb_db_manager_client::builders(), &mb_game_manager_client::builders(),
};

}  // namespace

// The service gets `link` as a plain pointer, so it must not use the connection after that is
// gone. A type without a case here gives null, which `set_handler` reports as false.
std::shared_ptr<service> get_service(service_type type, connection* link) {
    switch (type) {
        case gate_client:
            return std::make_shared<mb_gate_client>(link);
        case gate:
            return std::make_shared<mb_gate_service>(link);
        case login:
            return std::make_shared<gt_login_service>(link);
        case gate_game:
            return std::make_shared<mb_gate_game_service>(link);
        case gate_game_client:
            return std::make_shared<mb_gate_game_client>(link);
        case gamemanager_client:
            return std::make_shared<mb_game_manager_client>(link);
        case gamemanager:
            return std::make_shared<mb_game_manager>(link);
        case dbmanager_client:
            return std::make_shared<mb_db_manager_client>(link);
        case dbmanager:
            return std::make_shared<mb_db_manager>(link);
        default:
            ZORODERO_LOG("ERROR") << "async::service_manager::get_service"
                                  << " error service type: " << int32_t{type};
            return nullptr;
    }
}

service_binding::~service_binding() {
    if (service_ != nullptr) {
        // Another thread may still share the service, so its own destructor can't be relied on to
        // stop the queued calls at this point.
        service_->set_destroyed();
    }
}

bool service_binding::set_handler(connection& link, PyObject* handlerObject, const char* owner) {
    // The handler is checked before anything is swapped, so a wrong object leaves the current
    // service bound and working.
    const std::shared_ptr<rpc_handler> handler = rpc_handler_of(handlerObject);
    if (handler == nullptr) {
        PyObject* args = PyTuple_Pack(1, handlerObject);
        zubo::python::bind::RaiseArgumentError("connection", "set_handler", args, "async::rpc_handler");
        Py_XDECREF(args);
        throw zubo::python::bind::ErrorAlreadySet{};
    }
    std::shared_ptr<service> made = get_service(handler->type(), &link);
    // Declared outside the locked block so that the old service is not destroyed with `mutex_`
    // held: its destructor takes the interpreter lock, which another thread could hold while
    // waiting for the mutex.
    std::shared_ptr<service> replaced;
    {
        std::lock_guard lock(mutex_);
        replaced = std::exchange(service_, made);
    }
    if (replaced != nullptr) {
        // Its queued calls must not run any more; the I/O thread may still hold it a moment.
        replaced->set_destroyed();
    }
    // By now the old service is already replaced and dead, so an unknown type leaves the binding
    // empty.
    if (made == nullptr) {
        ZORODERO_LOG("ERROR") << owner << " error to create service " << static_cast<const void*>(&link);
        return false;
    }
    // When the same handler is bound again, this moves its link to the new service; the old one
    // then sees that the link is no longer its own and leaves it alone.
    handler->set_service(made.get());
    made->bind_handler(handlerObject, handler);
    // A sub-channel holding input goes on on the connection's strand once its calls have run.
    made->channel().set_wake([weak = link.weak_from_this()] {
        if (const std::shared_ptr<connection> held = weak.lock()) {
            held->async_resume_input();
        }
    });
    return true;
}

bool service_binding::handle_data(const uint8_t* data, uint32_t size, bool reliable, uint8_t channel) {
    const std::shared_ptr<service> fed = current();
    // Without a service the bytes are dropped and true is returned, since false would report a
    // broken stream.
    return fed == nullptr || fed->handle_data(data, size, reliable, channel);
}

bool service_binding::holds_input() const {
    const std::shared_ptr<service> fed = current();
    return fed != nullptr && fed->holds_input();
}

bool service_binding::resume_input() {
    const std::shared_ptr<service> fed = current();
    return fed == nullptr || fed->resume_input();
}

void service_binding::on_closed(bool notify) {
    if (const std::shared_ptr<service> bound = current()) {
        bound->on_channel_disconnected(notify);
    }
}

std::shared_ptr<service> service_binding::current() const {
    std::lock_guard lock(mutex_);
    return service_;
}

}  // namespace async
