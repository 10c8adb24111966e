#pragma once

#include <string>

#include "zorodero/net/connection.h"
#include "zorodero/proto/gt/mb.pb.h"
#include "zorodero/proto/rpc_service.h"

namespace async {

// The login tunnel: game requests and host registrations between the scripts and the far side.
// It keeps the host of the last registration sent or received and puts it into every game request.
class gt_login_service : public rpc_service<connection, gt::mb::MBClient, gt::mb::MBService_Stub, gt_login_service> {
public:
    static constexpr const char* kQualifiedName =
        "async::rpc_service<class async::async_connection,class gt::mb::MBClient,class "
        "gt::mb::MBService_Stub,class async::gt_login_service>";
    static const dispatch_table& builders();

    using rpc_service::rpc_service;

    void OnMBGame(google::protobuf::RpcController*, const gt::mb::MBGameRequest* request, gt::mb::Void*,
                  google::protobuf::Closure*) override;
    void OnRegMBGame(google::protobuf::RpcController*, const gt::mb::RegMBGameRequest* request, gt::mb::Void*,
                     google::protobuf::Closure*) override;

    const std::string& host() const { return host_; }

private:
    void send_reg_mb(PyObject* args);
    void send_mbgame_request(PyObject* args);

    std::string host_;
};

}  // namespace async
