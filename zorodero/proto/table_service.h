#pragma once

#include <google/protobuf/descriptor.h>

#include "zorodero/net/connection.h"
#include "zorodero/proto/message_rows.h"
#include "zorodero/proto/rpc_service.h"

namespace async {

// A service whose calls are all plain rows: `Impl` gives `kClassName`, `incoming_rows()` (one per
// served method, in declaration order) and `outgoing_rows()`, whose names make its dispatch table.
template <typename Interface, typename PeerStub, typename Impl>
class table_service : public rpc_service<connection, Interface, PeerStub, Impl> {
    using base = rpc_service<connection, Interface, PeerStub, Impl>;

public:
    using base::base;

    static const typename base::dispatch_table& builders() {
        static const typename base::dispatch_table table = [] {
            typename base::dispatch_table made;
            for (const rows::outgoing_row& row : Impl::outgoing_rows()) {
                made.emplace(row.name,
                             [compiled = rows::compile(row, PeerStub::descriptor())](Impl& self, PyObject* args) {
                                 rows::send(self.stub(), Impl::kClassName, &self, compiled, args);
                             });
            }
            return made;
        }();
        return table;
    }

    void call_method(const google::protobuf::MethodDescriptor* method,
                     const google::protobuf::Message& request) override {
        const auto& incoming = Impl::incoming_rows();
        // The channel only decodes methods the interface declares, and each has its row.
        const auto index = static_cast<std::size_t>(method->index());
        if (index < incoming.size()) {
            rows::pass(this->handler(), Impl::kClassName, incoming[index], request);
        }
    }
};

}  // namespace async
