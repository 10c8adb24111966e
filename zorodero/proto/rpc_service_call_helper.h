#pragma once

#include <google/protobuf/message.h>

#include <memory>

#include "zorodero/io/service_call_helper.h"
#include "zorodero/proto/service.h"

namespace async {

// One incoming call waiting for the main thread. It holds the service's alive flag and a plain
// pointer: a dead service's calls are dropped when they come to run. Its share of its
// sub-channel's budget goes back when it goes.
class rpc_service_call_helper : public service_call_helper {
public:
    rpc_service_call_helper(std::shared_ptr<callback_guard_flag> guard, service* target,
                            const google::protobuf::MethodDescriptor* method,
                            std::unique_ptr<google::protobuf::Message> request, call_share share)
        : guard_(std::move(guard)),
          service_(target),
          method_(method),
          request_(std::move(request)),
          share_(std::move(share)) {}

    // A native exception of the call is logged and goes no further: the queue frees the call.
    void run() override;

private:
    std::shared_ptr<callback_guard_flag> guard_;
    service* service_;
    const google::protobuf::MethodDescriptor* method_;
    std::unique_ptr<google::protobuf::Message> request_;
    call_share share_;
};

}  // namespace async
