#pragma once

#include <memory>

#include "zorodero/http/http_exchange.h"
#include "zorodero/http/idle_pool.h"

namespace async::http {

// Strand: what the HTTP and HTTPS clients do alike after a read: read on, enter or leave the pool
// of idle connections, or close. The clients name it their friend.
template <typename Client>
void apply_read_outcome(Client& client, http_exchange::next next, const std::weak_ptr<idle_pool<Client>>& pool) {
    switch (next) {
        case http_exchange::next::read_more:
            client.arm_read();
            return;
        case http_exchange::next::enter_pool:
            if (const auto idle = pool.lock()) {
                idle->put(std::static_pointer_cast<Client>(client.shared_from_this()));
                // The outstanding read tells when the server closes it.
                client.arm_read();
            } else {
                client.close();
            }
            return;
        case http_exchange::next::leave_pool:
            if (const auto idle = pool.lock()) {
                idle->remove(&client);
            }
            client.close();
            return;
        case http_exchange::next::finish:
            client.close();
            return;
    }
}

}  // namespace async::http
